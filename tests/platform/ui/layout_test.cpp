// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/ui/screen_swipe_panel.h"
#include "platform/ui/ui_widgets.h"
#include "tests/platform/ui/ui_test_scene.h"

namespace ml::test {
namespace {

// Pages the panel at "/C/Panel" to screen 2 in its next frame pass once armed.
class PageInFramePass : public Behaviour {
 public:
  bool armed = false;
  void OnFrame() override {
    if (!armed) return;
    armed = false;
    Engine::Current().FindByPath("/C/Panel")->GetComponent<ScreenSwipePanel>()->GoToScreen(2);
  }
  static void Reflect(TypeBuilder<PageInFramePass>&) {}
};

std::string Vec(glm::vec2 v) { return "[" + Num(v.x) + "," + Num(v.y) + "]"; }

struct LayoutCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, position, size;
  glm::vec4 onWide;  // 1280 x 720: one screen pixel per reference unit
  glm::vec4 onTall;  // 1280 x 2880: two per unit, the canvas 640 x 1440 units
};

// Rectangles as x, y of the top left, width, height in screen pixels.
const LayoutCase Cases[] = {
    {"top left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}, {20, 40, 200, 100}},
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50},
     {540, 1390, 200, 100}},
    {"bottom right by its own corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 660, 100, 50},
     {1060, 2760, 200, 100}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1240, 700},
     {40, 20, 1200, 2840}},
    {"bar along the top", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 60}, {0, 5, 1280, 60}, {0, 10, 1280, 120}},
    {"anchors beyond each other collapse to nothing", {0.6f, 0}, {0.4f, 0}, {0, 0}, {0, 0}, {0, 10},
     {768, 0, 0, 10}, {768, 0, 0, 20}},
};

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, AnchorsPivotPositionAndSizeAtTwoScreenSizes) {
  std::vector<std::string> objects;
  for (size_t i = 0; i < std::size(Cases); ++i) {
    const LayoutCase& c = Cases[i];
    objects.push_back(Obj("R" + std::to_string(i),
                          {R"({"type": "RectTransform", "anchorMin": )" + Vec(c.anchorMin) + R"(, "anchorMax": )" +
                           Vec(c.anchorMax) + R"(, "pivot": )" + Vec(c.pivot) + R"(, "position": )" + Vec(c.position) +
                           R"(, "size": )" + Vec(c.size) + "}"}));
  }
  // A child of the centred rectangle, hung off its bottom right corner, and one moved
  // and scaled through its transform.
  objects.push_back(Obj("Parent",
                        {R"({"type": "RectTransform", "size": [100, 50]})"},
                        {Obj("Child", {R"({"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                          "pivot": [0, 0], "position": [5, 5], "size": [10, 10]})"})}));
  objects.push_back(Obj("Moved", {Rect(10, 20, 100, 50)}, {}, R"("position": [30, 0, 0], "scale": 2)"));
  ASSERT_TRUE(LoadSceneText("[" + CanvasObj("C", 0, true, objects) + "]"));

  auto rectOf = [this](const std::string& path) { return Find("/C/" + path)->GetComponent<RectTransform>()->screenRect; };
  for (int pass = 0; pass < 2; ++pass) {
    const bool tall = pass == 1;
    engine->screenWidth = 1280;
    engine->screenHeight = tall ? 2880 : 720;
    ui->ForceLayout(*engine);
    for (size_t i = 0; i < std::size(Cases); ++i)
      EXPECT_EQ(rectOf("R" + std::to_string(i)), tall ? Cases[i].onTall : Cases[i].onWide)
          << Cases[i].name << (tall ? " on the tall screen" : " on the wide screen");
    EXPECT_EQ(rectOf("Parent/Child"), tall ? glm::vec4(750, 1500, 20, 20) : glm::vec4(695, 390, 10, 10));
    EXPECT_EQ(rectOf("Moved"), tall ? glm::vec4(80, 40, 400, 200) : glm::vec4(40, 20, 200, 100));
  }

  // World units under a canvas are screen pixels: moving by world position moves the
  // rectangle by as many pixels, whatever the scale.
  SceneObject* moved = Find("/C/Moved");
  moved->SetPosition(moved->Position() + glm::vec3(100, 0, 0));
  ui->ForceLayout(*engine);
  EXPECT_FLOAT_EQ(rectOf("Moved").x, 80 + 100);
}

TEST_F(LayoutTest, ScaleFactorMatchesWidthHeightOrBetween) {
  struct Case {
    float match;
    int width, height;
    float scale;
  };
  const Case cases[] = {
      {0.0f, 2560, 720, 2.0f},           // by width
      {1.0f, 2560, 720, 1.0f},           // by height
      {0.5f, 2560, 720, std::sqrt(2.0f)},  // between, on a log scale
      {0.5f, 640, 360, 0.5f},
      {7.0f, 2560, 720, 1.0f},  // out of range: clamped to height
      {0.5f, 0, 720, 1.0f},     // no screen: unscaled
  };
  Canvas canvas;
  canvas.referenceSize = {1280, 720};
  for (const Case& c : cases) {
    canvas.matchWidthOrHeight = c.match;
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(c.width, c.height), c.scale) << c.match << " " << c.width << "x" << c.height;
  }
}

TEST_F(LayoutTest, FitShorterSideKeepsAUnitsSizeInBothOrientations) {
  struct Case {
    int width, height;
    float scale;
  };
  // Reference 720 x 1120: the shorter side rules unless the longer side is too short.
  const Case cases[] = {
      {1080, 1920, 1.5f},   // 9:16 phone
      {1920, 1080, 1.5f},   // the same phone turned
      {1170, 2532, 1.625f},  // 9:19.5 phone
      {2532, 1170, 1.625f},
      {1536, 2048, 2048.0f / 1120.0f},  // 3:4 tablet: the longer side is what fits
      {1024, 768, 1024.0f / 1120.0f},
  };
  Canvas canvas;
  canvas.referenceSize = {720, 1120};
  canvas.fitShorterSide = true;
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

TEST_F(LayoutTest, LandscapeSetAndSafeInsets) {
  // A button with a landscape set (lower right corner instead of top centre), a
  // child hung off it, and a backdrop that bleeds under the insets.
  const std::string turned = R"({"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
      "pivot": [0.5, 0], "position": [0, 10], "size": [200, 100], "landscape": true,
      "landscapeAnchorMin": [1, 1], "landscapeAnchorMax": [1, 1], "landscapePivot": [1, 1],
      "landscapePosition": [-10, -10], "landscapeSize": [300, 80]})";
  const std::string backdrop = R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
      "pivot": [0, 0], "size": [0, 0], "bleed": true})";
  const std::string stretch = R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
      "pivot": [0, 0], "size": [0, 0]})";
  ASSERT_TRUE(LoadSceneText("[" + CanvasObj("C", 0, true, {Obj("Back", {backdrop}), Obj("Safe", {stretch}),
                                                         Obj("Turn", {turned}, {Obj("Kid", {Rect(0, 0, 20, 20)})})}) +
                            "]"));
  auto rectOf = [this](const std::string& path) { return Find("/C/" + path)->GetComponent<RectTransform>()->screenRect; };
  struct Case {
    const char* name;
    int width, height;
    glm::vec4 insets, turn, safe;
  };
  const Case cases[] = {
      {"portrait", 720, 1280, {0, 0, 0, 0}, {260, 10, 200, 100}, {0, 0, 720, 1280}},
      {"landscape", 1280, 720, {0, 0, 0, 0}, {970, 630, 300, 80}, {0, 0, 1280, 720}},
      {"portrait under a notch", 720, 1280, {0, 60, 0, 30}, {260, 70, 200, 100}, {0, 60, 720, 1190}},
      {"landscape with the notch at the left", 1280, 720, {60, 0, 0, 20}, {970, 610, 300, 80}, {60, 0, 1220, 700}},
      {"insets that leave no room count as none", 720, 1280, {400, 0, 400, 0}, {260, 10, 200, 100},
       {0, 0, 720, 1280}},
  };
  for (const Case& c : cases) {
    engine->screenWidth = c.width;
    engine->screenHeight = c.height;
    engine->safeInsets = c.insets;
    ui->ForceLayout(*engine);
    EXPECT_EQ(rectOf("Turn"), c.turn) << c.name;
    EXPECT_EQ(rectOf("Turn/Kid"), glm::vec4(c.turn.x, c.turn.y, 20, 20)) << c.name;
    EXPECT_EQ(rectOf("Safe"), c.safe) << c.name;
    EXPECT_EQ(rectOf("Back"), glm::vec4(0, 0, c.width, c.height)) << c.name;
  }
}

TEST_F(LayoutTest, TheFramePassReadsTheLayoutOfAChangeMadeBetweenFrames) {
  // The panel's width is changed by a plain field write, which moves nothing: the
  // frame's first layout must still be made because the panel reads it.
  TypeRegistry::Get().Add<PageInFramePass, Behaviour>("PageInFramePass");
  const std::string panel = R"({"type": "ScreenSwipePanel", "screenCount": 3, "content": "Strip", "snapSeconds": 0})";
  ASSERT_TRUE(LoadSceneText(
      "[" +
      CanvasObj("C", 0, true,
                {Obj("Panel", {Rect(0, 0, 1280, 720), panel}, {Obj("Strip", {Rect(0, 0, 3840, 720)})})}) +
      ", " + Obj("Pager", {R"({"type": "PageInFramePass"})"}) + "]"));
  Frames(2);
  Find("/C/Panel")->GetComponent<RectTransform>()->size.x = 640;
  Find("/Pager")->GetComponent<PageInFramePass>()->armed = true;
  Frames(1);
  EXPECT_EQ(Find("/C/Panel/Strip")->LocalPosition().x, -640.0f);
}

}  // namespace
}  // namespace ml::test
