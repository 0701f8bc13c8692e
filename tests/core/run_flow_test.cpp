// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/tween/tween_engine.h"
#include "tests/core/core_scene.h"
#include "world/traffic_veh.h"

namespace ml {
namespace {

// Writes down the real time of every crash notification.
class CrashLog : public Behaviour {
 public:
  // One entry per notification, so the size counts them and an entry minus the contact time gives
  // the delay.
  std::vector<double> at;
  void Crashed() { at.push_back(Engine::Current().time.realTime); }
};

// Adds to the gameplay fixture the engine-wide audio and tween state that a freeze touches, and a
// way to stage a crash on demand.
class RunFlowTest : public test::CoreFixture {
 protected:
  AudioListener& Listener() const { return engine->Service<AudioSystem>()->listener; }
  TweenEngine& Tweens() const { return *engine->Service<TweenEngine>(); }
  // Builds a car whose tagged body carries the vehicle behaviour and animator, then hands the
  // contact straight to the player's controls, so the car's position plays no part in the hit.
  // Returns the root, not the body, so that a caller can watch the whole car disappear.
  SceneObject* Crash() {
    SceneObject* root = engine->CreateObject("Car");
    root->SetPosition(glm::vec3(0, 0, -500));
    SceneObject* body = Tagged("CarBody", "Traffic", root);
    body->AddComponent<TrafficVeh>();
    body->AddComponent<Animator>();
    Controls()->OnTriggerContact(ContactWith(*body));
    return root;
  }
};

TEST_F(RunFlowTest, TheFirstFrameUndoesTheFreezeTheLastSceneLeft) {
  StartRun(19);
  Game()->OnLevelComplete();
  Run(3.0);
  // Without these two checks the test could pass with no freeze to undo.
  ASSERT_EQ(engine->time.timeScale, 0.0f);
  ASSERT_TRUE(Listener().paused);
  // Paused by hand, so that the Paused check after the load has something to prove.
  Tweens().PauseAll();

  LoadGameplay(20);
  EXPECT_EQ(engine->time.timeScale, 1.0f);
  EXPECT_EQ(Listener().volume, 1.0f);
  EXPECT_FALSE(Listener().paused);
  EXPECT_FALSE(Tweens().Paused());
  EXPECT_FALSE(Game()->gameStarted);
  EXPECT_TRUE(CanvasOf("/HUD")->drawing);
}

TEST_F(RunFlowTest, StartEventsRunAtTheFirstFrameAndTheRunStartsOneSecondLaterInGameTime) {
  // Marker starts inactive, so finding it active shows that the start event ran.
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Run", "components": [{"type": "GameManager",
       "onStartEvnt": [{"target": "/Marker", "op": "SetActive", "arg": true}]}]},
    {"name": "Marker", "active": false}])"));
  engine->Step(Frame);
  EXPECT_TRUE(engine->FindByPath("/Marker")->ActiveSelf());
  engine->SetTimeScale(0.0f);  // a pause while starting delays the start
  Run(2.0);
  engine->SetTimeScale(1.0f);
  // The two frozen seconds add no game time, so the full second is still to run: 59 frames of 1/60
  // s leave the run waiting and the 60th starts it.
  Run(1.0 - Frame);
  EXPECT_FALSE(Game()->gameStarted);
  Frames(1);
  EXPECT_TRUE(Game()->gameStarted);
}

TEST_F(RunFlowTest, ACrashBecomesGameOverAndARevivePicksTheRunUp) {
  StartRun();
  CrashLog crashes;
  PlayerControls::OnPlayerCrash.Subscribe<&CrashLog::Crashed>(crashes);
  SetThrottle(1.0f);
  Run(0.5);
  const double contact = engine->time.realTime;
  AudioSource* engineSound = Train()->GetComponent<AudioSource>();
  ASSERT_TRUE(engineSound && engineSound->IsPlaying());
  // A Ref turns false once its object is destroyed, which is how the wreck's removal is seen after
  // the revive.
  Ref<SceneObject> wreck = Crash();
  EXPECT_FALSE(engineSound->IsPlaying()) << "the engine falls silent at the crash";

  // 89 frames are 1.483 s, just short of the 1.5 s delay; the 90th brings the notification. The
  // run counts as started until then.
  Frames(89);
  EXPECT_TRUE(crashes.at.empty());
  EXPECT_TRUE(Game()->gameStarted);
  Frames(1);
  ASSERT_EQ(crashes.at.size(), 1u);
  EXPECT_NEAR(crashes.at[0] - contact, 1.5, 1e-4);
  // Taken at the notification, to compare with the value after the revive.
  const float throttle = Controls()->launched;
  EXPECT_FALSE(Game()->gameStarted);
  EXPECT_FALSE(CanvasOf("/HUD")->drawing);
  EXPECT_FALSE(CanvasOf("/GameOver")->drawing);

  // The game-over screen comes 60 frames after the notification: 1.5 s + 1 s = 2.5 s after the
  // contact.
  Frames(59);
  EXPECT_FALSE(CanvasOf("/GameOver")->drawing);
  Frames(1);  // 2.5 s after the contact
  EXPECT_TRUE(CanvasOf("/GameOver")->drawing);
  EXPECT_TRUE(engine->FindByPath("/GameOver/ReviveBox")->ActiveSelf());
  EXPECT_EQ(engine->time.timeScale, 1.0f);
  Run(3.0);
  EXPECT_EQ(crashes.at.size(), 1u);  // one notification per crash

  engine->SetTimeScale(0.0f);  // the HUD's pause, say
  // The train has to get past this distance after the revive, which shows that it really drives
  // again and not just that the flags were reset.
  const float stoppedAt = Follower()->Distance();
  Game()->PlayerRevive();
  EXPECT_TRUE(Game()->gameStarted);
  EXPECT_TRUE(CanvasOf("/HUD")->drawing);
  EXPECT_FALSE(CanvasOf("/GameOver")->drawing);
  EXPECT_FALSE(engine->FindByPath("/GameOver/ReviveBox")->ActiveSelf());
  EXPECT_EQ(engine->time.timeScale, 1.0f);
  EXPECT_FALSE(Listener().paused);
  EXPECT_FALSE(Tweens().Paused());
  EXPECT_FALSE(Train()->FindChild("Smoke")->ActiveSelf());
  EXPECT_EQ(Train()->FindChild("Body")->GetComponent<Animator>()->GetInteger("Crashed"), 0);
  EXPECT_TRUE(Train()->GetComponent<BoxCollider>()->Enabled());
  EXPECT_EQ(Controls()->launched, throttle);  // kept through the crash
  EXPECT_TRUE(engineSound->IsPlaying()) << "and runs again after the revive";
  Frames(1);
  EXPECT_FALSE(wreck);
  Frames(10);
  EXPECT_GT(Follower()->Distance(), stoppedAt);

  // And again: a revive may follow every crash.
  Crash();
  // Covers both delays at once, 1.5 s to the notification and 1 s to the screen.
  Run(2.5);
  EXPECT_EQ(crashes.at.size(), 2u);
  EXPECT_TRUE(CanvasOf("/GameOver")->drawing);
  // The event is static and outlives this test, while the log is a local, so it leaves the list
  // before it is destroyed.
  PlayerControls::OnPlayerCrash.Unsubscribe<&CrashLog::Crashed>(crashes);
}

struct Unlock {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  // The stored unlock at the start, which must stay untouched until the three seconds are over.
  int32_t before;
  int32_t after;
  int32_t played;  // the run's level: a stored one the scene lacks falls back to one it has
};

class LevelUnlockTest : public RunFlowTest, public ::testing::WithParamInterface<Unlock> {};

TEST_P(LevelUnlockTest, TheNextLevelUnlocksThreeSecondsAfterTheFinish) {
  StartRun(GetParam().before, 21);
  Game()->OnLevelComplete();
  EXPECT_TRUE(Game()->gameStarted);
  // 179 + 1 frames make 180 / 60 = 3 s. Stopping one frame early shows that the unlock, the freeze
  // and the screen change arrive together, not in stages.
  Frames(179);
  // Playing a fallback level does not rewrite the store: with 25 stored the run plays level 20,
  // yet 25 is still read here.
  EXPECT_EQ(engine->store.GetInt(keys::LevelUnlocked), GetParam().before);
  EXPECT_EQ(engine->time.timeScale, 1.0f);
  EXPECT_TRUE(CanvasOf("/HUD")->drawing);
  EXPECT_FALSE(CanvasOf("/Complete")->drawing);
  Frames(1);
  EXPECT_EQ(engine->store.GetInt(keys::LevelUnlocked), GetParam().after);
  EXPECT_EQ(engine->time.timeScale, 0.0f);
  EXPECT_EQ(Listener().volume, 0.0f);
  EXPECT_TRUE(Listener().paused);
  EXPECT_FALSE(CanvasOf("/HUD")->drawing);
  EXPECT_TRUE(CanvasOf("/Complete")->drawing);
  // Unlike a crash, a finish leaves the run marked as started.
  EXPECT_TRUE(Game()->gameStarted);
  EXPECT_EQ(Level()->levelNumber, GetParam().played);  // this run's level stays
}

// Below 20 the unlock goes up by one, as in 19 to 20. From 20 on the stored value is kept, so 25
// is not pulled down. A negative value counts as level 0, so -3 becomes 1 and not -2.
INSTANTIATE_TEST_SUITE_P(Cases, LevelUnlockTest,
                         ::testing::Values(Unlock{"TrialLevel", 0, 1, 0}, Unlock{"Level19", 19, 20, 19},
                                           Unlock{"LastLevelStays", 20, 20, 20},
                                           Unlock{"BeyondTheLastStays", 25, 25, 20},
                                           Unlock{"NegativeUnlocksFromTheTrial", -3, 1, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace ml
