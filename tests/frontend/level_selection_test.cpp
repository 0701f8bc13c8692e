// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frontend/level_selection.h"
#include "platform/log/log.h"
#include "tests/frontend/frontend_fixture.h"

namespace ml {
namespace {

// Loads a small level-selection scene into the headless engine and checks which buttons open,
// where the strip sits and what a tap changes. The stored LevelUnlocked drives both the buttons
// and the strip, so a test puts it in the store before Open, which loads the scene and runs one
// frame. Taps go straight to OnLevelSelect; the tests then read the store, the play button and the
// button scales.
constexpr int ButtonCount = 20;

// A strip of 20 level buttons (each with its lock mark), the play button, and a
// scrollbar that is hidden at first.
std::string LevelScene() {
  // Names run from L1, so the number in a name is the level itself and ButtonPath needs no offset.
  // The comma goes before every entry but the first, which keeps the JSON list valid.
  std::string buttons;
  for (int i = 1; i <= ButtonCount; ++i) {
    if (i > 1) buttons += ",";
    buttons += R"({"name": "L)" + std::to_string(i) +
               R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}],
                  "children": [{"name": "Lock"}]})";
  }
  return R"([
    {"name": "Screen", "components": [{"type": "LevelSelection", "playBtn": "/Canvas/Play",
       "levelParent": "/Canvas/Strip/Content"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Play"},
      {"name": "Strip", "children": [
        {"name": "Content", "components": [{"type": "RectTransform"}, {"type": "SetScroll"}],
         "children": [)" +
         buttons + R"(]}]},
      {"name": "Bar", "active": false, "components": [{"type": "RectTransform"}, {"type": "Scrollbar"},
         {"type": "ScrollViewPosition"}]}]}
  ])";
}

class LevelSelectionTest : public test::FrontendFixture {
 protected:
  // A failed ASSERT leaves only this function; the calling test goes on after it.
  void Open() {
    ASSERT_TRUE(LoadSceneText(LevelScene(), "LevelSelect"));
    Frames(1);
  }
  LevelSelection* Screen() { return Get<LevelSelection>("/Screen"); }
  std::string ButtonPath(int level) { return "/Canvas/Strip/Content/L" + std::to_string(level); }
  // Each call also checks that the lock mark and the button agree: a lock shows exactly when the
  // button cannot be pressed. The level must be 1..ButtonCount, since the button is used without a
  // null check.
  bool IsOpen(int level) {
    auto* b = Get<Button>(ButtonPath(level));
    const bool lockShown = Shown(ButtonPath(level) + "/Lock");
    EXPECT_EQ(b->interactable, !lockShown) << "level " << level;
    return b->interactable;
  }
  float ScaleOf(int level) { return At(ButtonPath(level))->LocalScale().x; }
};

TEST_F(LevelSelectionTest, OpensTheReachedLevelsAndPlacesTheStrip) {
  struct Case {
    int32_t stored;
    int opened;
    float stripX;
  };
  // The strip has four resting places, and the cases sit on both sides of each step: 4 and 5, 8
  // and 9, 11 and 12. A stored 35 opens all 20 buttons and keeps the last place; -3 opens none and
  // keeps the first.
  const Case cases[] = {{0, 1, 1650}, {1, 1, 1650},  {4, 4, 1650},    {5, 5, 750},     {8, 8, 750},
                        {9, 9, -420}, {10, 10, -420}, {11, 11, -420}, {12, 12, -1250}, {20, 20, -1250},
                        {35, 20, -1250}, {-3, 0, 1650}};
  for (const Case& c : cases) {
    SCOPED_TRACE("LevelUnlocked " + std::to_string(c.stored));
    engine->store.SetInt(keys::LevelUnlocked, c.stored);
    Open();
    // Only 0, the value of a fresh store, is raised to 1 and written back. 35 and -3 stay in the
    // store as they are.
    EXPECT_EQ(Stored(keys::LevelUnlocked), c.stored == 0 ? 1 : c.stored);
    EXPECT_EQ(Screen()->unlocked, c.stored == 0 ? 1 : c.stored);
    EXPECT_EQ(Screen()->childs, ButtonCount);
    for (int level = 1; level <= ButtonCount; ++level) EXPECT_EQ(IsOpen(level), level <= c.opened) << level;
    EXPECT_FALSE(Shown("/Canvas/Play"));
    EXPECT_EQ(At("/Canvas/Strip/Content")->LocalPosition(), glm::vec3(c.stripX, 0.0f, 0.0f));
  }
}

// Scaling takes time: a chosen button grows to 1.1 within half a second, and the next choice
// shrinks it back while the new one grows.
TEST_F(LevelSelectionTest, TapHighlightsOneButtonAndStoresTheLevel) {
  engine->store.SetInt(keys::LevelUnlocked, 5);
  Open();
  Screen()->OnLevelSelect(2);
  EXPECT_TRUE(Shown("/Canvas/Play"));
  EXPECT_EQ(Stored(keys::SelectedSceneIndex), 2);
  Run(0.5);
  EXPECT_NEAR(ScaleOf(2), 1.1f, 1e-4f);
  for (int level : {1, 3, 20}) EXPECT_NEAR(ScaleOf(level), 1.0f, 1e-4f);

  Screen()->OnLevelSelect(3);
  // Halfway through, button 2 must be strictly between its two sizes; a jump straight to 1.0 would
  // fail here.
  Run(0.25);
  EXPECT_GT(ScaleOf(2), 1.0f);
  EXPECT_LT(ScaleOf(2), 1.1f);
  Run(0.25);
  EXPECT_NEAR(ScaleOf(2), 1.0f, 1e-4f);
  EXPECT_NEAR(ScaleOf(3), 1.1f, 1e-4f);
  EXPECT_EQ(Stored(keys::SelectedSceneIndex), 3);
  EXPECT_TRUE(Shown("/Canvas/Play"));
  // The choice only informs: the level played stays the one reached.
  EXPECT_EQ(Stored(keys::LevelUnlocked), 5);
}

TEST_F(LevelSelectionTest, LevelWithoutAButtonIsIgnored) {
  Open();
  // The messages are expected, so echo is off while they are logged. They are still kept, which is
  // how Log::Contains finds one below.
  Log::SetEcho(false);
  for (int level : {0, -4, ButtonCount + 1, 1000}) Screen()->OnLevelSelect(level);
  Log::SetEcho(true);
  Run(0.5);
  EXPECT_TRUE(Log::Contains("LevelSelection.OnLevelSelect: level 21 has no button (1..20); tap ignored"));
  EXPECT_EQ(Stored(keys::SelectedSceneIndex), 0);
  EXPECT_FALSE(Shown("/Canvas/Play"));
  // Compared exactly, without a tolerance: no button may have started to scale at all.
  for (int level = 1; level <= ButtonCount; ++level) EXPECT_EQ(ScaleOf(level), 1.0f);
}

// With no levelParent and no play button set, a tap must do nothing harmful, yet entering still
// stores level 1 as reached.
TEST_F(LevelSelectionTest, ScreenWithoutButtonsStaysInert) {
  ASSERT_TRUE(LoadSceneText(R"([{"name": "Screen", "components": [{"type": "LevelSelection"}]}])"));
  Frames(1);
  Log::SetEcho(false);
  Screen()->OnLevelSelect(1);
  Log::SetEcho(true);
  EXPECT_EQ(Screen()->childs, 0);
  EXPECT_EQ(Stored(keys::LevelUnlocked), 1);
}

// Time scale 0 and a muted, paused listener stand for a game left while paused; entering the
// screen must undo all three.
TEST_F(LevelSelectionTest, ScreenResetsTimeAndSound) {
  engine->SetTimeScale(0.0f);
  Listener().paused = true;
  Listener().volume = 0.0f;
  Open();
  EXPECT_EQ(engine->time.timeScale, 1.0f);
  EXPECT_FALSE(Listener().paused);
  EXPECT_EQ(Listener().volume, 1.0f);
}

TEST_F(LevelSelectionTest, ScrollbarGoesToItsEndOneFrameAfterEachShow) {
  Open();
  auto* bar = Get<Scrollbar>("/Canvas/Bar");
  for (int show = 0; show < 2; ++show) {
    SCOPED_TRACE(show);
    // Back to 0 in each round, or the 1 left by the first show would let the second pass without
    // any move.
    bar->SetValue(0.0f);
    At("/Canvas/Bar")->SetActive(true);
    // Showing the bar does not move it at once; the jump to 1 comes with the next frame.
    EXPECT_EQ(bar->Value(), 0.0f);
    Frames(1);
    EXPECT_EQ(bar->Value(), 1.0f);
    At("/Canvas/Bar")->SetActive(false);
  }
}

// The strip reads the store again whenever its parent is switched back on, so going from 2 to 9
// moves it to -420 with no frame run in between.
TEST_F(LevelSelectionTest, StripFollowsTheStoredLevelOnEachActivation) {
  engine->store.SetInt(keys::LevelUnlocked, 2);
  Open();
  engine->store.SetInt(keys::LevelUnlocked, 9);
  At("/Canvas/Strip")->SetActive(false);
  At("/Canvas/Strip")->SetActive(true);
  EXPECT_EQ(At("/Canvas/Strip/Content")->LocalPosition().x, -420.0f);
  // The buttons were read once; they show the change only on the next entry.
  EXPECT_FALSE(IsOpen(3));
}

}  // namespace
}  // namespace ml
