// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_widgets.h"
#include "tests/platform/ui/ui_test_scene.h"

namespace ml::test {
namespace {

// The "High" canvas comes first in the file but draws above "Low"; "Hidden" has the
// highest sortOrder but is not drawn.
std::string RoutingScene() {
  return "[" +
         Join({LogObj(), CanvasObj("High", 2, true, {Button("Top", 1000, 0, 200, 200)}),
               CanvasObj("Low", 0, true,
                         {Button("Under", 0, 0, 200, 200), Button("LowBtn", 1000, 0, 200, 200),
                          Button("Sib1", 300, 0, 200, 200), Button("Sib2", 400, 0, 200, 200),
                          Button("Behind", 700, 0, 200, 200), Button("Off", 700, 0, 200, 200, false),
                          Button("Parent", 0, 300, 300, 200, true,
                                 {Obj("Icon", {Rect(100, 50, 100, 100), R"({"type": "Image"})"})}),
                          Button("A", 0, 550, 100, 100), Button("B", 200, 550, 100, 100),
                          Obj("Label", {Rect(1000, 550, 200, 100), R"({"type": "Text", "text": "x"})"})}),
               CanvasObj("Hidden", 5, false, {Button("Cover", 0, 0, 200, 200)})}) +
         "]";
}

class PointerRoutingTest : public UiFixture {};

TEST_F(PointerRoutingTest, ClicksReachTheTopmostDrawnInteractableControl) {
  ASSERT_TRUE(LoadSceneText(RoutingScene()));
  struct Case {
    const char* name;
    glm::vec2 press, release;
    std::vector<std::string> clicked;
  };
  const Case cases[] = {
      {"a hidden canvas lets the one under it take the click", {100, 100}, {100, 100}, {"Under"}},
      {"a later sibling is on top of an earlier one", {450, 100}, {450, 100}, {"Sib2"}},
      {"the earlier sibling where it is alone", {350, 100}, {350, 100}, {"Sib1"}},
      {"a non-interactable button swallows the press", {750, 100}, {750, 100}, {}},
      {"a higher sortOrder is on top though earlier in the scene", {1100, 100}, {1100, 100}, {"Top"}},
      {"a child image of a button clicks the button", {150, 400}, {150, 400}, {"Parent"}},
      {"press on A, release on B clicks nothing", {50, 600}, {250, 600}, {}},
      {"press on A, release on empty space clicks nothing", {50, 600}, {50, 700}, {}},
      {"a release that wanders off and back over A clicks A", {50, 600}, {50, 600}, {"A"}},
      {"a label is not a hit target", {1100, 600}, {1100, 600}, {}},
  };
  for (const Case& c : cases) {
    UiLog::Notes().clear();
    ui->PointerDown(c.press);
    ui->PointerMove({640, 360});  // wander off everything while held
    ui->PointerMove(c.release);
    ui->PointerUp(c.release);
    Frames(1);
    EXPECT_EQ(UiLog::Notes(), c.clicked) << c.name;
  }

  // Showing the hidden canvas makes it take the clicks on top.
  Find("/Hidden")->GetComponent<Canvas>()->Show();
  UiLog::Notes().clear();
  Tap({100, 100}, {100, 100});
  EXPECT_EQ(UiLog::Notes(), std::vector<std::string>{"Cover"});
}

TEST_F(PointerRoutingTest, ButtonTintAndScriptedClicks) {
  ASSERT_TRUE(LoadSceneText(RoutingScene()));
  auto* under = Find("/Low/Under")->GetComponent<ml::Button>();
  ui->PointerDown({100, 100});
  Frames(1);
  EXPECT_EQ(under->TintColor(), under->pressedColor);
  ui->PointerUp({100, 100});
  Frames(1);
  EXPECT_EQ(under->TintColor(), under->normalColor);
  EXPECT_EQ(Find("/Low/Off")->GetComponent<ml::Button>()->TintColor(), under->disabledColor);

  // Click reports whether the control would receive the press at all.
  UiLog::Notes().clear();
  EXPECT_TRUE(ui->Click(*Find("/Low/Under")));
  EXPECT_TRUE(ui->Click(*Find("/Low/Parent/Icon")));
  EXPECT_FALSE(ui->Click(*Find("/Low/Off")));     // not interactable
  EXPECT_FALSE(ui->Click(*Find("/Low/LowBtn")));  // covered by a higher canvas
  EXPECT_FALSE(ui->Click(*Find("/Low/Behind")));  // covered by a later sibling
  EXPECT_FALSE(ui->Click(*Find("/Hidden/Cover")));
  EXPECT_TRUE(UiLog::Notes().empty()) << "clicks are queued for the next frame";
  Frames(1);
  EXPECT_EQ(UiLog::Notes(), (std::vector<std::string>{"Under", "Parent"}));

  // A button hidden between press and release does not click.
  UiLog::Notes().clear();
  ui->PointerDown({50, 600});
  Frames(1);
  Find("/Low")->GetComponent<Canvas>()->Hide();
  ui->PointerUp({50, 600});
  Frames(1);
  EXPECT_TRUE(UiLog::Notes().empty());
}

// Records drag events with both positions.
class DragProbe : public Behaviour, public DragHandler {
 public:
  std::vector<std::string> events;
  static std::string At(const glm::vec2& p) {
    return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ")";
  }
  void Record(const char* what, const PointerData& d) {
    events.push_back(std::string(what) + " press" + At(d.pressPosition) + " at" + At(d.position));
  }
  void OnBeginDrag(const PointerData& d) override { Record("begin", d); }
  void OnDrag(const PointerData& d) override { Record("drag", d); }
  void OnEndDrag(const PointerData& d) override { Record("end", d); }
  static void Reflect(TypeBuilder<DragProbe>&) {}
};

TEST_F(PointerRoutingTest, DragEventsCarryPressAndPointerPositions) {
  TypeRegistry::Get().Add<DragProbe, Behaviour>("DragProbe");
  // The strip itself has no image: a hit on its page bubbles up to it.
  ASSERT_TRUE(LoadSceneText(
      "[" +
      CanvasObj("C", 0, true,
                {Obj("Strip", {Rect(0, 0, 600, 300), R"({"type": "DragProbe"})"},
                     {Obj("Page", {Rect(0, 0, 600, 300), R"({"type": "Image"})"})})}) +
      "]"));
  auto* probe = Find("/C/Strip")->GetComponent<DragProbe>();
  ui->PointerDown({100, 100});
  ui->PointerMove({105, 100});  // inside the threshold: no drag yet
  Frames(1);
  EXPECT_TRUE(probe->events.empty());
  ui->PointerMove({130, 100});
  ui->PointerMove({900, 500});  // off the strip: the drag stays with it
  ui->PointerUp({910, 505});
  Frames(1);
  EXPECT_EQ(probe->events, (std::vector<std::string>{"begin press(100,100) at(130,100)",
                                                     "drag press(100,100) at(130,100)",
                                                     "drag press(100,100) at(900,500)",
                                                     "end press(100,100) at(910,505)"}));

  // A deactivated strip gets nothing more.
  probe->events.clear();
  ui->PointerDown({100, 100});
  ui->PointerMove({200, 100});
  Frames(1);
  Find("/C/Strip")->SetActive(false);
  ui->PointerMove({300, 100});
  ui->PointerUp({300, 100});
  Frames(1);
  EXPECT_EQ(probe->events.size(), 2u);
}

TEST_F(PointerRoutingTest, ScrollViewDragsItsContentAndTakesThePressOver) {
  // A 400-wide viewport over 800-wide content that holds two buttons, with a
  // scrollbar; "Far" starts outside the viewport, drawn over "Outside".
  ASSERT_TRUE(LoadSceneText(
      "[" +
      Join({LogObj(),
            CanvasObj("C", 0, true,
                      {Button("Outside", 500, 100, 100, 100),
                       Obj("View",
                           {Rect(100, 100, 400, 200), R"({"type": "Image"})",
                            R"({"type": "ScrollRect", "content": "Content", "horizontalScrollbar": "/C/Bar"})"},
                           {Obj("Content", {Rect(0, 0, 800, 200)},
                                {Button("Item", 0, 0, 100, 100), Button("Far", 450, 0, 100, 100)})}),
                       Obj("Bar", {Rect(100, 320, 400, 20), R"({"type": "Image"})", R"({"type": "Scrollbar"})"})})}) +
      "]"));
  // Content outside the viewport is not hit.
  Tap({575, 150}, {575, 150});
  EXPECT_EQ(UiLog::Notes(), std::vector<std::string>{"Outside"});
  UiLog::Notes().clear();

  auto* content = Find("/C/View/Content")->GetComponent<RectTransform>();
  auto* view = Find("/C/View")->GetComponent<ScrollRect>();
  auto* bar = Find("/C/Bar")->GetComponent<Scrollbar>();

  // Dragged far past the end, the content stops with its end at the viewport's.
  ui->PointerDown({450, 150});
  ui->PointerMove({440, 150});  // the drag begins here
  ui->PointerMove({-2000, 150});
  ui->PointerUp({-2000, 150});
  Frames(1);
  EXPECT_FLOAT_EQ(content->screenRect.x, 500 - 800);
  EXPECT_FLOAT_EQ(view->NormalizedPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(bar->Value(), 1.0f);

  // A drag that starts on a button inside takes its press over: released over the
  // button, it does not click.
  ui->PointerDown({200, 150});
  ui->PointerMove({210, 150});
  ui->PointerMove({240, 150});
  ui->PointerUp({240, 150});
  Frames(1);
  EXPECT_TRUE(UiLog::Notes().empty());
  EXPECT_FLOAT_EQ(content->screenRect.x, -300 + 30);
  EXPECT_FLOAT_EQ(bar->Value(), 370.0f / 400.0f);

  // Scrolled into view, "Far" takes clicks.
  Tap({240, 150}, {240, 150});
  EXPECT_EQ(UiLog::Notes(), std::vector<std::string>{"Far"});

  // Setting the scrollbar from code moves the content back.
  bar->SetValue(0.0f);
  EXPECT_FLOAT_EQ(content->screenRect.x, 100);
  EXPECT_FLOAT_EQ(view->NormalizedPosition().x, 0.0f);
}

}  // namespace
}  // namespace ml::test
