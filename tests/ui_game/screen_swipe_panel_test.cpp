// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <string>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/ui/screen_swipe_panel.h"
#include "tests/platform/ui/ui_test_scene.h"
#include "ui/test_event_listener.h"

namespace ml::test {
namespace {

// A three-screen panel filling the 1280 x 720 screen, its strip three screens
// wide, a listener (bound to the panel or not) and the UI log.
std::string PanelScene(const std::string& listener, int currentScreen = 1) {
  // Screens count from 1. The number is passed on unchecked, which lets a test start the panel out
  // of range. With passValue the log object receives the new screen number, noted as "value
  // 2.000000" for screen 2.
  const std::string panel = R"({"type": "ScreenSwipePanel", "screenCount": 3, "content": "Strip", "currentScreen": )" +
                            std::to_string(currentScreen) + R"(, "onScreenChanged": [
      {"target": "/Log", "component": "UiLog", "op": "Value", "passValue": true}]})";
  // The strip is 3 x 1280 = 3840 wide, so screen n rests at local x = -(n - 1) * 1280.
  return "[" +
         CanvasObj("C", 0, true,
                   {Obj("Panel", {Rect(0, 0, 1280, 720), R"({"type": "Image"})", panel},
                        {Obj("Strip", {Rect(0, 0, 3840, 720)})})}) +
         ", " + Obj("Listener", {listener}) + ", " + LogObj() + "]";
}
const char* BoundListener = R"({"type": "TestEventListener", "screenSwipe": "/C/Panel"})";

// A swipe presses, moves and releases before a single frame runs, so the panel gets the whole
// gesture with no time passing in between. Slides take longer than that frame, so tests run
// another half second before checking where the strip rests.
class ScreenSwipePanelTest : public UiFixture {
 protected:
  void Swipe(float fromX, float toX) {
    ui->PointerDown({fromX, 300});
    ui->PointerMove({toX, 300});
    ui->PointerUp({toX, 300});
    Frames(1);
  }
  ScreenSwipePanel* Panel() { return Find("/C/Panel")->GetComponent<ScreenSwipePanel>(); }
  float StripX() { return Find("/C/Panel/Strip")->LocalPosition().x; }
};

TEST_F(ScreenSwipePanelTest, SwipesPageAndTheListenerLogsTheNotifications) {
  ASSERT_TRUE(LoadSceneText(PanelScene(BoundListener)));
  Frames(1);
  Swipe(900, 500);  // 400 of 1280 px to the left
  EXPECT_TRUE(Log::Contains("OnScreenDragBegin"));
  EXPECT_TRUE(Log::Contains("OnScreenChanged: 2"));
  // The whole list is compared, so a second notification for the same swipe would fail here.
  EXPECT_EQ(UiLog::Notes(), (std::vector<std::string>{"value 2.000000"}));
  Run(0.5);
  EXPECT_EQ(StripX(), -1280.0f);

  // Without this, the first swipe's "OnScreenChanged: 2" would still be in the log and break the
  // check that a short drag reports no change.
  Log::Clear();
  Swipe(900, 800);  // too short: springs back
  EXPECT_TRUE(Log::Contains("OnScreenDragBegin"));
  EXPECT_FALSE(Log::Contains("OnScreenChanged"));
  Run(0.5);
  EXPECT_EQ(StripX(), -1280.0f);

  Swipe(300, 1200);  // one screen back, however far
  Run(0.5);
  EXPECT_EQ(Panel()->CurrentScreen(), 1);
  EXPECT_EQ(StripX(), 0.0f);
  EXPECT_TRUE(Log::Contains("OnScreenChanged: 1"));
}

TEST_F(ScreenSwipePanelTest, ListenerWithoutPanelOrGoneLogsNothing) {
  ASSERT_TRUE(LoadSceneText(PanelScene(R"({"type": "TestEventListener"})")));
  Frames(1);
  Swipe(900, 500);
  EXPECT_FALSE(Log::Contains("OnScreenDragBegin"));
  EXPECT_FALSE(Log::Contains("OnScreenChanged"));

  ASSERT_TRUE(LoadSceneText(PanelScene(BoundListener)));
  Frames(1);
  engine->Destroy(Find("/Listener"));
  Frames(1);
  // Clears what was logged while the listener existed, so anything found later would come from
  // after its removal.
  Log::Clear();
  Swipe(900, 500);
  // Proves the swipe really turned the page, which gives the missing log lines their meaning.
  EXPECT_EQ(Panel()->CurrentScreen(), 2);
  EXPECT_FALSE(Log::Contains("OnScreen"));
}

TEST_F(ScreenSwipePanelTest, ScreensOutOfRangeAreClampedWithAWarning) {
  Log::SetEcho(false);
  ASSERT_TRUE(LoadSceneText(PanelScene(BoundListener, 7)));
  EXPECT_TRUE(Log::Contains("screen 7 is outside 1..3; using 3"));
  EXPECT_EQ(Panel()->CurrentScreen(), 3);
  Frames(1);
  // One frame is enough because the starting screen is placed without a slide: (3 - 1) * 1280 =
  // 2560 to the left.
  EXPECT_EQ(StripX(), -2560.0f);
  // The clamped target 1 differs from the current screen 3, so the change is still announced.
  Panel()->GoToScreen(-4);
  Log::SetEcho(true);
  EXPECT_TRUE(Log::Contains("screen -4 is outside 1..3; using 1"));
  EXPECT_TRUE(Log::Contains("OnScreenChanged: 1"));
  Run(0.5);
  EXPECT_EQ(StripX(), 0.0f);
}

}  // namespace
}  // namespace ml::test
