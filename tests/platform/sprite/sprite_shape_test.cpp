// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/ui/sprite_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/sprite.h"
#include "platform/ui/sprite_raster.h"

namespace ml::test {
namespace {

Sprite Render(int width, int height, const std::string& layers) {
  Sprite s;
  std::string error;
  const std::string recipe = "{\"width\": " + std::to_string(width) + ", \"height\": " + std::to_string(height) +
                             ", \"box\": [100, 100], \"shape\": [" + layers + "]}";
  EXPECT_TRUE(RenderSpriteRecipe(recipe, "test.sprite.json", s, error)) << error;
  return s;
}

// Whether p lies inside the triangle (either winding).
bool Inside(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
  auto side = [](const glm::vec2& u, const glm::vec2& v, const glm::vec2& q) {
    return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x);
  };
  const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
  return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

TEST(SpriteShapeTest, MeasuresTheBandOfVisiblePixels) {
  const Sprite ring = Render(160, 160, R"({"ring": {"inner": 38, "outer": 48}})");
  const SpriteShape r = MeasureSpriteShape(ring.width, ring.height, ring.pixels);
  EXPECT_NEAR(r.inner, 0.76f, 0.03f);
  EXPECT_NEAR(r.outer, 0.96f, 0.03f);
  EXPECT_TRUE(r.Round());

  const Sprite square = Render(64, 64, R"({"rect": {"rect": [0, 0, 100, 100]}})");
  const SpriteShape s = MeasureSpriteShape(square.width, square.height, square.pixels);
  EXPECT_GT(s.outer, 1.4f);
  EXPECT_FALSE(s.Round()) << "a picture reaching its corners is drawn as its rectangle";

  const SpriteShape wrong = MeasureSpriteShape(4, 4, std::vector<uint8_t>(10, 255));
  EXPECT_FALSE(wrong.Round()) << "pixels of the wrong size: the whole rectangle";

  const SpriteShape clear = MeasureSpriteShape(8, 8, std::vector<uint8_t>(8 * 8 * 4, 0));
  std::vector<glm::vec2> corners;
  BuildSpriteBand(clear, 0.1f, {0, 0, 50, 50}, 1.0f, corners);
  EXPECT_TRUE(corners.empty()) << "nothing visible, nothing drawn";
}

// Every pixel the picture shows in the filled turn must be covered once, and no
// pixel twice (a pixel covered twice would be blended twice); the band must stay
// inside the rectangle (outside it the texture holds a neighbour's pixels) and,
// for a ring, cover well under the rectangle's area.
TEST(SpriteShapeTest, BandCoversEveryVisiblePixelOnceAndLittleElse) {
  struct Case {
    const char* what;
    int width, height;
    std::string layers;
    glm::vec4 rect;
    float fill;
    float maxShare;  // of the rectangle's pixels covered
  };
  const Case cases[] = {
      {"a ring drawn larger than its pixels", 160, 160, R"({"ring": {"inner": 38, "outer": 48}})", {10, 20, 198, 198},
       1.0f, 0.55f},
      {"a ring emptying, a third left", 160, 160, R"({"ring": {"inner": 38, "outer": 48}})", {3, 5, 198, 198}, 0.34f,
       0.25f},
      {"a ring nearly full, stretched wide", 160, 160, R"({"ring": {"inner": 35.5, "outer": 50}})", {0, 0, 240, 150},
       0.93f, 0.65f},
      {"a disc to its edge, drawn smaller", 128, 128, R"({"circle": {"center": [50, 50], "radius": 49}})",
       {7.5f, 2.25f, 100, 100}, 1.0f, 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Sprite sprite = Render(c.width, c.height, c.layers);
    const SpriteShape shape = MeasureSpriteShape(sprite.width, sprite.height, sprite.pixels);
    ASSERT_TRUE(shape.Round());
    std::vector<glm::vec2> corners;
    BuildSpriteBand(shape, 0.0f, c.rect, c.fill, corners);
    ASSERT_EQ(corners.size() % 3, 0u);
    for (const glm::vec2& p : corners) {
      EXPECT_GE(p.x, c.rect.x - 1e-3f);
      EXPECT_LE(p.x, c.rect.x + c.rect.z + 1e-3f);
      EXPECT_GE(p.y, c.rect.y - 1e-3f);
      EXPECT_LE(p.y, c.rect.y + c.rect.w + 1e-3f);
    }
    int covered = 0, missed = 0, twice = 0, pixels = 0;
    const glm::vec2 centre(c.rect.x + c.rect.z * 0.5f, c.rect.y + c.rect.w * 0.5f);
    for (int y = static_cast<int>(c.rect.y); y < static_cast<int>(c.rect.y + c.rect.w); ++y) {
      for (int x = static_cast<int>(c.rect.x); x < static_cast<int>(c.rect.x + c.rect.z); ++x) {
        // Off the exact pixel centre, so that a point on an edge two triangles share counts once.
        const glm::vec2 p(static_cast<float>(x) + 0.5013f, static_cast<float>(y) + 0.5007f);
        if (p.x >= c.rect.x + c.rect.z || p.y >= c.rect.y + c.rect.w || p.x < c.rect.x || p.y < c.rect.y) continue;
        ++pixels;
        int hits = 0;
        for (size_t i = 0; i < corners.size(); i += 3) hits += Inside(p, corners[i], corners[i + 1], corners[i + 2]);
        covered += hits > 0;
        twice += hits > 1;
        // The texel this pixel samples (nearest), and the turn it lies at.
        const int tx = std::min(static_cast<int>((p.x - c.rect.x) / c.rect.z * sprite.width), sprite.width - 1);
        const int ty = std::min(static_cast<int>((p.y - c.rect.y) / c.rect.w * sprite.height), sprite.height - 1);
        const bool visible = sprite.pixels[(static_cast<size_t>(ty) * sprite.width + tx) * 4 + 3] > 0;
        float turn = std::atan2(p.x - centre.x, centre.y - p.y) / 6.2831853f;
        if (turn < 0.0f) turn += 1.0f;
        if (visible && turn < c.fill - 0.01f && hits == 0) ++missed;
      }
    }
    EXPECT_EQ(missed, 0) << "visible pixels left out";
    EXPECT_EQ(twice, 0) << "pixels covered twice";
    EXPECT_LT(static_cast<float>(covered), c.maxShare * static_cast<float>(pixels));
  }
}

TEST(SpriteShapeTest, MarginWidensTheBandBothWays) {
  const SpriteShape shape{0.5f, 0.8f};
  auto area = [&](float margin) {
    std::vector<glm::vec2> corners;
    BuildSpriteBand(shape, margin, {0, 0, 100, 100}, 1.0f, corners);
    float sum = 0.0f;
    for (size_t i = 0; i < corners.size(); i += 3) {
      const glm::vec2 u = corners[i + 1] - corners[i], v = corners[i + 2] - corners[i];
      sum += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return sum;
  };
  // The band between radii 25 and 40 pixels, then 20 and 45.
  // Octagons: the outer one round its circle (8 tan(pi/8) r^2), the inner one in
  // its circle (2 sqrt(2) r^2).
  auto band = [](float r0, float r1) { return 8.0f * std::tan(3.14159f / 8.0f) * r1 * r1 - 2.0f * std::sqrt(2.0f) * r0 * r0; };
  EXPECT_NEAR(area(0.0f), band(25, 40), 5.0f);
  EXPECT_NEAR(area(0.1f), band(20, 45), 5.0f);
}

}  // namespace
}  // namespace ml::test
