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

// A HUD with a pause control, boost and shield buttons and a default button; a
// pause panel (a later canvas) whose resume closes it; and a dialog on top of
// everything that can cover all of them. Each button writes its name into Status.
const char* HudScene = R"([
  { "name": "Hud", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Status", "components": [ { "type": "Text", "text": "" } ] },
    { "name": "PauseButton", "components": [
      { "type": "RectTransform", "position": [-400, -200], "size": [100, 100] }, { "type": "Image" },
      { "type": "Button", "shortcut": "back", "onClick": [
        { "target": "/Hud/Status", "component": "Text", "op": "SetText", "arg": "pause" },
        { "target": "/Panel", "op": "SetActive", "arg": true } ] } ] },
    { "name": "Boost", "components": [
      { "type": "RectTransform", "position": [-400, 200], "size": [100, 100] }, { "type": "Image" },
      { "type": "Button", "shortcut": "boost",
        "onClick": [ { "target": "/Hud/Status", "component": "Text", "op": "SetText", "arg": "boost" } ] } ] },
    { "name": "Shield", "components": [
      { "type": "RectTransform", "position": [-250, 200], "size": [100, 100] }, { "type": "Image" },
      { "type": "Button", "shortcut": "shield",
        "onClick": [ { "target": "/Hud/Status", "component": "Text", "op": "SetText", "arg": "shield" } ] } ] },
    { "name": "Next", "components": [
      { "type": "RectTransform", "position": [400, 200], "size": [100, 100] }, { "type": "Image" },
      { "type": "Button", "isDefault": true,
        "onClick": [ { "target": "/Hud/Status", "component": "Text", "op": "SetText", "arg": "next" } ] } ] } ] },
  { "name": "Panel", "active": false, "components": [ { "type": "Canvas", "sortOrder": 1 } ], "children": [
    { "name": "Resume", "components": [
      { "type": "RectTransform", "size": [200, 100] }, { "type": "Image" },
      { "type": "Button", "shortcut": "back", "isDefault": true, "onClick": [
        { "target": "/Hud/Status", "component": "Text", "op": "SetText", "arg": "resume" },
        { "target": "/Panel", "op": "SetActive", "arg": false } ] } ] } ] },
  { "name": "Dialog", "active": false, "components": [ { "type": "Canvas", "sortOrder": 2 } ], "children": [
    { "name": "Cover", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
      { "type": "Image" } ] } ] }
])";

class DesktopInputTest : public test::EngineFixture {
 protected:
  std::string Status() { return engine->FindByPath("/Hud/Status")->GetComponent<Text>()->text; }
  void Press(DesktopInput& input, int key) {
    input.Key(key, true);
    input.Key(key, false);
    Frames(1);
  }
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

TEST_F(DesktopInputTest, EscapeTogglesPauseAndKeysPressTheirControlsOnlyWhenReachable) {
  ASSERT_TRUE(LoadSceneText(HudScene));
  DesktopInput input(*engine);
  struct Step {
    int key;
    const char* status;
    bool panelOpen;
  };
  const Step steps[] = {
      {GLFW_KEY_ESCAPE, "pause", true},    // pauses
      {GLFW_KEY_ENTER, "resume", false},   // the panel's default button is the one on top
      {GLFW_KEY_ESCAPE, "pause", true},
      {GLFW_KEY_ESCAPE, "resume", false},  // a second Escape resumes
      {GLFW_KEY_P, "pause", true},         // the pause key does what Escape does
      {GLFW_KEY_P, "resume", false},
      {GLFW_KEY_ENTER, "next", false},
      {GLFW_KEY_B, "boost", false},
      {GLFW_KEY_S, "shield", false},
  };
  for (const Step& s : steps) {
    Press(input, s.key);
    EXPECT_EQ(Status(), s.status) << "key " << s.key;
    EXPECT_EQ(engine->FindByPath("/Panel")->ActiveSelf(), s.panelOpen) << "key " << s.key;
  }

  // Covered by the dialog: no key reaches the HUD.
  engine->FindByPath("/Hud/Status")->GetComponent<Text>()->text = "";
  engine->FindByPath("/Dialog")->SetActive(true);
  for (int key : {GLFW_KEY_ESCAPE, GLFW_KEY_ENTER, GLFW_KEY_B, GLFW_KEY_S}) Press(input, key);
  EXPECT_EQ(Status(), "");
}

TEST_F(DesktopInputTest, LettersAndDigitsReachTheEngineKeyboard) {
  ASSERT_TRUE(LoadSceneText(HudScene));
  DesktopInput input(*engine);
  input.Key(GLFW_KEY_G, true);
  input.Key(GLFW_KEY_7, true);
  EXPECT_TRUE(engine->keyboard.WentDown('G'));
  EXPECT_TRUE(engine->keyboard.Held('7'));
  Frames(1);
  EXPECT_FALSE(engine->keyboard.WentDown('G')) << "a press is new for one frame";
  EXPECT_TRUE(engine->keyboard.Held('G'));
  input.ReleaseAll();
  EXPECT_FALSE(engine->keyboard.Held('G'));
  EXPECT_FALSE(engine->keyboard.Held('7'));
}

// A key bound from the options panel replaces the default one, and Escape while
// binding keeps the old key.
TEST_F(DesktopInputTest, ActionKeysAndRebinding) {
  ASSERT_TRUE(LoadSceneText(HudScene));
  DesktopInput input(*engine);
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
  engine->keys.boost = GLFW_KEY_J;
  Press(input, GLFW_KEY_J);
  EXPECT_EQ(Status(), "boost") << "the rebound boost key";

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
