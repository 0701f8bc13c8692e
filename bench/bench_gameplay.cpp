// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// BM_GamePlayFrame: one Engine::Step of the real "GamePlay" scene during a run
// (every level's objects loaded, level 1 active, the throttle held, traffic moving),
// headless. The counter "of_frame_budget" is the frame's share of 16.7 ms.
#include <benchmark/benchmark.h>

#include "game/register_game_types.h"
#include "platform/engine_setup.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"

namespace ml {
namespace {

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
  for (int i = 0; i < 12 * 60; ++i) engine.Step(Frame);
  for (auto _ : state) engine.Step(Frame);
  state.counters["objects"] = static_cast<double>(engine.Objects().size());
  // An inverted rate of iterations/60 reads as (seconds per frame) / (1/60 s).
  state.counters["of_frame_budget"] = benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Log::SetEcho(true);
}
BENCHMARK(BM_GamePlayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ml
