// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <string>

#include <gtest/gtest.h>

#include "platform/particles/particle_system.h"

#include "core/level_complete_trigger.h"
#include "platform/audio/audio_source.h"
#include "tests/core/core_scene.h"

namespace ml {
namespace {

class FinishLineTest : public test::CoreFixture {
 protected:
  // The gameplay scene with a finish line under "/Track/Finish" and a marker its event list switches on.
  void LoadWithFinish() {
    engine->store.SetInt(keys::LevelUnlocked, 1);
    std::string scene = test::GameplaySceneText(3);
    scene.insert(scene.rfind(']'), R"(,
      {"name": "Track", "children": [{"name": "Finish", "components": [
        {"type": "BoxCollider", "size": [8, 4, 2], "isTrigger": true},
        {"type": "LevelCompleteTrigger", "soundClip": "audio/tone.clip.json",
         "OnFinishEvent": [{"target": "/Marker", "op": "SetActive", "arg": true}]}]}]},
      {"name": "Marker", "active": false})");
    ASSERT_TRUE(LoadSceneText(scene, "GamePlay"));
    engine->Step(Frame);
    while (!Game()->gameStarted) engine->Step(Frame);
  }
  SceneObject* Finish() const { return engine->FindByPath("/Track/Finish"); }
  LevelCompleteTrigger* Trigger() const { return Finish()->GetComponent<LevelCompleteTrigger>(); }
  size_t CountNamed(const std::string& name) const {
    size_t n = 0;
    for (const auto& o : engine->Objects())
      if (!o->IsDestroyed() && o->name == name) ++n;
    return n;
  }
};

TEST_F(FinishLineTest, OnlyTheTrainSetsItOff) {
  LoadWithFinish();
  SceneObject* car = Tagged("Car", "Traffic");
  Trigger()->OnTriggerContact(ContactWith(*car));
  Run(3.5);
  EXPECT_TRUE(Finish()->ActiveSelf());
  EXPECT_TRUE(Game()->gameStarted);
  EXPECT_EQ(engine->time.timeScale, 1.0f);
  EXPECT_FALSE(Controls()->brake);
  EXPECT_EQ(CountNamed("FireWork(Clone)"), 0u);
  EXPECT_FALSE(engine->FindByPath("/Marker")->ActiveSelf());
}

TEST_F(FinishLineTest, TheTrainFinishesOnceWithFireworksSoundAndTheSceneEvents) {
  LoadWithFinish();
  LootManager::instance->totalMoney = 100;
  engine->store.SetInt(keys::Currency, 0);
  Trigger()->OnTriggerContact(ContactWith(*Train()));
  EXPECT_FALSE(Finish()->ActiveSelf());
  EXPECT_TRUE(Controls()->brake);                       // OnComplete reached the train
  EXPECT_EQ(engine->store.GetInt(keys::Currency), 100);  // and the complete screen
  EXPECT_TRUE(engine->FindByPath("/Marker")->ActiveSelf());

  // The finish sound plays on the parent, 2D, although the trigger is off.
  AudioSource* sound = Trigger()->mySource.Get();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->Owner().name, "Sound");
  EXPECT_EQ(sound->Owner().Parent(), engine->FindByPath("/Track"));
  EXPECT_EQ(sound->volume, 0.5f);
  EXPECT_EQ(sound->minDistance, 5.0f);
  EXPECT_EQ(sound->maxDistance, 150.0f);
  EXPECT_EQ(sound->spatialBlend, 0.0f);
  EXPECT_FALSE(sound->loop);
  Run(0.3);
  EXPECT_TRUE(sound->IsPlaying());

  // A second contact does nothing: the trigger is off.
  Trigger()->OnTriggerContact(ContactWith(*Train()));
  EXPECT_EQ(engine->store.GetInt(keys::Currency), 100);
}

TEST_F(FinishLineTest, FireworksStartAtOnceRepeatEveryTwoSecondsAndStopWhenFrozen) {
  LoadWithFinish();
  Trigger()->OnTriggerContact(ContactWith(*Train()));
  Frames(1);
  EXPECT_EQ(CountNamed("FireWork(Clone)"), 1u);
  // It bursts on the point, not where the template stands: its sparks start there.
  const auto* burst = Level()->gb->GetComponent<ParticleSystem>();
  ASSERT_NE(burst, nullptr);
  ASSERT_EQ(burst->AliveCount(), 4);
  for (const Particle& p : burst->Particles()) EXPECT_NEAR(glm::distance(p.position, glm::vec3(0, 2, 100)), 0.0f, 1e-3f);
  Run(2.0 - 2 * Frame);
  EXPECT_EQ(CountNamed("FireWork(Clone)"), 1u);
  Frames(1);
  EXPECT_EQ(CountNamed("FireWork(Clone)"), 2u);
  // The latest effect stays on the cash point, at the point's local angles.
  SceneObject* point = engine->FindByPath("/CashPoint");
  point->SetPosition(glm::vec3(5, 6, 7));
  Frames(1);
  SceneObject* latest = Level()->gb.Get();
  ASSERT_NE(latest, nullptr);
  EXPECT_EQ(latest->name, "FireWork(Clone)");
  EXPECT_NEAR(glm::distance(latest->Position(), glm::vec3(5, 6, 7)), 0.0f, 1e-4f);
  EXPECT_NEAR(latest->EulerAngles().y, 45.0f, 1e-3f);
  Run(1.0);  // the level-complete freeze at 3 s: no firework after it
  ASSERT_EQ(engine->time.timeScale, 0.0f);
  const size_t frozen = CountNamed("FireWork(Clone)");
  EXPECT_EQ(frozen, 2u);
  Run(5.0);
  EXPECT_EQ(CountNamed("FireWork(Clone)"), frozen);
}

TEST_F(FinishLineTest, TheCashPickupFollowsThePointAndIsCollectedATenthOfASecondLater) {
  LoadWithFinish();
  LootManager::instance->totalMoney = 0;
  Trigger()->CashCollect();
  SceneObject* pickup = Level()->gb.Get();
  ASSERT_NE(pickup, nullptr);
  EXPECT_EQ(pickup->name, "CashPickup(Clone)");
  EXPECT_NEAR(glm::distance(pickup->Position(), glm::vec3(0, 2, 100)), 0.0f, 1e-4f);
  Ref<SceneObject> ref = pickup;
  Frames(3);
  // A firework takes over as the following effect; the pickup is collected all the same.
  Level()->RepeatFireWork();
  EXPECT_NE(Level()->gb.Get(), pickup);
  Frames(2);
  EXPECT_EQ(LootManager::instance->totalMoney, 0);
  Frames(1);  // 0.1 s of real time after staging
  EXPECT_EQ(LootManager::instance->totalMoney, 250);
  Frames(1);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace ml
