// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The renderer merges scenery that has stood still for a while into cells. A
// script's picture drawn alone (its only frame: nothing has stood still yet, every
// shape is drawn on its own) must look like the same frame drawn after every
// frame before it (`--bench`: the scenery long merged, the train and traffic
// moving through it, coins turning). Level 6 runs through a town.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/desktop/desktop_run.h"

namespace ml::test {
namespace {

#if defined(MAINLINE_HAS_DESKTOP) && __has_include(<stb_image.h>)

TEST(RenderBatchTest, MergedSceneryDrawsTheSamePictureAsShapesDrawnOneByOne) {
  if (!HaveXvfb()) GTEST_SKIP() << "no xvfb-run on this machine";
  const std::string script = WriteTempFile("render_batch.json", R"({"fps": 60, "steps": [
    {"store": {"LevelUnlocked": 6}}, {"load": "GamePlay"}, {"frames": 2},
    {"axis": "Horizontal", "value": 1}, {"run": 4}]})");
  const std::string args = "--script \"" + script + "\" --width 640 --height 360 --fresh";
  const Picture single = RunForPicture("render_batch_single", args, "ALSOFT_DRIVERS=null");
  const Picture merged = RunForPicture("render_batch_merged", args + " --bench", "ALSOFT_DRIVERS=null");
  ASSERT_TRUE(single.Loaded()) << single.output;
  ASSERT_TRUE(merged.Loaded()) << merged.output;
  ASSERT_EQ(single.width, merged.width);
  ASSERT_EQ(single.height, merged.height);
  int differ = 0;
  for (int y = 0; y < single.height; ++y)
    for (int x = 0; x < single.width; ++x) {
      const unsigned char* a = single.At(x, y);
      const unsigned char* b = merged.At(x, y);
      const int most = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
      if (most > 24) ++differ;
    }
  // A few pixels may differ where two faces of merged shapes lie in one plane;
  // the town's buildings in the wrong place would be about 1 % of the picture.
  EXPECT_LT(differ, single.width * single.height / 2000) << "pixels that differ: " << differ;
}

#endif

}  // namespace
}  // namespace ml::test
