// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include "core/level_complete_trigger.h"
#include "platform/log/log.h"
#include "tests/core/core_scene.h"

namespace ml {
namespace {

class UnsetReferencesTest : public test::CoreFixture {};

// Every behaviour of the level with nothing set in the scene: each feature whose
// reference is missing does nothing, and nothing fails.
TEST_F(UnsetReferencesTest, BareBehavioursStayInert) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Level", "components": [{"type": "LevelManager"}]},
    {"name": "Run", "components": [{"type": "GameManager"}]},
    {"name": "Complete", "components": [{"type": "LevelCompleteCanvas"}]},
    {"name": "Fail", "components": [{"type": "LevelFailCanvas"}]},
    {"name": "Finish", "components": [{"type": "LevelCompleteTrigger"}]},
    {"name": "Bare", "tag": "Player", "components": [{"type": "PlayerControls"}]}])"));
  Log::SetEcho(false);
  Run(1.5);
  ASSERT_TRUE(Game()->gameStarted);
  // The level setup still spawned the chosen train, where its template puts it.
  ASSERT_NE(Train(), nullptr);
  EXPECT_TRUE(Log::Contains("no level root for level 0"));

  auto* bare = engine->FindByName("Bare")->GetComponent<PlayerControls>();
  SetThrottle(1.0f);
  Run(0.5);
  EXPECT_GT(bare->launched, 0.0f);  // the throttle runs without a follower to drive
  SceneObject* car = Tagged("Car", "Traffic");
  bare->OnTriggerContact(ContactWith(*car));  // no vehicle behaviour, no parent, no sounds
  bare->ActiveShield(true);
  bare->StopPlayer(true);
  bare->OnHorn();
  Run(2.0);
  Game()->PlayerRevive();
  bare->GameManager_OnRevive();

  auto* finish = engine->FindByName("Finish")->GetComponent<LevelCompleteTrigger>();
  finish->OnPlayeSound(0.5f);
  finish->CashCollect();
  finish->OnTriggerContact(ContactWith(*engine->FindByName("Bare")));  // the finish, with no screens
  EXPECT_FALSE(engine->FindByName("Finish", true)->ActiveSelf());
  engine->FindByName("Complete")->GetComponent<LevelCompleteCanvas>()->GetDoubleXCash();
  engine->FindByName("Fail")->GetComponent<LevelFailCanvas>()->NoReward();
  Level()->CashAnim();
  Level()->RepeatFireWork();
  Run(4.0);
  Log::SetEcho(true);
  EXPECT_EQ(engine->time.timeScale, 0.0f);
}

}  // namespace
}  // namespace ml
