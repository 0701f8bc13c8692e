// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#ifdef MAINLINE_HAS_DESKTOP

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/backend/glfw/desktop_link_opener.h"
#include "platform/log/log.h"

namespace ml {
namespace {

namespace fs = std::filesystem;

// A stand-in for xdg-open on PATH that writes its argument count and arguments to
// a file and exits with a given status.
class DesktopLinkOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("mainline-opener-" + std::to_string(getpid()));
    fs::create_directories(dir);
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    Log::Clear();
  }
  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
  }
  void FakeOpener(const std::string& name, int exitStatus) {
    const fs::path script = dir / name;
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << (dir / "args").string() << "'\nexit "
                          << exitStatus << "\n";
    fs::permissions(script, fs::perms::owner_all);
  }
  // Reaps until the opener has finished (it is a real process).
  void WaitFor(DesktopLinkOpener& opener) {
    for (int i = 0; i < 500 && opener.Running() > 0; ++i) {
      opener.Reap();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(opener.Running(), 0u);
  }
  std::string Args() const {
    std::ifstream in(dir / "args");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
  std::string oldPath;
};

// The address reaches the opener as one argument, shell characters and all: no
// shell ever parses it.
TEST_F(DesktopLinkOpenerTest, TheAddressIsTheOpenersOneArgument) {
  FakeOpener("xdg-open", 0);
  DesktopLinkOpener opener;
  const std::string url = "https://example.com/a;b&c=$(touch${IFS}pwned)|x`id`'\"";
  EXPECT_TRUE(opener.Open(url));
  WaitFor(opener);
  EXPECT_EQ(Args(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(Log::Contains("could not"));
}

TEST_F(DesktopLinkOpenerTest, FailuresAreLogged) {
  FakeOpener("failing-opener", 4);
  DesktopLinkOpener failing("failing-opener");
  Log::SetEcho(false);
  EXPECT_TRUE(failing.Open("https://example.com/"));  // it started
  WaitFor(failing);
  EXPECT_TRUE(Log::Contains("\"failing-opener\" could not open \"https://example.com/\" (exit status 4)"));

  DesktopLinkOpener missing("mainline-no-such-opener");
  EXPECT_FALSE(missing.Open("https://example.com/"));
  Log::SetEcho(true);
  EXPECT_TRUE(Log::Contains("could not start \"mainline-no-such-opener\""));
  EXPECT_EQ(missing.Running(), 0u);
}

}  // namespace
}  // namespace ml

#endif
