// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/util/quality_settings.h"

#include <gtest/gtest.h>

namespace ml {
namespace {

// Fog is a pair of start and end distances, and {0, 0} means none, both in the scene and in the
// result.
TEST(QualitySettings, FogIsOffOrDrawnInToTheDrawDistanceAsTheLevelAsks) {
  QualityLevel fitted;
  fitted.drawDistance = 400.0f;
  fitted.fogAtDrawDistance = true;
  // The other levels are copies of `fitted` with one flag changed, so a different result can only
  // come from that flag.
  QualityLevel far = fitted;
  far.fogAtDrawDistance = false;
  QualityLevel off = fitted;
  off.fog = false;
  struct Case {
    const char* what;
    const QualityLevel* level;
    glm::vec2 fog, expected;
  };
  // In the first row the end shrinks from 800 to 400, a ratio of 0.5, and the start shrinks with
  // it from 300 to 150, which keeps the fog's proportions.
  for (const Case& c : {
           Case{"ends past the draw distance: both ends drawn in", &fitted, {300, 800}, {150, 400}},
           Case{"ends before it: as the scene has it", &fitted, {100, 350}, {100, 350}},
           Case{"a scene without fog keeps none", &fitted, {0, 0}, {0, 0}},
           Case{"a level that does not ask keeps the scene's", &far, {300, 800}, {300, 800}},
           Case{"fog off: none", &off, {300, 800}, {0, 0}},
       }) {
    SCOPED_TRACE(c.what);
    const glm::vec2 got = FogAtLevel(*c.level, c.fog);
    EXPECT_FLOAT_EQ(got.x, c.expected.x);
    EXPECT_FLOAT_EQ(got.y, c.expected.y);
  }
}

TEST(QualitySettings, EachLevelDrawsNoMoreThanTheOneAbove) {
  // Nothing of a lower level reaches farther, draws sharper or allows more pixels.
  const QualitySettings settings;
  const std::vector<QualityLevel>& levels = settings.Levels();
  // Stops the test here on a wrong count, since with fewer than two levels the loop below would
  // compare nothing and pass.
  ASSERT_EQ(levels.size(), 3u);
  // A distance of 0 means no limit, so it has to rank above every real one. With 400 below an
  // unlimited level, 400 <= 1e9 holds where 400 <= 0 would fail.
  auto reach = [](const QualityLevel& l) { return l.drawDistance > 0.0f ? l.drawDistance : 1e9f; };
  auto ratio = [](const QualityLevel& l) { return l.maxPixelRatio > 0.0f ? l.maxPixelRatio : 1e9f; };
  for (size_t i = 1; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i].name);
    EXPECT_LE(levels[i - 1].renderScale, levels[i].renderScale);
    EXPECT_LE(reach(levels[i - 1]), reach(levels[i]));
    EXPECT_LE(ratio(levels[i - 1]), ratio(levels[i]));
    EXPECT_LE(levels[i - 1].particleFraction, levels[i].particleFraction);
  }
}

}  // namespace
}  // namespace ml
