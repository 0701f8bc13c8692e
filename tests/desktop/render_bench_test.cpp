// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The cost of drawing a level during a run, measured on the real game under a
// virtual X server: level 1 with the throttle held for 12 s at 1280 x 720, every
// frame drawn (--bench). Prints the window's line (frames per second, CPU time a
// frame with the software renderer's threads, against the 16.7 ms budget of 60
// frames a second). It takes a while, so it runs only when MAINLINE_RENDER_BENCH
// is set:
//   MAINLINE_RENDER_BENCH=1 test_desktop --gtest_filter='RenderBench*'
// LP_NUM_THREADS=2 in the environment holds the software renderer to two threads,
// as on the CI machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "tests/desktop/desktop_run.h"

namespace ml::test {
namespace {

TEST(RenderBench, GamePlayRunAt1280x720) {
#ifndef MAINLINE_HAS_DESKTOP
  GTEST_SKIP() << "this build has no desktop front end";
#else
  if (!std::getenv("MAINLINE_RENDER_BENCH")) GTEST_SKIP() << "set MAINLINE_RENDER_BENCH=1 to measure";
  if (!HaveXvfb()) GTEST_SKIP() << "no xvfb-run on this machine";
  const std::string script = (std::filesystem::path(__FILE__).parent_path() / "scripts" / "gameplay_run.json").string();
  const Picture p = RunForPicture("mainline_render_bench",
                                  "--script \"" + script + "\" --bench --width 1280 --height 720 --fresh",
                                  "ALSOFT_DRIVERS=null");
  ASSERT_EQ(p.status, 0) << p.output;
  const size_t at = p.output.find("window: ");
  ASSERT_NE(at, std::string::npos) << p.output;
  const std::string line = p.output.substr(at, p.output.find('\n', at) - at);
  EXPECT_NE(line.find("CPU"), std::string::npos) << line;
  std::cout << line << "\n";
  RecordProperty("frames", line);
#endif
}

}  // namespace
}  // namespace ml::test
