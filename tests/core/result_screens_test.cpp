// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "tests/core/core_scene.h"

namespace ml {
namespace {

// Checks what the two end-of-run screens pay out, print and stop. A case starts a run, usually
// plants the run's cash and the stored balance through Earn, then calls the game manager or a
// screen directly and reads the labels and the store back. The payout is visible as soon as the
// call returns, so the money checks need no frames in between. Sums are held at the 32-bit limits
// instead of wrapping.
constexpr int32_t Max = std::numeric_limits<int32_t>::max();

class ResultScreensTest : public test::CoreFixture {
 protected:
  // Call it after StartRun, since it writes through the LootManager instance. It overwrites both
  // numbers, so a second call in one test begins a fresh sum.
  void Earn(int32_t runCash, int32_t balance) {
    LootManager::instance->totalMoney = runCash;
    engine->store.SetInt(keys::Currency, balance);
  }
  // Looked up on each call, so after a scene change it finds the new scene's screen; the path must
  // exist, as nothing checks for null.
  LevelCompleteCanvas* Complete() const { return engine->FindByPath("/Complete")->GetComponent<LevelCompleteCanvas>(); }
  LevelFailCanvas* Fail() const { return engine->FindByPath("/GameOver")->GetComponent<LevelFailCanvas>(); }
  int32_t Balance() const { return engine->store.GetInt(keys::Currency); }
};

TEST_F(ResultScreensTest, TheFinishPaysOutAndDoubleCashPaysAgainOnEveryCall) {
  StartRun(2);
  Earn(350, 1000);
  Game()->OnLevelComplete();
  // Paid at the finish, 3 s before the screen is drawn.
  EXPECT_EQ(Balance(), 1350);
  EXPECT_EQ(TextOf("/Complete/Cash"), "350");
  EXPECT_EQ(TextOf("/Complete/Balance"), "1350");
  EXPECT_EQ(TextOf("/Complete/Banner"), "Level 2 \nClear!");
  EXPECT_EQ(TextOf("/Complete/Current"), "2");
  EXPECT_EQ(TextOf("/Complete/Target"), "3");
  EXPECT_FALSE(CanvasOf("/Complete")->drawing);

  Complete()->GetDoubleXCash();
  EXPECT_EQ(Balance(), 1700);
  EXPECT_EQ(TextOf("/Complete/Cash"), "700");
  EXPECT_EQ(TextOf("/Complete/Balance"), "1700");
  // The label is twice the run's cash, not twice the last label: it stays at 2 x 350 = 700 while
  // the balance gains another 350.
  Complete()->GetDoubleXCash();
  EXPECT_EQ(Balance(), 2050);
  EXPECT_EQ(TextOf("/Complete/Cash"), "700");
  EXPECT_EQ(TextOf("/Complete/Balance"), "2050");
}

TEST_F(ResultScreensTest, TheLastLevelShowsTwentyAndTwentyOne) {
  StartRun(20, 21);
  Game()->OnLevelComplete();
  EXPECT_EQ(TextOf("/Complete/Current"), "20");
  // The target is the level plus one even at level 20, where the stored unlock no longer rises.
  EXPECT_EQ(TextOf("/Complete/Target"), "21");
}

TEST_F(ResultScreensTest, DecliningTheReviveFreezesTheGameAndPaysOut) {
  StartRun(4, 5);
  Earn(350, 1000);
  Fail()->ReviveBox(true);
  Fail()->NoReward();
  EXPECT_EQ(engine->time.timeScale, 0.0f);
  EXPECT_FALSE(engine->FindByPath("/GameOver/ReviveBox")->ActiveSelf());
  EXPECT_EQ(TextOf("/GameOver/Cash"), "$350   CASH EARNED");
  EXPECT_EQ(Balance(), 1350);
  EXPECT_EQ(TextOf("/GameOver/Balance"), "1350");
  EXPECT_EQ(TextOf("/GameOver/Current"), "4");
  EXPECT_EQ(TextOf("/GameOver/Target"), "5");
  const AudioListener& listener = engine->Service<AudioSystem>()->listener;
  EXPECT_EQ(listener.volume, 0.0f);
  EXPECT_TRUE(listener.paused);
  Run(2.0);  // stays frozen
  EXPECT_EQ(engine->time.timeScale, 0.0f);
}

TEST_F(ResultScreensTest, DecliningWithNoCashLeavesTheBalance) {
  StartRun(1);
  Earn(0, 1000);
  Fail()->NoReward();
  EXPECT_EQ(TextOf("/GameOver/Cash"), "$0   CASH EARNED");
  EXPECT_EQ(Balance(), 1000);
}

TEST_F(ResultScreensTest, PayoutsStopAtTheThirtyTwoBitLimit) {
  StartRun(1);
  // The balance is 100 short of the limit, so adding 350 would pass it by 250.
  Earn(350, Max - 100);
  Game()->OnLevelComplete();
  EXPECT_EQ(Balance(), Max);
  EXPECT_EQ(TextOf("/Complete/Balance"), std::to_string(Max));
  Complete()->GetDoubleXCash();
  EXPECT_EQ(Balance(), Max);

  // From 0, the double payout lands exactly on Max; NoReward then adds Max again and has to
  // saturate.
  Earn(Max, 0);
  Complete()->GetDoubleXCash();
  EXPECT_EQ(TextOf("/Complete/Cash"), std::to_string(Max));  // twice the run's cash, saturated
  Fail()->NoReward();
  EXPECT_EQ(Balance(), Max);

  // The same at the lower end: min + (min + 5) stays at min.
  Earn(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min() + 5);
  Fail()->NoReward();
  EXPECT_EQ(Balance(), std::numeric_limits<int32_t>::min());
}

TEST_F(ResultScreensTest, TheSceneButtonsGoToTheMainMenu) {
  StartRun(1);
  Complete()->OnMainMenu();
  // The scene change shows after a frame, not within the call.
  Frames(1);
  EXPECT_EQ(engine->SceneName(), "MainMenu");
  StartRun(1);
  Fail()->OnMainMenu();
  Frames(1);
  EXPECT_EQ(engine->SceneName(), "MainMenu");
}

}  // namespace
}  // namespace ml
