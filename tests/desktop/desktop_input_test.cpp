// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#ifdef MAINLINE_HAS_DESKTOP

#include <GLFW/glfw3.h>

#include "platform/backend/glfw/desktop_input.h"
#include "platform/ui/ui_widgets.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// A HUD with a pause control and a default button, and a dialog (a later
// canvas, on top) that can cover both. Each button writes its name into Status.
const char* HudScene = R"([
  { "name": "Hud", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Status", "components": [ { "type": "Text", "text": "" } ] },
    { "name": "PauseButton", "components": [
      { "type": "RectTransform", "position": [-400, -200], "size": [100, 100] }, { "type": "Image" },
      { "type": "Button", "onClick": [ { "target": "/Hud/Status", "component": "Text", "op": "SetText", "arg": "pause" } ] } ] },
    { "name": "Boost", "components": [
      { "type": "RectTransform", "position": [-400, 200], "size": [100, 100] }, { "type": "Image" },
      { "type": "Button", "onClick": [ { "target": "/Hud/Status", "component": "Text", "op": "SetText", "arg": "boost" } ] } ] },
    { "name": "Next", "components": [
      { "type": "RectTransform", "position": [400, 200], "size": [100, 100] }, { "type": "Image" },
      { "type": "Button", "isDefault": true,
        "onClick": [ { "target": "/Hud/Status", "component": "Text", "op": "SetText", "arg": "next" } ] } ] } ] },
  { "name": "Dialog", "active": false, "components": [ { "type": "Canvas", "sortOrder": 1 } ], "children": [
    { "name": "Cover", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
      { "type": "Image" } ] } ] }
])";

class DesktopInputTest : public test::EngineFixture {
 protected:
  std::string Status() { return engine->FindByPath("/Hud/Status")->GetComponent<Text>()->text; }
};

TEST_F(DesktopInputTest, ThrottleKeysHoldTheAxisUntilTheLastIsReleased) {
  ASSERT_TRUE(LoadSceneText(HudScene));
  DesktopInput input(*engine);
  input.Key(GLFW_KEY_SPACE, true);
  input.Key(GLFW_KEY_W, true);
  EXPECT_EQ(engine->axes.Get("Horizontal"), 1.0f);
  input.Key(GLFW_KEY_SPACE, false);
  EXPECT_EQ(engine->axes.Get("Horizontal"), 1.0f);  // W still held
  input.Key(GLFW_KEY_W, false);
  EXPECT_EQ(engine->axes.Get("Horizontal"), 0.0f);
  input.Key(GLFW_KEY_UP, true);
  input.ReleaseAll();  // focus lost
  EXPECT_EQ(engine->axes.Get("Horizontal"), 0.0f);
}

TEST_F(DesktopInputTest, EscapeAndEnterPressTheirControlsOnlyWhenReachable) {
  ASSERT_TRUE(LoadSceneText(HudScene));
  DesktopInput input(*engine);
  input.Key(GLFW_KEY_ESCAPE, true);
  Frames(1);
  EXPECT_EQ(Status(), "pause");
  input.Key(GLFW_KEY_ENTER, true);
  Frames(1);
  EXPECT_EQ(Status(), "next");

  // Covered by the dialog: neither key reaches the HUD.
  engine->FindByPath("/Hud/Status")->GetComponent<Text>()->text = "";
  engine->FindByPath("/Dialog")->SetActive(true);
  input.Key(GLFW_KEY_ESCAPE, true);
  input.Key(GLFW_KEY_ENTER, true);
  Frames(1);
  EXPECT_EQ(Status(), "");
}

// B presses the boost button; a key bound from the options panel replaces the
// default one, and Escape while binding keeps the old key.
TEST_F(DesktopInputTest, ActionKeysAndRebinding) {
  ASSERT_TRUE(LoadSceneText(HudScene));
  DesktopInput input(*engine);
  input.Key(GLFW_KEY_B, true);
  Frames(1);
  EXPECT_EQ(Status(), "boost");

  engine->keys.capturing = true;
  input.Key(GLFW_KEY_K, true);
  EXPECT_FALSE(engine->keys.capturing);
  EXPECT_EQ(engine->keys.captured, GLFW_KEY_K) << "the key pressed while binding is handed over";
  EXPECT_EQ(engine->axes.Get("Horizontal"), 0.0f) << "and does nothing else";
  engine->keys.throttle = GLFW_KEY_K;
  input.Key(GLFW_KEY_K, true);
  EXPECT_EQ(engine->axes.Get("Horizontal"), 1.0f) << "the bound key drives";
  input.Key(GLFW_KEY_K, false);
  input.Key(GLFW_KEY_SPACE, true);
  EXPECT_EQ(engine->axes.Get("Horizontal"), 0.0f) << "Space is free once another key drives";
  input.Key(GLFW_KEY_UP, true);
  EXPECT_EQ(engine->axes.Get("Horizontal"), 1.0f) << "the Up arrow always drives";
  input.Key(GLFW_KEY_UP, false);

  engine->keys.capturing = true;
  input.Key(GLFW_KEY_ESCAPE, true);
  EXPECT_EQ(engine->keys.captured, -1) << "Escape binds nothing";
}

TEST_F(DesktopInputTest, MouseIsOneTouchPointer) {
  ASSERT_TRUE(LoadSceneText(HudScene));
  DesktopInput input(*engine);
  // Next sits 400 right and 200 down of the centre of a 1280 x 720 screen.
  input.MouseButton(true, {1040, 560});
  input.MouseButton(true, {1040, 560});  // a repeated press is one press
  input.MouseButton(false, {1041, 561});
  Frames(1);
  EXPECT_EQ(Status(), "next");
  input.MouseButton(true, {1040, 560});
  input.MouseMove({100, 100});
  input.MouseButton(false, {100, 100});  // released elsewhere: no click
  engine->FindByPath("/Hud/Status")->GetComponent<Text>()->text = "";
  Frames(1);
  EXPECT_EQ(Status(), "");
}

}  // namespace
}  // namespace ml

#endif
