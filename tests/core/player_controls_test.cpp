// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "core/carriage_contact.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/tween/tween_engine.h"
#include "tests/core/core_scene.h"
#include "world/traffic_veh.h"

namespace ml {
namespace {

class PlayerControlsTest : public test::CoreFixture {
 protected:
  // A road vehicle: a root with a collision child tagged "Traffic", as the crossings make them.
  SceneObject* Vehicle(const glm::vec3& position) {
    SceneObject* root = engine->CreateObject("Car");
    root->SetPosition(position);
    SceneObject* body = Tagged("CarBody", "Traffic", root);
    body->AddComponent<TrafficVeh>();
    body->AddComponent<Animator>();
    return body;
  }
  // Full throttle until the train is at top speed.
  void DriveFlatOut() {
    SetThrottle(1.0f);
    Run(1.2);
    ASSERT_FLOAT_EQ(Follower()->Speed(), 50.0f);
  }
  AudioSource* Sound(const std::string& name) const {
    SceneObject* o = Train()->FindChild(name);
    return o ? o->GetComponent<AudioSource>() : nullptr;
  }
};

struct ThrottleCase {
  const char* name;
  float axis;
  float after;  // throttle 0.2 s later, from 0.5
};

class ThrottleTest : public PlayerControlsTest, public ::testing::WithParamInterface<ThrottleCase> {};

TEST_P(ThrottleTest, TheAxisMovesTheThrottleAtItsRate) {
  StartRun();
  Controls()->launched = 0.5f;
  SetThrottle(GetParam().axis);
  Frames(12);
  EXPECT_NEAR(Controls()->launched, GetParam().after, 1e-4f);
  EXPECT_NEAR(Follower()->Speed(), GetParam().after * 50.0f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThrottleTest,
                         ::testing::Values(ThrottleCase{"Released", 0.0f, 0.1f},
                                           ThrottleCase{"BelowHalfCountsAsReleased", 0.49f, 0.1f},
                                           ThrottleCase{"HalfRaisesAtHalfRate", 0.5f, 0.6f},
                                           ThrottleCase{"FullRaisesAtOnePerSecond", 1.0f, 0.7f},
                                           ThrottleCase{"NegativeCountsAsZero", -1.0f, 0.1f}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PlayerControlsTest, BeforeTheRunStartsTheThrottleDoesNothing) {
  LoadGameplay(1);
  SetThrottle(1.0f);
  Run(0.9);
  EXPECT_FALSE(Game()->gameStarted);
  EXPECT_EQ(Controls()->launched, 0.0f);
  EXPECT_FLOAT_EQ(Follower()->Speed(), 7.0f);  // the template's own speed
  Run(0.2);
  EXPECT_TRUE(Game()->gameStarted);
  EXPECT_GT(Controls()->launched, 0.0f);
}

TEST_F(PlayerControlsTest, TopSpeedBoostAndRelease) {
  StartRun();
  DriveFlatOut();
  EXPECT_FLOAT_EQ(Controls()->_gasInput(), 1.0f);
  // The pitch follows the unclamped throttle: 1 + 1/60 + 1.5 at full input.
  EXPECT_NEAR(Train()->GetComponent<AudioSource>()->pitch, 2.5f + Frame, 1e-4f);
  Controls()->booster = true;
  Frames(1);
  EXPECT_FLOAT_EQ(Follower()->Speed(), 100.0f);
  Controls()->booster = false;
  SetThrottle(0.0f);
  Frames(29);
  EXPECT_GT(Follower()->Speed(), 1.0f);
  Frames(1);  // 0.5 s after letting go
  EXPECT_LT(Follower()->Speed(), 1e-3f);
  // Idle, the pitch dips just under 1.5.
  Frames(1);
  EXPECT_NEAR(Train()->GetComponent<AudioSource>()->pitch, 1.5f - 2 * Frame, 1e-4f);
}

TEST_F(PlayerControlsTest, AStopperHoldsTheTrainSixSecondsOfGameTime) {
  StartRun();
  DriveFlatOut();
  SceneObject* stopper = Tagged("Stop", "Stopper");
  Controls()->triggercheck = true;
  Controls()->OnTriggerContact(ContactWith(*stopper));
  EXPECT_TRUE(Controls()->brake);
  EXPECT_FALSE(Controls()->triggercheck);
  EXPECT_EQ(Follower()->Speed(), 0.0f);  // at once
  EXPECT_FLOAT_EQ(Controls()->StopperHoldLeft(), 6.0f);  // what the HUD's countdown ring shows

  Run(3.0);
  EXPECT_NEAR(Controls()->StopperHoldLeft(), 3.0f, 1e-3f);
  engine->SetTimeScale(0.0f);  // a pause stretches the hold
  Run(2.0);
  EXPECT_NEAR(Controls()->StopperHoldLeft(), 3.0f, 1e-3f);
  engine->SetTimeScale(1.0f);
  Run(3.0 - Frame);
  EXPECT_TRUE(Controls()->brake);
  EXPECT_GT(Controls()->StopperHoldLeft(), 0.0f);
  EXPECT_EQ(Follower()->Speed(), 0.0f);
  EXPECT_EQ(Controls()->launched, 0.0f);  // run down meanwhile
  Frames(1);
  EXPECT_FALSE(Controls()->brake);
  EXPECT_EQ(Controls()->StopperHoldLeft(), 0.0f);
  Run(1.2);  // off again from the throttle the player holds
  EXPECT_FLOAT_EQ(Follower()->Speed(), 50.0f);
}

TEST_F(PlayerControlsTest, DrivingIntoAStopperTriggerHoldsTheTrain) {
  StartRun();
  // A trigger on the track ahead; the contact comes from the physics service.
  SceneObject* stopper = Tagged("Stop", "Stopper");
  stopper->SetPosition(Train()->Position() + Train()->Forward() * 40.0f);
  auto* box = stopper->GetComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = glm::vec3(10.0f, 10.0f, 1.0f);
  SetThrottle(1.0f);
  for (int i = 0; i < 300 && !Controls()->brake; ++i) Frames(1);
  EXPECT_TRUE(Controls()->brake);
  EXPECT_EQ(Follower()->Speed(), 0.0f);
  EXPECT_TRUE(Controls()->IsInvoking("Stopper"));
}

TEST_F(PlayerControlsTest, EveryStopperSchedulesItsOwnRelease) {
  StartRun();
  SceneObject* stopper = Tagged("Stop", "Stopper");
  Controls()->OnTriggerContact(ContactWith(*stopper));
  Run(4.0);
  Controls()->OnTriggerContact(ContactWith(*stopper));
  EXPECT_NEAR(Controls()->StopperHoldLeft(), 2.0f, 1e-3f);  // the countdown is the first release's
  Run(2.0);  // the first release lets go, though the second stop began 2 s ago
  EXPECT_FALSE(Controls()->brake);
  EXPECT_EQ(Controls()->StopperHoldLeft(), 0.0f);
  // A hold that is not a stopper's (the tutorial's, the finish's) has no countdown.
  Controls()->StopPlayer(true);
  EXPECT_EQ(Controls()->StopperHoldLeft(), 0.0f);
}

TEST_F(PlayerControlsTest, APlatformApproachSlowsTheTrainUntilTheStopper) {
  StartRun();
  DriveFlatOut();
  SceneObject* platform = Tagged("Approach", "Plateform");
  Controls()->OnTriggerContact(ContactWith(*platform));
  EXPECT_TRUE(Controls()->triggercheck);
  Run(1.0);  // -0.3 per second with full input
  EXPECT_NEAR(Follower()->Speed(), 50.0f * 0.7f, 1.5f);
  Run(5.0);  // it hovers at the approach speed
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    EXPECT_LE(Follower()->Speed(), 6.0f);
    EXPECT_GE(Follower()->Speed(), 4.0f);
  }

  SceneObject* stopper = Tagged("Stop", "Stopper");
  Controls()->OnTriggerContact(ContactWith(*stopper));
  Run(6.0 + 1.2);
  EXPECT_FLOAT_EQ(Follower()->Speed(), 50.0f);
}

TEST_F(PlayerControlsTest, OtherContactsAndAShieldedTrain) {
  StartRun();
  SceneObject* rider = Tagged("Rider", "Rider");
  SceneObject* other = Tagged("Tree", "Untagged");
  Ref<SceneObject> riderRef = rider;
  Controls()->OnTriggerContact(ContactWith(*rider));
  Controls()->OnTriggerContact(ContactWith(*other));
  Frames(1);
  EXPECT_FALSE(riderRef);  // a boarding rider is taken away

  Controls()->ActiveShield(true);
  EXPECT_TRUE(Controls()->shieldWorking);
  EXPECT_TRUE(Train()->FindChild("Shield")->ActiveSelf());
  SceneObject* car = Vehicle(glm::vec3(0, 0, -500));
  Controls()->OnTriggerContact(ContactWith(*car));
  Run(2.0);
  // Nothing at all: no crash, no sound, no smoke.
  EXPECT_TRUE(Game()->gameStarted);
  EXPECT_TRUE(Train()->GetComponent<BoxCollider>()->Enabled());
  EXPECT_FALSE(Train()->FindChild("Smoke")->ActiveSelf());
  EXPECT_EQ(Train()->Children().size(), 3u);
  EXPECT_EQ(car->GetComponent<Animator>()->GetInteger("Crashed"), 0);
  EXPECT_FALSE(engine->Service<TweenEngine>()->Paused());
  Controls()->ActiveShield(false);
  EXPECT_FALSE(Train()->FindChild("Shield")->ActiveSelf());
  EXPECT_FALSE(Controls()->shieldWorking);
}

// A carriage behind the engine with its own solid box, as the roster builds them.
TEST_F(PlayerControlsTest, TrafficThatHitsACarriageCrashesTheTrainAndOnlyTraffic) {
  StartRun();
  SceneObject* car = engine->CreateObject("Car1", Train());
  car->SetLocalPosition(glm::vec3(0, 0, -14));
  auto* box = car->AddComponent<BoxCollider>();
  box->size = glm::vec3(3, 4, 12);
  car->AddComponent<CarriageContact>();

  // Another tag at a carriage does nothing: stoppers, riders and coins are the engine's.
  SceneObject* stopper = Tagged("Stop", "Stopper");
  SceneObject* rider = Tagged("Rider", "Rider");
  Ref<SceneObject> riderRef = rider;
  car->GetComponent<CarriageContact>()->OnTriggerContact(ContactWith(*stopper));
  car->GetComponent<CarriageContact>()->OnTriggerContact(ContactWith(*rider));
  Frames(1);
  EXPECT_FALSE(Controls()->brake);
  EXPECT_TRUE(riderRef);
  // A shielded train is immune at its carriages too.
  Controls()->ActiveShield(true);
  SceneObject* first = Vehicle(glm::vec3(0, 0, -500));
  car->GetComponent<CarriageContact>()->OnTriggerContact(ContactWith(*first));
  EXPECT_TRUE(box->Enabled());
  Controls()->ActiveShield(false);

  // A vehicle driven into the carriage, through the physics service.
  SceneObject* hit = Vehicle(car->Position() + glm::vec3(0, 0, 0));
  auto* trigger = hit->AddComponent<BoxCollider>();
  trigger->isTrigger = true;
  trigger->size = glm::vec3(2, 2, 2);
  Frames(1);
  EXPECT_TRUE(Train()->FindChild("Smoke")->ActiveSelf());
  EXPECT_EQ(Controls()->otherVeh.Get(), hit->Parent());
  EXPECT_FALSE(Train()->GetComponent<BoxCollider>()->Enabled());
  EXPECT_FALSE(box->Enabled());  // no second crash through the carriage
  Run(1.6);
  Game()->PlayerRevive();
  EXPECT_TRUE(Train()->GetComponent<BoxCollider>()->Enabled());
  EXPECT_TRUE(box->Enabled());
}

TEST_F(PlayerControlsTest, ACrashStagesItselfAndHaltsTheTrainHalfASecondLater) {
  StartRun();
  DriveFlatOut();
  SceneObject* car = Vehicle(glm::vec3(0, 0, 300));
  Controls()->OnTriggerContact(ContactWith(*car));

  const int crashed = Train()->FindChild("Body")->GetComponent<Animator>()->GetInteger("Crashed");
  EXPECT_GE(crashed, 1);
  EXPECT_LE(crashed, 3);
  const int hit = car->GetComponent<Animator>()->GetInteger("Crashed");
  EXPECT_TRUE(hit == 1 || hit == 2) << hit;
  EXPECT_FALSE(Train()->GetComponent<BoxCollider>()->Enabled());
  EXPECT_TRUE(Train()->FindChild("Smoke")->ActiveSelf());
  EXPECT_EQ(Controls()->otherVeh.Get(), car->Parent());

  struct Expected {
    const char* name;
    float volume, maxDistance, spatialBlend;
  };
  for (const Expected& e : {Expected{"Horn/Siren Sound AudioSource", 0.5f, 50.0f, 0.0f},
                            Expected{"Crash Sound AudioSource", 0.7f, 150.0f, 0.0f},
                            Expected{"Skid Sound AudioSource", 0.2f, 50.0f, 1.0f}}) {
    SCOPED_TRACE(e.name);
    AudioSource* s = Sound(e.name);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FALSE(s->loop);
    EXPECT_EQ(s->volume, e.volume);
    EXPECT_EQ(s->minDistance, 5.0f);
    EXPECT_EQ(s->maxDistance, e.maxDistance);
    EXPECT_EQ(s->spatialBlend, e.spatialBlend);
  }
  EXPECT_EQ(Controls()->hornSound.Get(), Sound("Horn/Siren Sound AudioSource"));
  EXPECT_EQ(Controls()->crashSound.Get(), Sound("Crash Sound AudioSource"));
  EXPECT_EQ(Controls()->skidSound.Get(), Sound("Skid Sound AudioSource"));

  // The train runs on under the throttle until the crash routine pauses every tween.
  Frames(29);
  EXPECT_FALSE(engine->Service<TweenEngine>()->Paused());
  Frames(1);
  EXPECT_TRUE(engine->Service<TweenEngine>()->Paused());
  const float stoppedAt = Follower()->Distance();
  Run(0.5);
  EXPECT_EQ(Follower()->Distance(), stoppedAt);
}

TEST_F(PlayerControlsTest, TrafficAheadSoundsTheHornOnceInTenSeconds) {
  StartRun();
  // Standing still, with a vehicle 15 units ahead of the look-ahead point.
  const glm::vec3 eye = Train()->FindChild("Smoke")->Position();
  Vehicle(eye + Train()->Forward() * 15.0f);
  std::set<std::pair<uint32_t, uint32_t>> horns;
  auto count = [&](double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) {
      engine->Step(Frame);
      if (SceneObject* h = Train()->FindChild("Traffic Sound AudioSource")) horns.insert({h->Slot(), h->Generation()});
    }
  };
  count(0.1);
  EXPECT_TRUE(Controls()->isHorn);
  AudioSource* horn = Controls()->hornSound.Get();
  ASSERT_NE(horn, nullptr);
  EXPECT_EQ(horn->Owner().name, "Traffic Sound AudioSource");
  EXPECT_EQ(horn->volume, 0.5f);
  EXPECT_EQ(horn->maxDistance, 50.0f);
  EXPECT_EQ(horn->spatialBlend, 0.0f);
  count(9.8);
  EXPECT_TRUE(Controls()->isHorn);
  EXPECT_EQ(horns.size(), 1u);
  count(0.2);
  EXPECT_EQ(horns.size(), 2u);  // ten seconds on, the ray looks again
}

TEST_F(PlayerControlsTest, TrafficBeyondTwentyUnitsIsNotHonkedAt) {
  StartRun();
  const glm::vec3 eye = Train()->FindChild("Smoke")->Position();
  Vehicle(eye + Train()->Forward() * 25.0f);
  Frames(5);
  EXPECT_FALSE(Controls()->isHorn);
}

TEST_F(PlayerControlsTest, LevelCompleteHoldsTheTrainAtItsSpeed) {
  StartRun();
  DriveFlatOut();
  GameManager::OnComplete.Raise();
  EXPECT_TRUE(Controls()->brake);
  EXPECT_EQ(Controls()->maxSpeed, 20.0f);
  SetThrottle(0.0f);
  Run(1.0);
  EXPECT_FLOAT_EQ(Follower()->Speed(), 50.0f);  // runs on at the speed it crossed the line with
  Controls()->Stopper();                          // a pending release computes with the new top speed
  SetThrottle(1.0f);
  Run(2.0);
  EXPECT_FLOAT_EQ(Follower()->Speed(), 20.0f);
}

}  // namespace
}  // namespace ml
