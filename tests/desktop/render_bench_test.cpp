// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The cost of drawing a level in play (the `--bench` line: frames a second, CPU a
// frame with the software renderer's threads against the 16.7 ms budget of 60
// frames a second, draw calls and triangles in view) at 720 x 1280 and 1280 x 720,
// for each quality level. It takes a while, so it runs only when
// MAINLINE_RENDER_BENCH is set:
//   MAINLINE_RENDER_BENCH=1 test_desktop --gtest_filter='RenderBench*'       12 s of play
//   MAINLINE_RENDER_BENCH=short test_desktop --gtest_filter='RenderBench*'   3 s (CI)
// LP_NUM_THREADS=2 in the environment holds the software renderer to two threads,
// as on the CI machine (taskset -c 0,1 pins it to two cores).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "tests/desktop/desktop_run.h"

namespace ml::test {
namespace {

// Level 1 with the throttle held, at a quality level.
[[maybe_unused]] std::string Script(int quality, double seconds) {
  return R"({"fps": 60, "steps": [
    {"set": {"quality": true}, "value": )" +
         std::to_string(quality) + R"(},
    {"store": {"LevelUnlocked": 1}}, {"load": "GamePlay"}, {"frames": 2},
    {"axis": "Horizontal", "value": 1}, {"run": )" +
         std::to_string(seconds) + R"(},
    {"expect": {"read": {"field": "gameStarted", "object": {"type": "GameManager"}}, "equals": true}}]})";
}

TEST(RenderBench, GamePlayRunAtEachQualityInPortraitAndLandscape) {
#ifndef MAINLINE_HAS_DESKTOP
  GTEST_SKIP() << "this build has no desktop front end";
#else
  const char* mode = std::getenv("MAINLINE_RENDER_BENCH");
  if (!mode) GTEST_SKIP() << "set MAINLINE_RENDER_BENCH=1 (or short) to measure";
  if (!HaveXvfb()) GTEST_SKIP() << "no xvfb-run on this machine";
  const double seconds = std::string(mode) == "short" ? 3.0 : 12.0;
  const char* names[] = {"Low", "Medium", "High"};
  for (int quality = 2; quality >= 0; --quality) {
    const std::string script = WriteTempFile("render_bench_q" + std::to_string(quality) + ".json", Script(quality, seconds));
    for (const char* size : {"--width 720 --height 1280", "--width 1280 --height 720"}) {
      const Picture p = RunForPicture("mainline_render_bench",
                                      "--script \"" + script + "\" --bench " + size + " --fresh", "ALSOFT_DRIVERS=null");
      ASSERT_EQ(p.status, 0) << p.output;
      const size_t at = p.output.find("window: ");
      ASSERT_NE(at, std::string::npos) << p.output;
      const std::string line = p.output.substr(at, p.output.find('\n', at) - at);
      EXPECT_NE(line.find("CPU"), std::string::npos) << line;
      EXPECT_NE(line.find("triangles in the last frame"), std::string::npos) << line;
      std::cout << names[quality] << " " << line << "\n";
    }
  }
#endif
}

}  // namespace
}  // namespace ml::test
