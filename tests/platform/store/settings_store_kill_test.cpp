// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#if !defined(__EMSCRIPTEN__)

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "platform/log/log.h"
#include "platform/store/settings_store.h"

// A writer process is killed at arbitrary moments while it saves a frame after frame;
// every reopen must load cleanly and hold at least the last frame it reported complete.

namespace ml {
namespace {

namespace fs = std::filesystem;

constexpr int CountersPerFrame = 200;  // a few kilobytes per save widens the window for a kill mid-write

// Runs in the forked child until killed: each frame rewrites every counter from the
// frame number, then reports the frame as complete on `reportFd`.
[[noreturn]] void RunWriter(const std::string& dir, int reportFd) {
  Log::SetEcho(false);
  SettingsStore store;
  store.Open(dir);
  for (int32_t frame = store.GetInt("Frame") + 1;; ++frame) {
    for (int k = 0; k < CountersPerFrame; ++k) store.SetInt("Counter " + std::to_string(k), frame + k);
    store.SetFloat("Half", static_cast<float>(frame) * 0.5f);
    store.SetInt("Frame", frame);
    store.EndFrame();
    if (::write(reportFd, &frame, sizeof frame) != sizeof frame) ::_exit(1);
  }
}

TEST(SettingsStoreKill, EveryCompletedFrameSurvivesAKillAtAnyMoment) {
  char name[] = "/tmp/mainline-store-kill-XXXXXX";
  ASSERT_NE(::mkdtemp(name), nullptr);
  const std::string dir = name;
  // Removes the folder however the test ends (a failed assertion returns early).
  struct Cleanup {
    std::string dir;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
      Log::SetEcho(true);
    }
  } cleanup{dir};
  Log::SetEcho(false);
  std::mt19937 random(20240611u);
  int32_t lastReported = 0;

  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      RunWriter(dir, fds[1]);
    }
    ::close(fds[1]);

    // Let a random number of frames complete, then kill after a random short delay so
    // that the kill lands anywhere in a save.
    const int framesBeforeKill = std::uniform_int_distribution<int>(1, 40)(random);
    int32_t frame = 0;
    for (int seen = 0; seen < framesBeforeKill && ::read(fds[0], &frame, sizeof frame) == sizeof frame; ++seen)
      lastReported = std::max(lastReported, frame);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 800)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped on its own";
    while (::read(fds[0], &frame, sizeof frame) == sizeof frame) lastReported = std::max(lastReported, frame);
    ::close(fds[0]);

    Log::Clear();
    SettingsStore store;
    store.Open(dir);
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
    const int32_t saved = store.GetInt("Frame");
    // The save of one more frame may have landed just before the kill, never two.
    EXPECT_GE(saved, lastReported);
    EXPECT_LE(saved, lastReported + 1);
    // The file holds one whole frame, not a mix of two.
    for (int k = 0; k < CountersPerFrame; ++k) ASSERT_EQ(store.GetInt("Counter " + std::to_string(k)), saved + k);
    EXPECT_EQ(store.GetFloat("Half"), static_cast<float>(saved) * 0.5f);
    lastReported = saved;
  }
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace ml

#endif
