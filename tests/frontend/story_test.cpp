// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/story_mode.h"
#include "tests/frontend/frontend_fixture.h"

namespace ml {
namespace {

// One story panel: two boxes with their labels and a hidden next button; its
// start list plays the story at once.
std::string Panel(const std::string& name, int seq, const std::string& extra = "") {
  // References are absolute paths built from this prefix, so a panel has to sit at the scene's
  // root under a unique name: Panel("Zero", 1) points at "/Zero/BoxA/Text". The extra text is
  // spliced in right after the nextBtn value, so it must bring its own leading comma.
  const std::string p = "/" + name;
  return R"({"name": ")" + name + R"(", "active": false, "components": [{"type": "StoryMode", "storySeq": )" +
         std::to_string(seq) + R"(, "dialogBoxA": ")" + p + R"(/BoxA", "dialogBoxB": ")" + p +
         R"(/BoxB", "dialogTxtA": ")" + p + R"(/BoxA/Text", "dialogTxtB": ")" + p + R"(/BoxB/Text", "nextBtn": ")" +
         p + R"(/Next")" + extra + R"(, "onStartEvnt": [{"target": ")" + p +
         R"(", "component": "StoryMode", "op": "StartStory"}]}],
     "children": [{"name": "BoxA", "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
                  {"name": "BoxB", "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
                  {"name": "Next", "active": false}]})";
}

// All six panels start inactive, so one that shows was switched on by the StoryScreen object. The
// second argument of Panel is a sequence number, not a level: the panel for level 6 plays sequence
// 3, the one for level 16 plays sequence 5.
std::string StoryScene() {
  return R"([
    {"name": "Story", "components": [{"type": "StoryScreen", "loadingScreen": "/Loading", "levelZero": "/Zero",
       "levelOne": "/One", "levelSix": "/Six", "levelEleven": "/Eleven", "levelSixteen": "/Sixteen"}]},
    {"name": "Loading", "active": false},
    )" + Panel("Zero", 1) + ",\n" + Panel("One", 2) + ",\n" + Panel("Six", 3) + ",\n" + Panel("Eleven", 4) + ",\n" +
         Panel("Sixteen", 5) + "\n]";
}

// These names must match the root objects of StoryScene. A panel missing here would not be checked
// for staying hidden.
const char* const Panels[] = {"Loading", "Zero", "One", "Six", "Eleven", "Sixteen"};

// One expected line of a story. A box other than 'A' counts as B, and the hold is in seconds of
// real time.
struct Line {
  char box;
  const char* text;
  double hold;
};

class StoryTest : public test::FrontendFixture {
 protected:
  // Plays a started story on `panel` to its end, checking each line in the middle
  // of its hold (on real time, with the game frozen) and the end at `total`.
  void ExpectStory(const std::string& panel, const std::vector<Line>& lines, double total, double start) {
    const std::string p = "/" + panel;
    // Start time of the current line. With start 0 and two holds of 3 the lines are checked at 1.5
    // and 4.5, and the end at 5.95, 6.05 and 16.
    double at = start;
    for (const Line& line : lines) {
      SCOPED_TRACE(line.text);
      RunUntilReal(at + line.hold / 2);
      const bool a = line.box == 'A';
      EXPECT_EQ(Shown(p + "/BoxA"), a);
      EXPECT_EQ(Shown(p + "/BoxB"), !a);
      EXPECT_EQ(TextOf(p + (a ? "/BoxA/Text" : "/BoxB/Text")), line.text);
      EXPECT_FALSE(Shown(p + "/Next"));
      at += line.hold;
    }
    // Checks the test's own table: the holds must add up to the stated total, or the end would be
    // looked for at the wrong time.
    EXPECT_DOUBLE_EQ(at - start, total);
    // The next button must be hidden 0.05 s before the total and shown 0.05 s after it, which pins
    // the end of the story to a window of 0.1 s.
    RunUntilReal(start + total - 0.05);
    EXPECT_FALSE(Shown(p + "/Next"));
    RunUntilReal(start + total + 0.05);
    EXPECT_TRUE(Shown(p + "/Next"));
    EXPECT_FALSE(Shown(p + "/BoxA"));
    EXPECT_FALSE(Shown(p + "/BoxB"));
    RunUntilReal(start + total + 10);
    EXPECT_TRUE(Shown(p + "/Next")) << "the next button stays";
  }
};

// Only the exact levels 0, 1, 6, 11 and 16 have a story. The neighbours on both sides, such as 5
// and 7, and the negative level must fall back to the loading panel.
TEST_F(StoryTest, ScreenActivatesOnePanelByStoredLevel) {
  struct Case {
    int32_t level;
    const char* panel;
  };
  const Case cases[] = {{0, "Zero"},    {1, "One"},        {2, "Loading"},  {5, "Loading"},  {6, "Six"},
                        {7, "Loading"}, {10, "Loading"},   {11, "Eleven"},  {12, "Loading"}, {15, "Loading"},
                        {16, "Sixteen"}, {17, "Loading"},  {20, "Loading"}, {-1, "Loading"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("LevelUnlocked " + std::to_string(c.level));
    // The level has to be stored before the load: the panels are checked straight afterwards, with
    // no frame run in between.
    engine->store.SetInt(keys::LevelUnlocked, c.level);
    ASSERT_TRUE(LoadSceneText(StoryScene(), "LoadingScn"));
    // Comparing for equality tests both directions: the expected panel is on and the other five
    // are off.
    for (const char* panel : Panels) EXPECT_EQ(Shown(std::string("/") + panel), std::string(panel) == c.panel) << panel;
  }
}

TEST_F(StoryTest, EachSequenceTellsItsLinesInRealTime) {
  struct Case {
    int32_t level;
    const char* panel;
    double total;
    std::vector<Line> lines;
  };
  // Texts are compared exactly, so their spelling and trailing spaces count. The last line of the
  // three later stories holds for 6 s instead of 3, which gives "Six" 5 * 3 + 6 = 21. "Sixteen"
  // has two A lines in a row: the box stays and only its text changes.
  const std::vector<Case> cases = {
      {0, "Zero", 6,
       {{'A', "Hello Sir! I am here to be a candidate for train driver job.", 3},
        {'B', "Officer! Before that job, you have to pass trial. ", 3}}},
      {1, "One", 12,
       {{'B', "Hi Zived! I am happy to inform you that you have succesfully passed your trial.", 3},
        {'A', "That is great", 3},
        {'B', "You qualified for train driver job. You can start from tomorrow. We hope for good. Wish you good luck. ",
         3},
        {'A', "Thank you so much! I will do my best. Trains are my lifelines", 3}}},
      {6, "Six", 21,
       {{'B', "Railway Officer! Hey! You are doing very well.", 3},
        {'A', "Thank you sir! That was my dream job.", 3},
        {'B', "Govt recently completed Urban train project in city area. That project include super fast train.", 3},
        {'A', "Great Sir!", 3},
        {'B', "You are now promoted as Urban train driver, Wish you good luck", 3},
        {'A', "I will do my best for that job", 6}}},
      {11, "Eleven", 12,
       {{'B', "Railway Officer! Hey! You are doing very good, Now its time for a more challenging job.", 3},
        {'A', "I am ready for any challenge", 3},
        {'B', "You are now promoted as Mountain Train driver", 6}}},
      {16, "Sixteen", 12,
       {{'B', "Hey Divi,Govt recetly complete a new track in desert", 3},
        {'A', "Great sir! I am ready to drive", 3},
        {'A', "Great! You are now promoted to desert driving", 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    // Frozen before the load, so a hold counted in game time would never end and the second line
    // would fail. The check after the story makes sure that playing it did not unfreeze the game.
    engine->SetTimeScale(0.0f);
    engine->store.SetInt(keys::LevelUnlocked, c.level);
    ASSERT_TRUE(LoadSceneText(StoryScene(), "LoadingScn"));
    // The cases share one engine whose real time keeps running, so each story is timed from its
    // own load and not from zero.
    ExpectStory(c.panel, c.lines, c.total, engine->time.realTime);
    EXPECT_EQ(engine->time.timeScale, 0.0f);
  }
}

// Activating the panel runs StartStory through its start list, but sequence 0 selects no story.
// Thirty seconds is far longer than the 6 s this one takes, so a late start would show too.
TEST_F(StoryTest, MarsSequenceIsPlayedOnlyWhenStartedByHand) {
  ASSERT_TRUE(LoadSceneText("[" + Panel("Mars", 0) + "]", "LoadingScn"));
  At("/Mars")->SetActive(true);
  RunUntilReal(engine->time.realTime + 30);
  EXPECT_FALSE(Shown("/Mars/BoxA"));
  EXPECT_FALSE(Shown("/Mars/BoxB"));
  EXPECT_FALSE(Shown("/Mars/Next"));

  auto* story = Get<StoryMode>("/Mars");
  // Starts the routine directly, past the choice by storySeq. The first line is timed from this
  // moment.
  story->StartRoutine(story->OnMarsScn());
  ExpectStory("Mars",
              {{'B', "Divi, Atlast this route leads us to the Mars", 3},
               {'A', "Boss, This track become more dangerous as we proceed ", 3}},
              6, engine->time.realTime);
}

// 0 and 6 lie just outside the sequences 1 to 5 that StartStory plays.
TEST_F(StoryTest, UnlistedSequenceLeavesThePanelEmpty) {
  ASSERT_TRUE(LoadSceneText("[" + Panel("P0", 0) + ", " + Panel("P6", 6) + "]", "LoadingScn"));
  At("/P0")->SetActive(true);
  At("/P6")->SetActive(true);
  RunUntilReal(30);
  for (const char* p : {"/P0", "/P6"}) {
    EXPECT_FALSE(Shown(std::string(p) + "/BoxA"));
    EXPECT_FALSE(Shown(std::string(p) + "/BoxB"));
    EXPECT_FALSE(Shown(std::string(p) + "/Next"));
  }
}

// Only the 3 s holds follow delayTime. The closing hold keeps its 6 s, so sequence 4 takes 1.5 +
// 1.5 + 6 = 9 s instead of 12.
TEST_F(StoryTest, DelayTimeSetsTheOrdinaryHolds) {
  ASSERT_TRUE(LoadSceneText("[" + Panel("P", 4, R"(, "delayTime": 1.5)") + "]", "LoadingScn"));
  At("/P")->SetActive(true);
  ExpectStory("P",
              {{'B', "Railway Officer! Hey! You are doing very good, Now its time for a more challenging job.", 1.5},
               {'A', "I am ready for any challenge", 1.5},
               {'B', "You are now promoted as Mountain Train driver", 6}},
              9, engine->time.realTime);
}

TEST_F(StoryTest, LeavingThePanelEndsTheStoryAndComingBackStartsAgain) {
  engine->store.SetInt(keys::LevelUnlocked, 1);
  ASSERT_TRUE(LoadSceneText(StoryScene(), "LoadingScn"));
  // Halfway through the second line, which runs from 3 to 6 s, so both boxes have been given a
  // text by now.
  RunUntilReal(4.5);
  EXPECT_EQ(TextOf("/One/BoxA/Text"), "That is great");
  At("/One")->SetActive(false);
  // Well past the 12 s the story would have needed. A routine that outlived the panel would have
  // finished by now.
  RunUntilReal(20);
  At("/One")->SetActive(true);
  // Checked without running a frame: activation itself has to run the start list and put up the
  // first line.
  EXPECT_TRUE(Shown("/One/BoxB"));
  EXPECT_FALSE(Shown("/One/BoxA"));
  EXPECT_EQ(TextOf("/One/BoxB/Text"), "Hi Zived! I am happy to inform you that you have succesfully passed your trial.");
  // Box A's old text stays until it gets its next line.
  EXPECT_EQ(TextOf("/One/BoxA/Text"), "That is great");
  // The full 12 s are counted again from the return at 20, with 0.1 s to spare. A story resumed at
  // its second line would not be told apart here, but the first line's text above rules that out.
  RunUntilReal(20 + 12.1);
  EXPECT_TRUE(Shown("/One/Next"));
}

TEST_F(StoryTest, UnsetLabelEndsTheStoryAtItsStep) {
  // Box B has no label: the first line (box A) shows, the second ends the story.
  ASSERT_TRUE(LoadSceneText(R"([{"name": "P", "active": false, "components": [{"type": "StoryMode", "storySeq": 1,
      "dialogBoxA": "/P/BoxA", "dialogBoxB": "/P/BoxB", "dialogTxtA": "/P/BoxA/Text", "nextBtn": "/P/Next",
      "onStartEvnt": [{"target": "/P", "component": "StoryMode", "op": "StartStory"}]}],
    "children": [{"name": "BoxA", "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
                 {"name": "BoxB"}, {"name": "Next", "active": false}]}])", "LoadingScn"));
  At("/P")->SetActive(true);
  EXPECT_TRUE(Shown("/P/BoxA"));
  // Sequence 1 would be over after 6 s. Box A still showing means the step with the unset label
  // ends before it switches the boxes, and the next button is never reached.
  RunUntilReal(20);
  EXPECT_TRUE(Shown("/P/BoxA"));
  EXPECT_FALSE(Shown("/P/Next"));
  // The story's routine must be gone, not left waiting.
  EXPECT_EQ(engine->RoutineCount(), 0u);
}

}  // namespace
}  // namespace ml
