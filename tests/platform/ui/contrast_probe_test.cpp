// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/ui/contrast_probe.h"

#include <gtest/gtest.h>

namespace ml {
namespace {

using Rgb = glm::ivec3;

Frame Filled(int w, int h, Rgb c) {
  Frame f;
  f.width = w;
  f.height = h;
  for (int i = 0; i < w * h; ++i)
    f.rgb.insert(f.rgb.end(), {static_cast<unsigned char>(c.x), static_cast<unsigned char>(c.y),
                               static_cast<unsigned char>(c.z)});
  return f;
}

void Paint(Frame& f, glm::ivec4 r, Rgb c) {
  for (int y = r.y; y < r.y + r.w; ++y)
    for (int x = r.x; x < r.x + r.z; ++x) {
      unsigned char* p = f.rgb.data() + (static_cast<size_t>(y) * f.width + x) * 3;
      p[0] = static_cast<unsigned char>(c.x);
      p[1] = static_cast<unsigned char>(c.y);
      p[2] = static_cast<unsigned char>(c.z);
    }
}

TEST(ContrastRatioTest, FollowsTheWcagDefinition) {
  const unsigned char white[3] = {255, 255, 255}, black[3] = {0, 0, 0}, grey[3] = {118, 118, 118};
  EXPECT_NEAR(RelativeLuminance(white), 1.0f, 1e-4f);
  EXPECT_NEAR(RelativeLuminance(black), 0.0f, 1e-6f);
  EXPECT_NEAR(ContrastRatio(RelativeLuminance(white), RelativeLuminance(black)), 21.0f, 1e-3f);
  // #767676 is the lightest grey that keeps 4.5:1 on white.
  EXPECT_NEAR(ContrastRatio(RelativeLuminance(grey), RelativeLuminance(white)), 4.54f, 0.01f);
  EXPECT_EQ(ContrastRatio(0.2f, 0.7f), ContrastRatio(0.7f, 0.2f));
}

// A "glyph" (a bar) with a blended edge drawn over a background that is dark on
// one side and sand on the other; the mask marks the bar's body.
struct GlyphOverSand : ::testing::Test {
  const Rgb sky{40, 60, 120}, sand{230, 200, 140}, halo{11, 19, 43};
  Frame without = Filled(40, 20, sky);
  Frame with, mask = Filled(40, 20, {0, 0, 0});
  void SetUp() override {
    Paint(without, {20, 0, 20, 20}, sand);
    Paint(mask, {4, 8, 32, 4}, {255, 255, 255});
    Paint(mask, {4, 7, 32, 1}, {90, 90, 90});  // the edge: not the body
  }
  void DrawInk(Rgb ink) {
    with = without;
    Paint(with, {4, 8, 32, 4}, ink);
    Paint(with, {4, 7, 32, 1}, (ink + sky) / 2);
  }
};

TEST_F(GlyphOverSand, TheWorstOfWhatTheInkCoversCounts) {
  DrawInk({255, 255, 255});
  const Legibility bare = MeasureLegibility(with, without, mask, {0, 0, 40, 20});
  ASSERT_TRUE(bare.Measured());
  EXPECT_EQ(bare.corePixels, 32 * 4);
  EXPECT_EQ(bare.inkColour, glm::vec3(255.0f)) << "the blended edge is not the ink";
  EXPECT_EQ(bare.backgroundColour, glm::vec3(230.0f, 200.0f, 140.0f)) << "the lightest it sits on";
  EXPECT_LT(bare.ratio, 2.0f);
  // Ink the colour of what it covers is measured, and fails.
  DrawInk(sand);
  EXPECT_NEAR(MeasureLegibility(with, without, mask, {0, 0, 40, 20}).ratio, 1.0f, 0.6f);
}

TEST_F(GlyphOverSand, AHaloUnderTheGlyphIsItsBackground) {
  Paint(without, {3, 7, 34, 6}, halo);  // drawn without the glyph, the halo shows
  DrawInk({255, 255, 255});
  EXPECT_GT(MeasureLegibility(with, without, mask, {0, 0, 40, 20}).ratio, 15.0f);
}

TEST_F(GlyphOverSand, DarkInkIsJudgedOnTheDarkestItCovers) {
  Paint(without, {0, 0, 40, 20}, {255, 255, 255});
  Paint(without, {0, 0, 10, 20}, {120, 120, 120});
  DrawInk({27, 38, 59});
  const Legibility dark = MeasureLegibility(with, without, mask, {0, 0, 40, 20});
  EXPECT_EQ(dark.backgroundColour, glm::vec3(120.0f));
  EXPECT_LT(dark.ratio, 4.5f);
}

TEST(MeasureLegibilityTest, NothingToMeasure) {
  const Frame grey = Filled(10, 10, {50, 50, 50}), none = Filled(10, 10, {0, 0, 0});
  Frame trace = none;
  Paint(trace, {0, 0, 2, 2}, {255, 255, 255});  // fewer than 6 pixels
  EXPECT_FALSE(MeasureLegibility(grey, grey, none, {0, 0, 10, 10}).Measured());
  EXPECT_FALSE(MeasureLegibility(grey, grey, trace, {0, 0, 10, 10}).Measured());
  EXPECT_FALSE(MeasureLegibility(grey, Filled(5, 5, {0, 0, 0}), none, {0, 0, 10, 10}).Measured())
      << "frames of other sizes";
  // A rectangle reaching off the frame is cut to it.
  Frame mask = none;
  Paint(mask, {6, 6, 4, 4}, {255, 255, 255});
  EXPECT_EQ(MeasureLegibility(grey, grey, mask, {5, 5, 100, 100}).corePixels, 16);
}

}  // namespace
}  // namespace ml
