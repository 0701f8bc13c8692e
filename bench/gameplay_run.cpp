// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "bench/gameplay_run.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>

#include "game/register_game_types.h"
#include "platform/engine_setup.h"
#include "platform/object/engine.h"

namespace ml {

namespace {
// Drives one headless engine and gathers the wall-clock cost of each measured frame and the
// highest heap use seen. Start has to succeed first, because Step uses the engine it creates
// without a check. The step is fixed, so 720 warm-up steps of 1/60 s are 12 s of game time however
// fast they run.
constexpr float Frame = 1.0f / 60.0f;
constexpr int WarmFrames = 12 * 60;
}  // namespace

double HeapInUseMegabytes() {
#ifdef __EMSCRIPTEN__
  const struct mallinfo info = mallinfo();
  // These counters are plain int, so a count past 2 GiB would read as negative; the casts to
  // unsigned keep it positive.
  return static_cast<double>(static_cast<unsigned>(info.uordblks) + static_cast<unsigned>(info.hblkhd)) /
         (1024.0 * 1024.0);
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#endif
}

GamePlayRun::GamePlayRun() = default;
GamePlayRun::~GamePlayRun() = default;

bool GamePlayRun::Start(const std::string& assetsDir, std::string& error) {
  engine = std::make_unique<Engine>();
  EngineConfig config;
  config.assetsDir = assetsDir;
  RegisterEngineTypes();
  RegisterGameTypes();
  if (!SetUpEngine(*engine, config, error)) return false;
  engine->store.SetInt("LevelUnlocked", 1);
  if (!engine->LoadSceneNow("GamePlay")) {
    error = "GamePlay did not load";
    return false;
  }
  engine->axes.Set("Horizontal", 1.0f, "bench");
  peakHeap = HeapInUseMegabytes();
  for (int i = 0; i < WarmFrames; ++i) {
    engine->Step(Frame);
    NoteHeap();
  }
  // Taken before measuring, so recording up to 600 samples never reallocates.
  frames.reserve(MeasuredFrames);
  return true;
}

double GamePlayRun::Step() {
  const auto start = std::chrono::steady_clock::now();
  engine->Step(Frame);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  frames.push_back(seconds);
  // Comes after the clock is read, so the heap query is not part of the frame's time.
  NoteHeap();
  return seconds;
}

void GamePlayRun::NoteHeap() { peakHeap = std::max(peakHeap, HeapInUseMegabytes()); }

double GamePlayRun::MedianSeconds() {
  if (frames.empty()) return 0.0;
  std::sort(frames.begin(), frames.end());
  // With 600 samples this is index 300, the upper of the two middle values, not their average.
  return frames[frames.size() / 2];
}

double GamePlayRun::WorstSeconds() { return frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end()); }

size_t GamePlayRun::Objects() const { return engine ? engine->Objects().size() : 0; }

}  // namespace ml
