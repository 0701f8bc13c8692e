// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <string>

#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "tests/world_route/route_fixture.h"
#include "world/animation_event.h"
#include "world/brach_anim_controller.h"
#include "world/event_script.h"
#include "world/mission_manager.h"
#include "world/on_event_call.h"
#include "world/trial_level.h"

namespace ml {
namespace {

using test::RouteProbe;

// The tests here load a small scene from JSON text, then either step frames or call operations
// directly, and read the result from a RouteProbe whose counters the scene's event lists raise.
// Probe() looks the component up by path on each call, so a scene whose test uses it needs a root
// object called "Probe" that carries a RouteProbe.
class EventsTest : public test::RouteFixture {
 protected:
  RouteProbe* Probe() const { return Comp<RouteProbe>("/Probe"); }
};

// The zone sits around the origin, so a collider at z = 20 is clear of it and one at z = 0 or z =
// 1 overlaps it. Only an object tagged "Player" may run the contact list.
TEST_F(EventsTest, ATriggerZoneFiresOncePerEntryOfItsTagOnly) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Probe", "components": [{"type": "RouteProbe"}]},
    {"name": "Zone", "components": [{"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true},
      {"type": "TriggerEvent", "otherTag": "Player",
       "onContact": [{"target": "/Probe", "component": "RouteProbe", "op": "Ping"},
                     {"target": "/Probe", "component": "RouteProbe", "op": "Pong"}]}]}
  ])"));
  // Both objects start outside, so each later move into the zone is a real entry and not an
  // overlap that existed from the start.
  SceneObject* train = Tagged("Train", "Player", {0, 0, 20});
  SceneObject* car = Tagged("Car", "Traffic", {0, 0, 20});
  Frames(2);
  car->SetPosition({0, 0, 0});
  Frames(5);
  // The car stays inside for the rest of the test, so the later counts also show that its presence
  // adds nothing.
  EXPECT_EQ(Probe()->pings, 0);
  train->SetPosition({0, 0, 0});
  Frames(5);  // staying inside is one entry
  EXPECT_EQ(Probe()->pings, 1);
  // One contact runs the whole list in the scene, so Ping and Pong each count once.
  EXPECT_EQ(Probe()->pongs, 1);
  train->SetPosition({0, 0, 20});
  Frames(2);
  // Leaving and coming back counts as a second entry, which takes pings from 1 to 2. The spot is
  // off centre but still overlaps.
  train->SetPosition({0, 0, 1});
  Frames(2);
  EXPECT_EQ(Probe()->pings, 2);
}

// The counters run on through the whole test: pings go 1, 2, 3 with each activation, and pongs go
// 1 with the deactivation and 2 with the completed animation.
TEST_F(EventsTest, ActivationRelaysFireOnEveryActivationAndDeactivation) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Probe", "components": [{"type": "RouteProbe"}]},
    {"name": "Script", "components": [{"type": "EventScript",
       "onActivated": [{"target": "/Probe", "component": "RouteProbe", "op": "Ping"}],
       "onDeactivated": [{"target": "/Probe", "component": "RouteProbe", "op": "Pong"}]}]},
    {"name": "Anim", "active": false, "components": [
       {"type": "Animator", "clips": [{"name": "Once", "duration": 0.5}]},
       {"type": "AnimationEvent", "onActivated": [{"target": "/Probe", "component": "RouteProbe", "op": "Ping"}],
        "OnAnimComplete": [{"target": "/Probe", "component": "RouteProbe", "op": "Pong"}]}]}
  ])"));
  EXPECT_EQ(Probe()->pings, 1);  // the script's object starts active
  Obj("/Script")->SetActive(false);
  Obj("/Script")->SetActive(true);
  EXPECT_EQ(Probe()->pings, 2);
  EXPECT_EQ(Probe()->pongs, 1);

  // This object was loaded inactive, so its onActivated list had not run yet and the first count
  // was 1 instead of 2.
  Obj("/Anim")->SetActive(true);
  EXPECT_EQ(Probe()->pings, 3);
  // The clip in this scene has no "onEnd" list, so calling the operation by name is what runs
  // OnAnimComplete here.
  CallOp(*Comp<AnimationEvent>("/Anim"), "AnimComplete");
  EXPECT_EQ(Probe()->pongs, 2);
}

// Follows the full chain: the clip ends, its "onEnd" list calls AnimComplete on the same object,
// and that runs the OnAnimComplete list, which pings the probe.
TEST_F(EventsTest, AClipsEndEventReachesOnAnimComplete) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Probe", "components": [{"type": "RouteProbe"}]},
    {"name": "Anim", "components": [{"type": "AnimationEvent",
        "OnAnimComplete": [{"target": "/Probe", "component": "RouteProbe", "op": "Ping"}]},
       {"type": "Animator", "clips": [{"name": "Once", "duration": 0.5,
          "onEnd": [{"target": "/Anim", "component": "AnimationEvent", "op": "AnimComplete"}]}]}]}
  ])"));
  // The clip lasts 0.5 s, so the checks fall just before its end at 0.45 s and just after it at
  // 0.55 s.
  Run(0.45);
  EXPECT_EQ(Probe()->pings, 0);
  Run(0.1);
  EXPECT_EQ(Probe()->pings, 1);
  // Another second is twice the clip's length, so a looping clip would have pinged again by now.
  Run(1.0);
  EXPECT_EQ(Probe()->pings, 1);
}

TEST_F(EventsTest, TheCharacterCameraIsFoundOnceAndThenReused) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Script", "components": [{"type": "EventScript"}]},
    {"name": "FreeLook", "active": false, "components": [{"type": "FreeLookCameraRig"}]}
  ])"));
  auto* script = Comp<EventScript>("/Script");
  // The rig's object is inactive at this point, so the lookup has to reach inactive objects as
  // well.
  script->OnCharacterCam(true);
  EXPECT_TRUE(Shown("/FreeLook"));
  EXPECT_EQ(script->characterCam.Get(), Obj("/FreeLook"));
  // Without its rig the object could not be found again; the stored one is used.
  engine->Destroy(Obj("/FreeLook")->GetComponent<FreeLookCameraRig>());
  // Gives the destroy a frame to take effect, so that the next call can't find the rig by
  // searching for it.
  Frames(1);
  script->OnCharacterCam(false);
  EXPECT_FALSE(Shown("/FreeLook"));
  // Nothing is checked after this call; it only has to return normally in a scene with so little
  // set up.
  script->OnCrouch();

  ASSERT_TRUE(LoadSceneText(R"([{"name": "Script", "components": [{"type": "EventScript"}]}])"));
  // Echo is off only while the expected message is logged. The line is still recorded, which is
  // what Log::Contains relies on below.
  Log::SetEcho(false);
  Comp<EventScript>("/Script")->OnCharacterCam(true);
  Log::SetEcho(true);
  EXPECT_TRUE(Log::Contains("the scene has no FreeLookCameraRig"));
}

TEST_F(EventsTest, AFigureStartsItsListAndSetsItsStateParameters) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Probe", "components": [{"type": "RouteProbe"}]},
    {"name": "Figure", "components": [{"type": "Animator", "parameters": {"Idle": 5}},
       {"type": "BrachAnimController",
        "OnStartEvent": [{"target": "/Probe", "component": "RouteProbe", "op": "Ping"}]}]},
    {"name": "Statue", "components": [{"type": "BrachAnimController"}]}
  ])"));
  // Loading alone must not run OnStartEvent; the list waits for the first frame.
  EXPECT_EQ(Probe()->pings, 0);
  Frames(1);
  EXPECT_EQ(Probe()->pings, 1);
  auto* figure = Comp<BrachAnimController>("/Figure");
  // The scene text doesn't set myAnim, so the controller has to find the Animator on its own
  // object.
  ASSERT_EQ(figure->myAnim.Get(), Comp<Animator>("/Figure"));
  // The two setters write separate parameters: "State" becomes 3 while "Idle" keeps its 5, and the
  // later call changes "Idle" alone.
  figure->OnSetStateForState(3);
  EXPECT_EQ(figure->myAnim->GetInteger("State"), 3);
  EXPECT_EQ(figure->myAnim->GetInteger("Idle"), 5);
  figure->OnSetStateIdle(0);
  EXPECT_EQ(figure->myAnim->GetInteger("Idle"), 0);
  EXPECT_EQ(figure->myAnim->GetInteger("State"), 3);
  Comp<BrachAnimController>("/Statue")->OnSetStateForState(1);  // no state machine: nothing
}

// Sets up a transparent black screen image and a fader placed under "/Cut", the object that a fade
// in closes. The fader therefore sits inside the very object that gets hidden halfway through.
class FadeTest : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    ASSERT_TRUE(LoadSceneText(R"([
      {"name": "Cut", "children": [
         {"name": "Fader", "components": [{"type": "OnEventCall", "blckScreen": "/Screen"}]}]},
      {"name": "Screen", "components": [{"type": "Image", "color": [0, 0, 0, 0]}]}
    ])"));
    Frames(1);
  }
  // The w component of the colour is its alpha, so 0 is clear and 1 is fully dark.
  float Alpha() const { return Comp<Image>("/Screen")->color.w; }
  OnEventCall* Fader() const { return Comp<OnEventCall>("/Cut/Fader"); }
};

// The timeline is alpha 0.5 at 0.5 s, 1 at 1 s when "/Cut" is hidden, 0.5 again at 1.5 s and 0 at
// 2 s. The second half has to go on although the fader's parent is inactive by then.
TEST_F(FadeTest, FadeInDarkensForOneSecondThenClosesTheSceneAndClears) {
  Fader()->OnFadeIn();
  Run(0.5);
  // One frame of a one-second fade moves alpha by 1/60, about 0.017, so a tolerance of 0.02 allows
  // for a single frame of drift.
  EXPECT_NEAR(Alpha(), 0.5f, 0.02f);
  EXPECT_TRUE(Shown("/Cut"));
  Run(0.5);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_FALSE(Shown("/Cut"));
  Run(0.5);
  EXPECT_NEAR(Alpha(), 0.5f, 0.02f);
  // The extra frame lets the fade go past its end, so that alpha can be compared with exactly 0.
  Run(0.5 + Frame);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  EXPECT_FALSE(Shown("/Cut"));
}

TEST_F(FadeTest, FadeOutClearsOverOneSecondOnGameTime) {
  Comp<Image>("/Screen")->color.w = 1.0f;
  Fader()->OnFadOut();
  // With the time scale at 0 a full second of frames must leave the screen dark. The fade then
  // takes its whole second once the scale is back at 1.
  engine->SetTimeScale(0.0f);
  Run(1.0);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  engine->SetTimeScale(1.0f);
  Run(1.0 + Frame);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

// ---- the trial level's tutorial ----------------------------------------------------

struct LessonCase {
  const char* name;
  // The value passed to SetIntSeq: 1, 2 and 3 are lessons, and 0 means that none is waiting.
  int step;
  float throttle;
  // The value of myInt one frame after the throttle is set. It is 0 once the lesson has ended and
  // unchanged while it still waits.
  int stepAfter;
  bool hintHidden;
  // Whether the lesson's end enabled this ring's Animator; the scene loads both rings with theirs
  // disabled.
  bool boostRing;
  bool shieldRing;
};

// Both ring Animators start disabled and "/Hold" starts shown, so any change in them comes from a
// lesson that ended.
class TutorialTest : public EventsTest, public ::testing::WithParamInterface<LessonCase> {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    ASSERT_TRUE(LoadSceneText(R"([
      {"name": "Hold"},
      {"name": "BoostRing", "components": [{"type": "Animator", "enabled": false}]},
      {"name": "ShieldRing", "components": [{"type": "Animator", "enabled": false}]},
      {"name": "Tutorial", "components": [{"type": "TrialLevel", "holdPlay": "/Hold",
         "ringAnimBooster": "/BoostRing", "ringAnimShield": "/ShieldRing"}]}
    ])"));
    Frames(1);
  }
  TrialLevel* Tutorial() const { return Comp<TrialLevel>("/Tutorial"); }
  bool Enabled(const char* path) const { return Comp<Animator>(path)->Enabled(); }
};

// Each case sets a step, applies one throttle value for one frame and checks the result. It then
// shows that a waiting lesson can still end, or that an ended one stays ended.
TEST_P(TutorialTest, ALessonEndsOnTheFirstPushPastHalf) {
  const LessonCase& c = GetParam();
  Tutorial()->SetIntSeq(c.step);
  SetThrottle(c.throttle);
  Frames(1);
  EXPECT_EQ(Tutorial()->myInt, c.stepAfter);
  EXPECT_EQ(Shown("/Hold"), !c.hintHidden);
  EXPECT_EQ(Enabled("/BoostRing"), c.boostRing);
  EXPECT_EQ(Enabled("/ShieldRing"), c.shieldRing);
  // The message belongs to the boost lesson alone, so its count also shows that the lesson ended
  // exactly once.
  EXPECT_EQ(LogCount("Once for Booster"), c.boostRing ? 1 : 0);

  if (c.stepAfter != 0) {  // still waiting: just past half ends it
    SetThrottle(0.51f);
    Frames(1);
    EXPECT_EQ(Tutorial()->myInt, 0);
    return;
  }
  // Nothing more until a scene event sets the next step.
  Comp<Animator>("/BoostRing")->SetEnabled(false);
  Comp<Animator>("/ShieldRing")->SetEnabled(false);
  // The rings and the hint are put back to their starting state, because a lesson that ended a
  // second time would otherwise change nothing visible.
  Obj("/Hold")->SetActive(true);
  // The throttle rests at 0 for a frame so that the following 1.0 is a fresh push and not the old
  // one still held.
  SetThrottle(0.0f);
  Frames(1);
  SetThrottle(1.0f);
  Frames(3);
  EXPECT_FALSE(Enabled("/BoostRing"));
  EXPECT_FALSE(Enabled("/ShieldRing"));
  EXPECT_EQ(LogCount("Once for Booster"), c.boostRing ? 1 : 0);
  EXPECT_TRUE(Shown("/Hold"));
}

// The threshold is strict: with step 2, a throttle of 0.6 ends the lesson, sets myInt to 0, hides
// the hint and enables the boost ring, while 0.5 leaves all of that untouched. Step 0 ignores even
// a full 1.0.
INSTANTIATE_TEST_SUITE_P(Cases, TutorialTest,
                         ::testing::Values(LessonCase{"HoldLesson", 1, 0.6f, 0, true, false, false},
                                           LessonCase{"ExactlyHalfIsNoPush", 1, 0.5f, 1, false, false, false},
                                           LessonCase{"BoostLesson", 2, 0.6f, 0, true, true, false},
                                           LessonCase{"BoostLessonWaitsForAPush", 2, 0.5f, 2, false, false, false},
                                           LessonCase{"ShieldLesson", 3, 0.6f, 0, true, false, true},
                                           LessonCase{"IdleIgnoresTheThrottle", 0, 1.0f, 0, false, false, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// The TrialLevel is added with none of its fields set, so it has to reach the train that the HUD
// scene spawned without any reference from the scene.
TEST_F(EventsTest, TheTutorialBrakesAndReleasesTheLevelsTrain) {
  LoadHud(0);
  SceneObject* host = engine->CreateObject("Tutorial");
  auto* tutorial = host->AddComponent<TrialLevel>();
  tutorial->StopPlayer();
  EXPECT_TRUE(Controls()->brake);
  tutorial->MovePlayer();
  EXPECT_FALSE(Controls()->brake);
}

// ---- the mission scene --------------------------------------------------------------

class MissionTest : public EventsTest {
 protected:
  // `spawn` is pasted into the middle of the component's JSON, so a non-empty fragment has to end
  // with a comma. Passing another value lets a test leave the spawn point out.
  void LoadMission(const std::string& spawn = R"("spawnLocation": "/Spawn", )") {
    ASSERT_TRUE(LoadSceneText(R"([
      {"name": "Spawn", "position": [5, 0, 7], "rotation": [0, 90, 0]},
      {"name": "Crash", "active": false}, {"name": "Heli"}, {"name": "Aid"},
      {"name": "Mission", "components": [{"type": "MissionManager", )" + spawn +
                              R"("crashAnimation": "/Crash", "crashedHeli": "/Heli", "firstAidBox": "/Aid"}]}
    ])"));
    Frames(1);
  }
  MissionManager* Mission() const { return Comp<MissionManager>("/Mission"); }
};

TEST_F(MissionTest, TheStoredVehicleIsSpawnedOnTheSpawnPoint) {
  // The index has to be stored before the scene loads, since the train is already spawned after
  // the load and its first frame.
  engine->store.SetInt(keys::SelectedPlayerCarIndex, 2);
  LoadMission();
  SceneObject* train = Mission()->player.Get();
  ASSERT_TRUE(train);
  EXPECT_EQ(train->name, "Train2(Clone)");
  EXPECT_EQ(Mission()->selectedVehIndex, 2);
  EXPECT_NEAR(glm::distance(train->Position(), glm::vec3(5, 0, 7)), 0.0f, 1e-4f);
  // The train takes the spawn point's rotation as well as its position.
  EXPECT_NEAR(train->EulerAngles().y, 90.0f, 1e-3f);

  // The crash view swaps the objects: the animation shows while the train, the helicopter and the
  // box hide. OnLevel_1_GamePlay reverses each of these.
  Mission()->OnLevel_1_CrahAnim();
  EXPECT_TRUE(Shown("/Crash"));
  EXPECT_FALSE(train->ActiveSelf());
  EXPECT_FALSE(Shown("/Heli"));
  EXPECT_FALSE(Shown("/Aid"));
  Mission()->OnLevel_1_GamePlay();
  EXPECT_FALSE(Shown("/Crash"));
  EXPECT_TRUE(train->ActiveSelf());
  EXPECT_TRUE(Shown("/Heli"));
  EXPECT_TRUE(Shown("/Aid"));
}

// With 11 trains the valid indices are 0 to 10, so 99 is reported in the log and train 0 is used.
TEST_F(MissionTest, AnIndexOutsideTheCatalogueFallsBackToTrainZero) {
  Log::SetEcho(false);
  engine->store.SetInt(keys::SelectedPlayerCarIndex, 99);
  LoadMission();
  Log::SetEcho(true);
  ASSERT_TRUE(Mission()->player);
  EXPECT_EQ(Mission()->player->name, "Train0(Clone)");
  EXPECT_TRUE(Log::Contains("\"SelectedPlayerCarIndex\" 99 is outside the catalogue's 11 trains; using train 0"));
}

TEST_F(MissionTest, WithoutASpawnPointNoTrainIsSpawned) {
  Log::SetEcho(false);
  LoadMission("");
  Log::SetEcho(true);
  EXPECT_FALSE(Mission()->player);
  EXPECT_TRUE(Log::Contains("no spawnLocation; no train is spawned"));
  // There is no train to hide here, and the crash animation still has to be shown.
  Mission()->OnLevel_1_CrahAnim();
  EXPECT_TRUE(Shown("/Crash"));
}

}  // namespace
}  // namespace ml
