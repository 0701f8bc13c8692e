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
#include <benchmark/benchmark.h>

#include "bench/gameplay_run.h"
#include "platform/log/log.h"

namespace ml {
namespace {

void BM_GamePlayFrame(benchmark::State& state) {
  Log::SetEcho(false);
  GamePlayRun run;
  std::string error;
  if (!run.Start(MAINLINE_ASSETS_DIR, error)) {
    Log::SetEcho(true);
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) run.Step();
  const double median = run.MedianSeconds();
  state.counters["objects"] = static_cast<double>(run.Objects());
  state.counters["median_us"] = median * 1e6;
  state.counters["worst_us"] = run.WorstSeconds() * 1e6;
  state.counters["of_frame_budget"] = median * 60.0;
  state.counters["heap_mb"] = run.PeakHeapMegabytes();
  Log::SetEcho(true);
}
BENCHMARK(BM_GamePlayFrame)->Iterations(GamePlayRun::MeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ml
