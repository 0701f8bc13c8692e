// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/ui/sprite_raster.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/sprite.h"

namespace ml::test {
namespace {

// A recipe of `size` x `size` pixels (the box in pixels too) with these layers.
std::string Recipe(int size, const std::string& layers) {
  // `layers` goes in between the brackets of the "shape" array as it stands, so a caller passes
  // one JSON object, or several joined by commas, without brackets of its own.
  return "{\"width\": " + std::to_string(size) + ", \"height\": " + std::to_string(size) + ", \"shape\": [" + layers +
         "]}";
}

// Reads the pixel in column x of row y; rows are packed one after the other at four bytes a pixel.
// At (16, 5) in a sprite 32 wide the bytes start at (5 * 32 + 16) * 4 = 704. There is no bounds
// check, so the size of `pixels` must be verified first.
std::array<int, 4> At(const Sprite& s, int x, int y) {
  const uint8_t* p = &s.pixels[(static_cast<size_t>(y) * s.width + x) * 4];
  // Widened to int so that a failed comparison prints numbers rather than characters.
  return {p[0], p[1], p[2], p[3]};
}

// What one pixel must hold: alpha within [alphaMin, alphaMax] and, when `rgb[0]`
// is not -1, that colour give or take 3.
struct Probe {
  // Counted from the top left with y growing downwards: the star that points up is painted at (16,
  // 6) and clear at (16, 27).
  int x, y;
  // Both ends are allowed. Equal values demand an exact alpha; a wide span such as 100 to 155
  // suits a pixel that an edge cuts through.
  int alphaMin, alphaMax;
  // Left out, a probe checks alpha alone.
  std::array<int, 3> rgb{-1, -1, -1};
};

// Each recipe is rendered from its text and sampled at a few telling pixels instead of being
// compared with a stored picture, so a small change in edge smoothing does not fail the test but a
// misplaced shape does.
TEST(SpriteRasterTest, ShapesCoverWhatTheyShould) {
  struct Case {
    const char* what;
    // The whole JSON text, because the last case needs unequal sides and its own box. There 40 x
    // 20 pixels over a 2 x 1 box make 20 pixels a unit, which puts the circle's centre at (10, 10)
    // with a radius of 8 pixels.
    std::string recipe;
    // Best chosen on both sides of an edge. The round rectangle's corner arc has its centre at
    // (10, 10) and radius 10: pixel (2, 2), centred on 2.5, is 10.6 away and clear, while (4, 4)
    // is 7.8 away and solid.
    std::vector<Probe> probes;
  };
  // Shared by the cases whose top left corner must be wholly clear.
  const Probe empty0{0, 0, 0, 0};
  // Expected colours are worked out at pixel centres, half a pixel in. In the linear gradient
  // pixel 0 lies at 0.5 / 32 = 0.016 of the way, giving red 251 and blue 4 rather than pure red.
  // In the radial one pixel (16, 16) is 0.71 from the centre, 0.088 of the radius 8, giving 232.
  // An alpha of 80 hex is 128 / 255, so red over blue gives 128 and 127.
  const Case cases[] = {
      {"a centred circle covers the centre, not the corners, and its edge is half covered",
       Recipe(32, R"({"circle": {"radius": 12.5}, "fill": "#ff0000"})"),
       {{16, 16, 255, 255, {255, 0, 0}},
        empty0,
        {31, 31, 0, 0},
        {0, 31, 0, 0},
        // Pixel 28's centre, 28.5, lies on the edge 12.5 from the centre.
        {27, 16, 250, 255},
        {28, 16, 100, 155, {255, 0, 0}},
        {29, 16, 0, 5}}},
      {"a ring has a hole",
       Recipe(32, R"({"ring": {"inner": 8, "outer": 14}})"),
       {{16, 16, 0, 0}, {16, 5, 255, 255, {255, 255, 255}}, {26, 16, 255, 255}, {1, 1, 0, 0}}},
      {"an arc from 0 to 90 degrees is the upper right quarter",
       Recipe(32, R"({"ring": {"inner": 8, "outer": 15, "start": 0, "end": 90}})"),
       {{24, 7, 255, 255}, {24, 24, 0, 0}, {7, 24, 0, 0}, {7, 7, 0, 0}}},
      {"an arc may run on past 12 o'clock",
       Recipe(32, R"({"ring": {"inner": 8, "outer": 15, "start": 270, "end": 450}})"),
       {{16, 4, 255, 255}, {5, 12, 255, 255}, {27, 12, 255, 255}, {16, 27, 0, 0}}},
      {"round caps reach past the arc's ends",
       Recipe(32, R"({"ring": {"inner": 8, "outer": 14, "start": 90, "end": 180, "caps": "round"}})"),
       {{27, 16, 255, 255}, {27, 14, 255, 255}, {27, 11, 0, 0}}},
      {"a round rectangle leaves its corners out",
       Recipe(32, R"({"roundrect": {"rect": [0, 0, 32, 32], "radius": 10}, "fill": "#00ff00"})"),
       {empty0,
        {31, 0, 0, 0},
        {16, 0, 255, 255, {0, 255, 0}},
        {0, 16, 255, 255},
        {16, 16, 255, 255},
        {2, 2, 0, 0},
        {4, 4, 255, 255}}},
      {"a linear gradient runs from its first colour to its last",
       Recipe(32, R"({"rect": {}, "fill": {"linear": [[0, 0], [32, 0]], "colors": ["#ff0000", "#0000ff"]}})"),
       {{0, 16, 255, 255, {251, 0, 4}}, {31, 16, 255, 255, {4, 0, 251}}, {16, 0, 255, 255, {124, 0, 131}}}},
      {"a radial gradient holds its last colour beyond its radius",
       Recipe(32, R"({"rect": {}, "fill": {"radial": [16, 16, 8], "colors": ["#ffffff", "#000000"]}})"),
       {{16, 16, 255, 255, {232, 232, 232}}, {20, 16, 255, 255, {111, 111, 111}}, {0, 0, 255, 255, {0, 0, 0}}}},
      {"an outline is a band inside the edge",
       Recipe(32, R"({"circle": {"radius": 14}, "fill": "#ffffff", "outline": {"color": "#000000", "width": 4}})"),
       {{16, 16, 255, 255, {255, 255, 255}}, {16, 4, 255, 255, {0, 0, 0}}}},
      {"an erasing layer cuts a hole in what is under it",
       Recipe(32, R"({"rect": {}, "fill": "#ff0000"}, {"circle": {"radius": 6}, "erase": true})"),
       {{16, 16, 0, 0}, {2, 2, 255, 255, {255, 0, 0}}}},
      {"a half see-through layer blends with what is under it",
       Recipe(32, R"({"rect": {}, "fill": "#0000ff"}, {"rect": {}, "fill": "#ff000080"})"),
       {{16, 16, 255, 255, {128, 0, 127}}}},
      {"a star's tip points up",
       Recipe(32, R"({"star": {"outer": 15, "inner": 6}})"),
       {{16, 6, 255, 255}, {16, 16, 255, 255}, {4, 3, 0, 0}, {16, 27, 0, 0}}},
      {"a turned bar lies across",
       Recipe(32, R"({"rect": {"rect": [14, 2, 4, 28]}, "rotate": 90})"),
       {{3, 16, 255, 255}, {16, 3, 0, 0}}},
      {"a union draws one outline round all of its shapes",
       Recipe(32, R"({"union": [{"rect": {"rect": [0, 12, 20, 8]}}, {"rect": {"rect": [12, 12, 20, 8]}}],
                      "fill": "#ffffff", "outline": {"color": "#000000", "width": 2}})"),
       {{16, 16, 255, 255, {255, 255, 255}}, {16, 12, 255, 255, {0, 0, 0}}}},
      {"a shadow falls under its shape",
       Recipe(32, R"({"rect": {"rect": [8, 4, 16, 12]}, "fill": "#ffffff", "shadow": {"offset": [0, 8], "soft": 1}})"),
       {{16, 10, 255, 255, {255, 255, 255}}, {16, 20, 70, 110, {0, 0, 0}}, {16, 28, 0, 0}}},
      {"a unit box scales to the pixels",
       R"({"width": 40, "height": 20, "box": [2, 1], "shape": {"circle": {"center": [0.5, 0.5], "radius": 0.4}}})",
       {{10, 10, 255, 255}, {10, 3, 255, 255}, {30, 10, 0, 0}}},
  };
  for (const Case& c : cases) {
    Sprite s;
    std::string error;
    ASSERT_TRUE(RenderSpriteRecipe(c.recipe, "case.sprite.json", s, error)) << c.what << ": " << error;
    // Must be fatal and come before the probes, since At indexes straight into the buffer.
    ASSERT_EQ(s.pixels.size(), static_cast<size_t>(s.width) * s.height * 4) << c.what;
    for (const Probe& p : c.probes) {
      const std::array<int, 4> px = At(s, p.x, p.y);
      // Carries all four channels, so that one failing check shows the whole pixel.
      const std::string where = std::string(c.what) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                                "): " + std::to_string(px[0]) + " " + std::to_string(px[1]) + " " +
                                std::to_string(px[2]) + " " + std::to_string(px[3]);
      EXPECT_GE(px[3], p.alphaMin) << where;
      EXPECT_LE(px[3], p.alphaMax) << where;
      if (p.rgb[0] < 0) continue;
      // The slack of 3 absorbs rounding, such as 123.5 against the 124 expected halfway along the
      // linear gradient.
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(px[k], p.rgb[k], 3) << where;
    }
  }
}

// Renders one text twice and demands identical results with no tolerance. The recipe mixes a
// gradient, an outline, a default shadow, rounding and an uneven turn, so state carried over from
// the first render in any of these could show up as a difference.
TEST(SpriteRasterTest, SameTextSamePixels) {
  const std::string text =
      Recipe(48, R"({"heart": {"size": 30}, "fill": {"radial": [20, 18, 30], "colors": ["#ffccdd", "#cc0033"]},
                                          "outline": {"color": "#330000", "width": 2}, "shadow": {}},
                                         {"star": {"tips": 7, "outer": 10, "inner": 4, "round": 1}, "rotate": 11})");
  Sprite a, b;
  std::string error;
  ASSERT_TRUE(RenderSpriteRecipe(text, "a.sprite.json", a, error)) << error;
  ASSERT_TRUE(RenderSpriteRecipe(text, "a.sprite.json", b, error)) << error;
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_EQ(a.shape, b.shape);
}

// A circle inside `depth` unions, each the only part of the one around it.
std::string Unions(int depth) {
  // Built with loops, not recursion, so a depth of 20000 costs no stack here. Each level opens an
  // object and an array: 9 unions stay far below the limit of 256 nested levels and meet the union
  // limit instead, while 20000 exceed the general one.
  std::string s;
  for (int i = 0; i < depth; ++i) s += R"({"union": [)";
  s += R"({"circle": {"radius": 2}})";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s;
}

std::string Layers(int count) {
  std::string s;
  // The separator goes before every circle but the first, as a trailing comma would be malformed
  // JSON.
  for (int i = 0; i < count; ++i) s += std::string(i ? ", " : "") + R"({"circle": {"radius": 1}})";
  return s;
}

// `count` points round the edge of a 2048-pixel box.
std::string Points(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    // The product is already a double when divided by `count`, so the angle is not truncated. The
    // last point stops one step short of a full turn and does not repeat the first.
    const double a = 6.283185307179586 * i / count;
    // Radius 1020 about 1024 keeps coordinates between 4 and 2044, inside the box.
    s += (i ? ", [" : "[") + std::to_string(1024 + 1020 * std::cos(a)) + ", " + std::to_string(1024 + 1020 * std::sin(a)) + "]";
  }
  return s;
}

TEST(SpriteRasterTest, BadRecipesNameTheFileAndPath) {
  // Each text is paired with a fragment its error must contain. Paths carry an index when "shape"
  // is an array ("/shape/0") and none when it is a single object ("/shape/ring"). For the large
  // polygon, 1024 edges over 2048 x 2048 pixels would be about 4295 million tests, so the 4282.4
  // million expected is close to testing every edge at every pixel.
  const std::pair<std::string, const char*> cases[] = {
      {R"({"width": 8, "height": 8, "shape": [{"circel": {"radius": 2}}]})", "bad.sprite.json: /shape/0: no shape"},
      {R"({"width": 8, "height": 8, "shape": [{"circle": {"radius": 2, "centre": [1, 1]}}]})",
       "bad.sprite.json: /shape/0/circle: unknown key \"centre\""},
      {R"({"width": 8, "height": 8, "shape": [{"circle": {"radius": 2}, "fill": "#12345"}]})",
       "bad.sprite.json: /shape/0/fill: expected a colour"},
      {R"({"width": 8, "height": 8, "shape": [{"rect": {}, "fill": {"linear": [[0, 0], [8, 0]], "colors": ["#fff"]}}]})",
       "/shape/0/fill/colors: expected 2 to 16 colours"},
      {R"({"width": 8, "height": 8, "shape": [{"rect": {}}, {"ring": {"inner": 4, "outer": 3}}]})",
       "/shape/1/ring/inner: must be less than \"outer\""},
      {R"({"width": 8, "height": 8, "shape": {"ring": {"inner": 1, "outer": 3, "start": 90, "end": 90}}})",
       "/shape/ring/end: must be more than \"start\""},
      {R"({"width": 8, "height": 8, "shape": [{"polygon": {"points": [[0, 0], [1, 1]]}}]})",
       "/shape/0/polygon/points: expected 3 to 1024 points"},
      {R"({"width": 8, "height": 8, "shape": [{"union": [{"circle": {"radius": 2}}, {"rect": {"rect": [0, 0, -1, 2]}}]}]})",
       "/shape/0/union/1/rect/rect/2: -1 is out of range"},
      {R"({"width": 8, "height": 8, "shape": [{"circle": {"radius": 2}, "rect": {}}]})", "/shape/0: has two shapes"},
      {R"({"width": 8, "height": 8, "shape": [{"circle": {"radius": 2}, "erase": true, "fill": "#ffffff"}]})",
       "/shape/0: an erasing layer takes no"},
      {R"({"width": 8, "height": 8, "shape": [{"circle": {"radius": 2}, "shadow": {"blur": 2}}]})",
       "/shape/0/shadow: unknown key \"blur\""},
      {R"({"width": 16, "height": 8, "box": [1, 1], "shape": {"circle": {"radius": 0.5}}})", "/box: has not the shape"},
      {R"({"width": 4096, "height": 8, "shape": {"rect": {}}})",
       "/width: expected a whole number of pixels from 1 to 2048"},
      {R"({"width": 8, "height": 8, "shape": {"rect": {}}, "colour": 1})", "bad.sprite.json: unknown key \"colour\""},
      {R"({"width": 8, "height": 8, "shape": )", "bad.sprite.json: malformed JSON"},
      // Costs that would make a load take seconds, or recurse without end.
      {R"({"width": 8, "height": 8, "shape": )" + Unions(9) + "}",
       "/shape/union/0/union/0/union/0/union/0/union/0/union/0/union/0/union/0/union: unions nest more than 8 deep"},
      {R"({"width": 8, "height": 8, "shape": )" + Unions(20000) + "}", "nests arrays and objects more than 256 deep"},
      {R"({"width": 8, "height": 8, "shape": [)" + Layers(257) + "]}", "/shape: 257 layers; at most 256"},
      {R"({"width": 2048, "height": 2048, "shape": {"polygon": {"points": [)" + Points(1024) + "]}}}",
       "/shape: would take 4282.4 million edge tests to draw; at most 16 million"},
  };
  for (const auto& [text, part] : cases) {
    // Fresh for each case, so that nothing left by an earlier one can affect the checks for
    // emptiness below.
    Sprite s;
    std::string error;
    EXPECT_FALSE(RenderSpriteRecipe(text, "bad.sprite.json", s, error)) << text;
    EXPECT_NE(error.find(part), std::string::npos) << "wanted \"" << part << "\" in: " << error;
    // A refused recipe must leave no size and no pixels behind, even when the fault is in a later
    // layer, as with the ring at "/shape/1".
    EXPECT_EQ(s.width, 0) << text;
    EXPECT_TRUE(s.pixels.empty()) << text;
  }
}

}  // namespace
}  // namespace ml::test
