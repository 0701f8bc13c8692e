// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// BM_GamePlayFrame: one Engine::Step of the real "GamePlay" scene during a run
// (every level's objects loaded, level 1 active, the throttle held, traffic moving),
// headless. A fixed window of 10 s of play from 12 s in, so every measured frame is one of
// the run (the level is not over yet). Counters: "median_us" and "worst_us" per frame,
// "of_frame_budget" the median's share of 16.7 ms (a fraction, 1 = the whole budget),
// "heap_mb" the most the game's heap held while the level played (after its load)
// (the allocator's own count; no renderer here, so no GL stack in it).
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/register_game_types.h"
#include "platform/engine_setup.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"

namespace ml {
namespace {

double HeapMegabytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

constexpr int MeasuredFrames = 600;

void BM_GamePlayFrame(benchmark::State& state) {
  Log::SetEcho(false);
  Engine engine;
  EngineConfig config;
  config.assetsDir = MAINLINE_ASSETS_DIR;
  std::string error;
  RegisterEngineTypes();
  RegisterGameTypes();
  if (!SetUpEngine(engine, config, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine.store.SetInt("LevelUnlocked", 1);
  if (!engine.LoadSceneNow("GamePlay")) {
    state.SkipWithError("GamePlay did not load");
    return;
  }
  engine.axes.Set("Horizontal", 1.0f, "bench");
  constexpr float Frame = 1.0f / 60.0f;
  // 12 s in: the run is on, the train at speed and the first crossings releasing.
  double heap = HeapMegabytes();
  for (int i = 0; i < 12 * 60; ++i) {
    engine.Step(Frame);
    heap = std::max(heap, HeapMegabytes());
  }
  std::vector<double> frames;
  frames.reserve(MeasuredFrames);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine.Step(Frame);
    frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    heap = std::max(heap, HeapMegabytes());
  }
  std::sort(frames.begin(), frames.end());
  const double median = frames.empty() ? 0.0 : frames[frames.size() / 2];
  state.counters["objects"] = static_cast<double>(engine.Objects().size());
  state.counters["median_us"] = median * 1e6;
  state.counters["worst_us"] = frames.empty() ? 0.0 : frames.back() * 1e6;
  state.counters["of_frame_budget"] = median * 60.0;
  state.counters["heap_mb"] = heap;
  Log::SetEcho(true);
}
BENCHMARK(BM_GamePlayFrame)->Iterations(MeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ml
