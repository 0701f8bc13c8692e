// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"
#include "tests/support/engine_fixture.h"
#include "ui/page_swiper.h"

namespace ml::test {
namespace {

const glm::vec4 Black = PageSwiper::Black;
const glm::vec4 White = PageSwiper::White;

// A page strip at x = 0 with three dots; OnswipeEvent switches "Flag" off.
std::string SwiperScene(bool stopAutomation) {
  return R"([
    {"name": "Strip", "components": [{"type": "PageSwiper", "totalPages": 3,
      "stopAutomation": )" + std::string(stopAutomation ? "true" : "false") + R"(,
      "swipeDot_1": "/Dot1", "swipeDot_2": "/Dot2", "swipeDot_3": "/Dot3",
      "OnswipeEvent": [{"target": "/Flag", "op": "SetActive", "arg": false}]}]},
    {"name": "Dot1", "components": [{"type": "Image", "color": [1, 0, 0, 1]}]},
    {"name": "Dot2", "components": [{"type": "Image", "color": [1, 0, 0, 1]}]},
    {"name": "Dot3", "components": [{"type": "Image", "color": [1, 0, 0, 1]}]},
    {"name": "Flag"}
  ])";
}

class PageSwiperTest : public EngineFixture {
 protected:
  void Load(bool stopAutomation) {
    engine->screenWidth = 1000;
    ASSERT_TRUE(LoadSceneText(SwiperScene(stopAutomation)));
    Frames(1);
    swiper = engine->FindByName("Strip")->GetComponent<PageSwiper>();
  }
  // A drag of `dx` pixels (negative: to the left), released.
  void Swipe(float dx, bool release = true) {
    PointerData p;
    p.pressPosition = {500.0f, 300.0f};
    p.position = {500.0f + dx, 300.0f};
    swiper->OnDrag(p);
    if (release) swiper->OnEndDrag(p);
  }
  float X() const { return swiper->Owner().Position().x; }
  glm::vec4 Dot(int n) const { return engine->FindByName("Dot" + std::to_string(n))->GetComponent<Image>()->color; }
  // The page whose dot is black, 0 when none or several are.
  int BlackDot() const {
    int found = 0;
    for (int n = 1; n <= 3; ++n)
      if (Dot(n) == Black) found = found ? -1 : n;
    return found < 0 ? 0 : found;
  }
  PageSwiper* swiper = nullptr;
};

TEST_F(PageSwiperTest, ReleaseTurnsOnePageFromTheThresholdOn) {
  struct Case {
    const char* name;
    int startPage;
    float dx;
    int page;
    float x;
  };
  const Case cases[] = {
      {"199 px left slides back", 1, -199, 1, 0},
      {"200 px left turns to page 2", 1, -200, 2, -1000},
      {"a drag of several widths turns one page", 1, -2600, 2, -1000},
      {"a long drag right on page 1 slides back", 1, 700, 1, 0},
      {"200 px left on the last page slides back", 3, -200, 3, -2000},
      {"200 px right on page 2 turns back", 2, 200, 1, 0},
      {"199 px right on page 2 slides back", 2, 199, 2, -1000},
  };
  for (const Case& c : cases) {
    Load(true);
    for (int p = 1; p < c.startPage; ++p) {
      Swipe(-500);
      Run(1.1);
    }
    ASSERT_EQ(swiper->CurrentPage(), c.startPage) << c.name;
    const float rest = X();
    Swipe(c.dx, false);
    EXPECT_EQ(X(), rest + c.dx) << c.name << ": the strip follows the finger";
    Swipe(c.dx);
    EXPECT_EQ(swiper->CurrentPage(), c.page) << c.name;
    Run(1.1);
    EXPECT_EQ(X(), c.x) << c.name;
    EXPECT_EQ(swiper->panelLocation.x, c.x) << c.name;
    EXPECT_EQ(BlackDot(), 1) << c.name << ": dragging leaves the dots";
  }
}

TEST_F(PageSwiperTest, SlideArrivesAfterEasingAndWritesUntilTwiceThat) {
  Load(true);
  Swipe(-300);  // from -300 to -1000, the release's frame counting as the first step
  Frames(28);
  EXPECT_GT(X(), -1000.0f);
  EXPECT_LT(X(), -300.0f);
  Frames(1);
  EXPECT_EQ(X(), -1000.0f) << "arrived once 0.5 s of game time have passed";
  Frames(30);
  swiper->Owner().SetPosition({5, 0, 0});
  Frames(1);
  EXPECT_EQ(X(), -1000.0f) << "still writing the end position at 1 s";
  swiper->Owner().SetPosition({5, 0, 0});
  Frames(1);
  EXPECT_EQ(X(), 5.0f) << "ended after 1 s";
  EXPECT_EQ(engine->RoutineCount(), 0u);
}

TEST_F(PageSwiperTest, AutomaticAdvanceCyclesThroughThreePages) {
  Load(false);
  EXPECT_EQ(BlackDot(), 1);
  std::vector<int> dots{1};
  std::vector<double> dotTimes{0.0};
  std::vector<float> arrivals{0.0f};
  double flagOff = -1.0;
  for (int frame = 0; frame < 60 * 9; ++frame) {
    Frames(1);
    const double t = engine->time.gameTime;
    if (const int d = BlackDot(); d != 0 && d != dots.back()) {
      dots.push_back(d);
      dotTimes.push_back(t);
    }
    for (float rest : {0.0f, -1000.0f, -2000.0f})
      if (X() == rest && rest != arrivals.back()) {
        arrivals.push_back(rest);
        // The dot of a page turns black as the strip sets out for it, not after.
        EXPECT_EQ(dots.back(), static_cast<int>(-rest / 1000.0f) + 1) << "at " << t << " s";
        EXPECT_LT(t - dotTimes.back(), 0.6) << "arrived 0.5 s after its dot turned black";
      }
    if (flagOff < 0 && !engine->FindByName("Flag", true)->ActiveSelf()) flagOff = t;
  }
  EXPECT_EQ(dots, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
  EXPECT_EQ(arrivals, (std::vector<float>{0, -1000, -2000, 0, -1000, -2000, 0}));
  // The first step is due 2 s after the first frame and its slide (from page 1 to
  // page 1) lasts 1 s; then about one step a second.
  EXPECT_NEAR(dotTimes[1], 3.05, 0.02);
  EXPECT_NEAR(dotTimes[2] - dotTimes[1], 1.03, 0.02);
  // The first dot display holds page 2's dots for 1.5 s, then runs OnswipeEvent.
  EXPECT_NEAR(flagOff - dotTimes[1], 1.5, 0.05);

  // Frozen time stops everything.
  engine->SetTimeScale(0.0f);
  const float x = X();
  const int dot = BlackDot();
  const int page = swiper->CurrentPage();
  Run(3.0);
  EXPECT_EQ(X(), x);
  EXPECT_EQ(BlackDot(), dot);
  EXPECT_EQ(swiper->CurrentPage(), page);
}

// A finger on the strip takes it over from a running automatic slide and holds
// the advance; after the release the advance carries on from where it was.
TEST_F(PageSwiperTest, DragTakesOverFromARunningSlideAndAutomationResumesAfterRelease) {
  Load(false);
  Run(3.2);  // the strip is sliding from page 1 to page 2
  ASSERT_LT(X(), 0.0f);
  ASSERT_GT(X(), -1000.0f);
  const int page = swiper->CurrentPage();
  PointerData p;
  p.pressPosition = {500.0f, 300.0f};
  p.position = {560.0f, 300.0f};
  swiper->OnBeginDrag(p);
  swiper->OnDrag(p);
  const float held = X();
  for (int frame = 0; frame < 3 * 60; ++frame) {
    Frames(1);
    ASSERT_EQ(X(), held) << "frame " << frame << " of the hold: the finger holds the strip";
  }
  EXPECT_EQ(swiper->CurrentPage(), page) << "no automatic step while held";

  swiper->OnEndDrag(p);  // a short drag: back to the rest position
  const float rest = swiper->panelLocation.x;
  Run(0.6);
  EXPECT_EQ(X(), rest);
  std::vector<float> visited;
  for (int frame = 0; frame < 4 * 60; ++frame) {
    Frames(1);
    for (float stop : {0.0f, -1000.0f, -2000.0f})
      if (X() == stop && (visited.empty() || visited.back() != stop)) visited.push_back(stop);
  }
  EXPECT_GE(visited.size(), 2u) << "the automatic advance resumed";
}

TEST_F(PageSwiperTest, StoppedAutomationStaysOnPageOne) {
  Load(true);
  Run(6.0);
  EXPECT_EQ(X(), 0.0f);
  EXPECT_EQ(swiper->CurrentPage(), 1);
  EXPECT_EQ(BlackDot(), 1);
  EXPECT_TRUE(swiper->myBool) << "the due step waits for automation to be switched on";
}

TEST_F(PageSwiperTest, OnSwipeEvent1ShowsTheCurrentPagesDots) {
  Load(true);
  Swipe(-500);
  ASSERT_EQ(swiper->CurrentPage(), 2);
  swiper->OnSwipeEvent1();
  EXPECT_EQ(Dot(1), White);
  EXPECT_EQ(Dot(2), Black);
  EXPECT_EQ(Dot(3), White);
}

TEST_F(PageSwiperTest, ZeroScreenWidthIgnoresTheRelease) {
  Load(true);
  engine->screenWidth = 0;
  Log::SetEcho(false);
  Swipe(-300);
  Log::SetEcho(true);
  EXPECT_TRUE(Log::Contains("the screen width is 0, the release is ignored"));
  EXPECT_EQ(swiper->CurrentPage(), 1);
  EXPECT_EQ(engine->RoutineCount(), 0u);
  swiper->Transition();  // no division here: it still steps, by zero widths
  EXPECT_EQ(swiper->CurrentPage(), 2);
}

TEST_F(PageSwiperTest, TheUiDeliversDragsToTheStrip) {
  engine->screenWidth = 1280;
  engine->screenHeight = 720;
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "C", "components": [{"type": "Canvas", "referenceSize": [1280, 720]}], "children": [
      {"name": "Strip", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        {"type": "Image"}, {"type": "PageSwiper", "totalPages": 3, "stopAutomation": true}]}]}
  ])"));
  Frames(1);
  auto* strip = engine->FindByPath("/C/Strip")->GetComponent<PageSwiper>();
  const float rest = strip->Owner().Position().x;
  auto* ui = engine->Service<UiSystem>();
  ui->PointerDown({600, 300});
  ui->PointerMove({300, 300});
  Frames(1);
  EXPECT_EQ(strip->Owner().Position().x, rest - 300.0f);
  ui->PointerUp({300, 300});
  Frames(1);
  EXPECT_EQ(strip->CurrentPage(), 2) << "300 of 1280 px is past the threshold";
  Run(1.1);
  EXPECT_EQ(strip->Owner().Position().x, rest - 1280.0f);
}

}  // namespace
}  // namespace ml::test
