// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// One GamePlay frame during a run, as the web build runs it: BM_GamePlayFrame's
// window (bench/gameplay_run.h) in a program that WebAssembly runs under node, where
// Google Benchmark is not built. Prints the median and worst frame, the median as a
// share of the 60 us the WebAssembly frame may take (1.5 x the 40 us goal of the
// native frame) and of the 16.7 ms frame, and the game's heap. Exit 1 when the
// scene does not load; a slow frame is reported, never failed.
//   node gameplay_frame.js [ASSETS_DIR]
#include <cstdio>
#include <string>

#include "bench/gameplay_run.h"
#include "platform/log/log.h"

int main(int argc, char** argv) {
  constexpr double WasmGoalSeconds = 60e-6;
  const std::string assets = argc > 1 ? argv[1] : MAINLINE_ASSETS_DIR;
  ml::Log::SetEcho(false);
  ml::GamePlayRun run;
  std::string error;
  if (!run.Start(assets, error)) {
    std::fprintf(stderr, "gameplay_frame: %s\n", error.c_str());
    return 1;
  }
  for (int i = 0; i < ml::GamePlayRun::MeasuredFrames; ++i) run.Step();
  const double median = run.MedianSeconds();
  std::printf("wasm GamePlay frame: median %.1f us (%.2f of the 60 us goal, %.4f of the 16.7 ms frame), "
              "worst %.1f us over %d frames; %zu objects; game heap at most %.1f MB\n",
              median * 1e6, median / WasmGoalSeconds, median * 60.0, run.WorstSeconds() * 1e6,
              ml::GamePlayRun::MeasuredFrames, run.Objects(), run.PeakHeapMegabytes());
  return 0;
}
