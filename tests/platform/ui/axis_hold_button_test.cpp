// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <functional>

#include <gtest/gtest.h>

#include "platform/input/axis_hold_button.h"
#include "platform/ui/ui_widgets.h"
#include "tests/platform/ui/ui_test_scene.h"

namespace ml::test {
namespace {

class AxisHoldButtonTest : public UiFixture {
 protected:
  void LoadPedal() {
    ASSERT_TRUE(LoadSceneText(
        "[" +
        CanvasObj("C", 0, true,
                  {Obj("Pedal", {Rect(1000, 400, 200, 200), R"({"type": "Image"})", R"({"type": "AxisHoldButton"})"})}) +
        "]"));
  }
  float Throttle() const { return engine->axes.Get("Horizontal"); }
};

TEST_F(AxisHoldButtonTest, HoldsTheAxisUntilReleasedOrSwitchedOff) {
  struct Case {
    const char* name;
    std::function<void()> letGo;
  };
  const Case cases[] = {
      {"released over it", [this] { ui->PointerUp({1100, 500}); }},
      {"released anywhere else", [this] {
         ui->PointerMove({100, 100});
         ui->PointerUp({100, 100});
       }},
      {"its object deactivated", [this] { Find("/C/Pedal")->SetActive(false); }},
      {"the control disabled", [this] {
         Find("/C/Pedal")->GetComponent<AxisHoldButton>()->SetEnabled(false);
       }},
      {"its object destroyed", [this] { engine->Destroy(Find("/C/Pedal")); }},
  };
  for (const Case& c : cases) {
    LoadPedal();
    ui->PointerDown({1100, 500});
    Frames(1);
    EXPECT_EQ(Throttle(), 1.0f) << c.name;
    c.letGo();
    Frames(1);
    EXPECT_EQ(Throttle(), 0.0f) << c.name;
    ui->PointerUp({0, 0});
    Frames(1);
  }
}

TEST_F(AxisHoldButtonTest, AHeldThrottleStaysHeldWhenTheScreenTurns) {
  LoadPedal();
  ui->PointerDown({1100, 500});
  Frames(1);
  // The phone turns: the pedal moves away from under the finger, which stays down.
  engine->screenWidth = 720;
  engine->screenHeight = 1280;
  Frames(3);
  EXPECT_EQ(Throttle(), 1.0f);
  ui->PointerUp({1100, 500});
  Frames(1);
  EXPECT_EQ(Throttle(), 0.0f);
}

TEST_F(AxisHoldButtonTest, TwoFingersAndHiddenCanvas) {
  LoadPedal();
  engine->axes.Set("Horizontal", 0.5f, "keys");
  ui->PointerDown({1100, 500}, 1);
  ui->PointerDown({1150, 550}, 2);
  Frames(1);
  EXPECT_EQ(Throttle(), 1.0f);
  ui->PointerUp({1100, 500}, 1);
  Frames(1);
  EXPECT_EQ(Throttle(), 1.0f) << "the second finger still holds it";

  // Hiding the canvas stops new presses but does not let go of a held one.
  Find("/C")->GetComponent<Canvas>()->Hide();
  Frames(1);
  EXPECT_EQ(Throttle(), 1.0f);
  ui->PointerUp({1150, 550}, 2);
  Frames(1);
  EXPECT_EQ(Throttle(), 0.5f) << "released to 0, leaving the keys' value";
  ui->PointerDown({1100, 500}, 3);
  Frames(1);
  EXPECT_EQ(Throttle(), 0.5f);
}


// A tap on the pedal and a key press switch a toggled throttle on and off; releases
// and a second finger change nothing; switching the mode back lets go.
TEST_F(AxisHoldButtonTest, ToggleModeSwitchesOnEachPress) {
  LoadPedal();
  engine->axes.SetMode("Horizontal", AxisMode::Toggle);
  ui->PointerDown({1100, 500});
  ui->PointerUp({1100, 500});
  Frames(1);
  EXPECT_EQ(Throttle(), 1.0f) << "one tap switches it on";
  ui->PointerDown({1100, 500}, 1);
  ui->PointerDown({1150, 550}, 2);
  ui->PointerUp({1150, 550}, 2);
  Frames(1);
  EXPECT_EQ(Throttle(), 0.0f) << "the next press switches it off; a second finger is not a press";
  ui->PointerUp({1100, 500}, 1);
  Frames(1);
  engine->axes.Set("Horizontal", 1.0f, "keyboard");
  EXPECT_EQ(Throttle(), 1.0f) << "a key press is a press too";
  engine->axes.Set("Horizontal", 1.0f, "keyboard");
  EXPECT_EQ(Throttle(), 1.0f) << "a key held (repeated) is one press";
  engine->axes.SetMode("Horizontal", AxisMode::Hold);
  engine->axes.Set("Horizontal", 0.0f, "keyboard");
  EXPECT_EQ(Throttle(), 0.0f);
}

}  // namespace
}  // namespace ml::test
