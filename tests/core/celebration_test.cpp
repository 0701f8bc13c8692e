// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <string>

#include <gtest/gtest.h>

#include "core/cash_count_up.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "tests/core/core_scene.h"
#include "util/play_on_show.h"

namespace ml {
namespace {

AudioClip jingleClip;  // 2 s of silence at 100 Hz

// The level-complete screen's celebration as the gameplay scene wires it: the
// count-up on the screen's cash label and a jingle that plays when it is drawn.
class CelebrationTest : public test::CoreFixture {
 protected:
  void Finish(int32_t runCash) {
    StartRun(2);
    SceneObject* screen = engine->FindByPath("/Complete");
    count = screen->AddComponent<CashCountUp>();
    count->screen = screen->GetComponent<Canvas>();
    count->label = engine->FindByPath("/Complete/Cash")->GetComponent<Text>();
    jingleClip.sampleRate = 100;
    jingleClip.samples.assign(200, 0.0f);
    jingleClip.length = 2.0f;
    jingle = screen->AddComponent<AudioSource>();
    jingle->clip = &jingleClip;
    jingle->ignoreListenerPause = true;
    auto* play = screen->AddComponent<PlayOnShow>();
    play->screen = count->screen;
    play->sound = jingle;
    LootManager::instance->totalMoney = runCash;
    Game()->OnLevelComplete();
  }
  // Steps until the run flow draws the screen (3 s of real time after the finish).
  void UntilShown() {
    for (int i = 0; i < 400 && !CanvasOf("/Complete")->drawing; ++i) Frames(1);
    ASSERT_TRUE(CanvasOf("/Complete")->drawing);
    Frames(1);
  }
  int Shown() const { return std::stoi(TextOf("/Complete/Cash")); }

  CashCountUp* count = nullptr;
  AudioSource* jingle = nullptr;
};

TEST_F(CelebrationTest, TheCashCountsUpOverASecondOfTheFrozenGameAndEndsOnTheScreensText) {
  Finish(350);
  EXPECT_EQ(TextOf("/Complete/Cash"), "350");  // written at the finish, the Part's text
  EXPECT_FALSE(jingle->IsPlaying());
  UntilShown();
  EXPECT_EQ(engine->time.timeScale, 0.0f);
  EXPECT_TRUE(jingle->IsPlaying()) << "the jingle starts with the screen, through the paused listener";
  EXPECT_TRUE(count->Counting());
  int last = Shown();
  EXPECT_LT(last, 100);
  for (int i = 0; i < 50; ++i) {
    Frames(1);
    EXPECT_GE(Shown(), last);
    last = Shown();
  }
  EXPECT_GT(last, 100);
  EXPECT_LT(last, 350);
  Run(0.5);
  EXPECT_EQ(TextOf("/Complete/Cash"), "350");
  EXPECT_FALSE(count->Counting());
  EXPECT_GT(jingle->Time(), 1.0f);
}

TEST_F(CelebrationTest, APressOrANewAmountEndsTheCountAtOnce) {
  Finish(350);
  UntilShown();
  Run(0.2);
  count->OnPointerDown(PointerData{});
  EXPECT_EQ(TextOf("/Complete/Cash"), "350");
  Frames(5);
  EXPECT_EQ(TextOf("/Complete/Cash"), "350");
  EXPECT_FALSE(count->AcceptsPointer()) << "after the count the screen's presses are its buttons' again";

  // Drawn again (hidden and shown), it counts again; the double-cash action's amount stands.
  CanvasOf("/Complete")->drawing = false;
  Frames(1);
  CanvasOf("/Complete")->drawing = true;
  Frames(10);
  ASSERT_TRUE(count->Counting());
  engine->FindByPath("/Complete")->GetComponent<LevelCompleteCanvas>()->GetDoubleXCash();
  Frames(1);
  EXPECT_EQ(TextOf("/Complete/Cash"), "700");
  Run(1.0);
  EXPECT_EQ(TextOf("/Complete/Cash"), "700");
}

TEST_F(CelebrationTest, NoCashIsShownAsItIs) {
  Finish(0);
  UntilShown();
  EXPECT_FALSE(count->Counting());
  EXPECT_EQ(TextOf("/Complete/Cash"), "0");
}

}  // namespace
}  // namespace ml
