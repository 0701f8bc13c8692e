// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <functional>

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// Receives the clips' end events.
class EndProbe : public Behaviour {
 public:
  // Counts each call instead of setting a flag, so an end event that runs twice shows up as 2.
  int completions = 0;
  void AnimComplete() { ++completions; }
  // Registering the method as an operation is what lets a clip's onEnd entry reach it by the name
  // "AnimComplete".
  static void Reflect(TypeBuilder<EndProbe>& b) { b.Op("AnimComplete", &EndProbe::AnimComplete); }
};

constexpr float Frame = 1.0f / 60.0f;

// Load fills the three pointers, and they are good until the next load replaces the scene. Tests
// that call LoadSceneText themselves do not set them and look up their own objects.
class AnimatorTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The type has to be registered before the first load, because scenes refer to EndProbe by its
    // name.
    TypeRegistry::Get().Add<EndProbe, Behaviour>("EndProbe");
  }

  // "Figure" carries an animator with `clips` (and `extra` fields); "Relay" an EndProbe.
  void Load(const std::string& clips, const std::string& extra = "") {
    // The extra fields are pasted straight after the clips array, so unless empty they have to
    // begin with a comma.
    ASSERT_TRUE(LoadSceneText(R"([
      {"name": "Relay", "components": [{"type": "EndProbe"}]},
      {"name": "Figure", "components": [{"type": "Animator", "clips": )" + clips + extra + R"(}]}
    ])", "AnimatorTest"));
    figure = engine->FindByName("Figure");
    animator = figure->GetComponent<Animator>();
    probe = engine->FindByName("Relay")->GetComponent<EndProbe>();
    ASSERT_TRUE(animator && probe);
  }
  std::string Playing() const { return animator->CurrentClip() ? animator->CurrentClip()->name : "(none)"; }

  SceneObject* figure = nullptr;
  Animator* animator = nullptr;
  EndProbe* probe = nullptr;
};

const char* const OnEnd = R"([{"target": "/Relay", "component": "EndProbe", "op": "AnimComplete"}])";

// The clip names no parameter, so it plays by default. It goes from scale 1 to 2 in half a second,
// which makes 1.5 the value at 0.25 s. The single number in "from" stands for the same scale on
// all three axes.
std::string GrowClip(const std::string& name, bool loop) {
  return R"({"name": ")" + name + R"(", "property": "scale", "from": 1, "to": [2, 2, 2], "duration": 0.5, "loop": )" +
         (loop ? "true" : "false") + R"(, "onEnd": )" + OnEnd + "}";
}

TEST_F(AnimatorTest, ParametersReadZeroUntilSetAndStartFromTheScene) {
  Load("[]", R"(, "parameters": {"RingFill": 2})");
  // Nothing has named "Crashed" yet, and it still reads 0 instead of failing.
  EXPECT_EQ(animator->GetInteger("Crashed"), 0);
  EXPECT_EQ(animator->GetInteger("RingFill"), 2);
  // Setting 0 has to replace the 2 from the scene, and not be taken for an unset value that falls
  // back to it.
  animator->SetInteger("RingFill", 0);
  animator->SetInteger("Crashed", -3);
  EXPECT_EQ(animator->GetInteger("RingFill"), 0);
  EXPECT_EQ(animator->GetInteger("Crashed"), -3);
  EXPECT_EQ(Playing(), "(none)");
}

TEST_F(AnimatorTest, ClipIsChosenByParameterValue) {
  // The default clip is listed first on purpose: a matching clip still wins.
  Load(R"([{"name": "Run"},
           {"name": "CrashA", "parameter": "Crashed", "value": 1},
           {"name": "CrashB", "parameter": "Crashed", "value": 2},
           {"name": "CrashC", "parameter": "Crashed", "value": 3},
           {"name": "Spare", "parameter": "Crashed", "value": 3},
           {"name": "Walk", "parameter": "SetAnimInt", "value": 1}])");
  struct Row {
    const char* parameter;
    int value;
    const char* expected;
  };
  // Order matters, as each row keeps the values set before it. With "SetAnimInt" at 1, CrashB
  // plays on because "Crashed" is still 2 and CrashB is listed before Walk. Once "Crashed" is 0
  // Walk gets its turn, and with both at 0 the choice falls back to Run.
  const Row rows[] = {
      {"Crashed", 0, "Run"},     {"Crashed", 1, "CrashA"}, {"Crashed", 3, "CrashC"},  // first of two matches
      {"Crashed", 7, "Run"},     {"Crashed", 2, "CrashB"}, {"SetAnimInt", 1, "CrashB"},  // earlier clip wins
      {"Crashed", 0, "Walk"},    {"SetAnimInt", 0, "Run"},
  };
  // Before any call the parameters read 0 and no clip asks for 0, so the clip without a parameter
  // plays.
  EXPECT_EQ(Playing(), "Run");
  for (const Row& r : rows) {
    animator->SetInteger(r.parameter, r.value);
    EXPECT_EQ(Playing(), r.expected) << r.parameter << " = " << r.value;
  }
}

TEST_F(AnimatorTest, NoMatchAndNoDefaultPlaysNothing) {
  Load(R"([{"name": "Walk", "parameter": "SetAnimInt", "value": 1}])");
  EXPECT_EQ(Playing(), "(none)");
  // Time passes with no clip chosen; the animator still has to pick up Walk afterwards.
  Run(1.0);
  animator->SetInteger("SetAnimInt", 1);
  EXPECT_EQ(Playing(), "Walk");
}

TEST_F(AnimatorTest, EndEventRunsOnceThenTheEndPoseHolds) {
  Load("[" + GrowClip("Grow", false) + "]");
  // Half of the 0.5 s has passed, so the scale is halfway between 1 and 2 and the end event is
  // still to come.
  Run(0.25);
  EXPECT_NEAR(figure->LocalScale().x, 1.5f, 0.02f);
  EXPECT_EQ(probe->completions, 0);
  Run(0.25);
  EXPECT_EQ(probe->completions, 1) << "ends on the frame that reaches its duration";
  EXPECT_TRUE(animator->ClipEnded());
  Run(2.0);
  EXPECT_EQ(probe->completions, 1);
  EXPECT_FLOAT_EQ(figure->LocalScale().x, 2.0f);
  // The clock stops at the duration and does not run on through the extra 2 s, so the pose stays
  // exactly at the end value.
  EXPECT_FLOAT_EQ(animator->ClipTime(), 0.5f);
}

TEST_F(AnimatorTest, LoopingClipWrapsAndNeverRunsItsEndEvent) {
  Load("[" + GrowClip("Pulse", true) + "]");
  // That is 3.25 s, six full rounds and half of a seventh, so the clip stands near 0.25 s and the
  // scale near 1.5. The tolerances are a little over one frame, which is worth 0.017 s on the
  // clock and 0.033 on the scale.
  Run(0.5 * 6 + 0.25);
  EXPECT_EQ(probe->completions, 0);
  EXPECT_NEAR(animator->ClipTime(), 0.25f, 0.02f);
  EXPECT_NEAR(figure->LocalScale().y, 1.5f, 0.05f);
}

TEST_F(AnimatorTest, OnlyAChangeOfClipRestartsIt) {
  Load(R"([{"name": "Idle", "duration": 1},
           {"name": "Crash", "parameter": "Crashed", "value": 1, "duration": 1},
           {"name": "Walk", "parameter": "SetAnimInt", "value": 1, "duration": 1}])");
  animator->SetInteger("SetAnimInt", 1);
  Run(0.5);
  animator->SetInteger("SetAnimInt", 1);  // same value
  EXPECT_NEAR(animator->ClipTime(), 0.5f, 1e-3f);
  animator->SetInteger("Crashed", 5);  // another value that keeps Walk playing
  EXPECT_EQ(Playing(), "Walk");
  EXPECT_NEAR(animator->ClipTime(), 0.5f, 1e-3f);
  // Crash is listed before Walk and so takes over although "SetAnimInt" is still 1. That 1 is also
  // why Walk returns as soon as "Crashed" goes back to 0.
  animator->SetInteger("Crashed", 1);
  EXPECT_EQ(Playing(), "Crash");
  EXPECT_EQ(animator->ClipTime(), 0.0f);
  Run(0.25);
  animator->SetInteger("Crashed", 0);
  EXPECT_EQ(Playing(), "Walk");
  EXPECT_EQ(animator->ClipTime(), 0.0f) << "coming back to a clip starts it again";
}

// Each row stops the clock of the animator in its own way and then lets it go again.
TEST_F(AnimatorTest, HeldAnimatorsKeepTheirPoseAndTime) {
  struct Row {
    const char* name;
    // Both functions are given the engine and the animator, so one table can cover holds on the
    // whole game, on the object and on the component.
    std::function<void(Engine&, Animator&)> hold;
    std::function<void(Engine&, Animator&)> release;
  };
  const Row rows[] = {
      {"disabled", [](Engine&, Animator& a) { a.SetEnabled(false); },
       [](Engine&, Animator& a) { a.SetEnabled(true); }},
      {"time scale 0", [](Engine& e, Animator&) { e.SetTimeScale(0.0f); },
       [](Engine& e, Animator&) { e.SetTimeScale(1.0f); }},
      {"object inactive", [](Engine&, Animator& a) { a.Owner().SetActive(false); },
       [](Engine&, Animator& a) { a.Owner().SetActive(true); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Load("[" + GrowClip("Grow", false) + "]");
    Run(0.25);
    const float scale = figure->LocalScale().x;
    r.hold(*engine, *animator);
    Run(1.0);
    // A second went by during the hold. Had the clock run on, the clip would have ended at 0.5 s
    // and called the probe.
    EXPECT_NEAR(animator->ClipTime(), 0.25f, 1e-3f);
    EXPECT_FLOAT_EQ(figure->LocalScale().x, scale);
    EXPECT_EQ(probe->completions, 0);
    r.release(*engine, *animator);
    // The remaining 0.25 s and one frame for rounding are enough only if the clip goes on from
    // where it was held; started again from 0 it would be about halfway.
    Run(0.25 + Frame);
    EXPECT_EQ(probe->completions, 1);
    EXPECT_FLOAT_EQ(figure->LocalScale().x, 2.0f);
  }
}

// A real-time animator (a loading screen's wait) runs on through a frozen game.
TEST_F(AnimatorTest, RealTimeAnimatorRunsAtTimeScaleZero) {
  Load("[" + GrowClip("Grow", false) + "]", R"(, "realTime": true)");
  engine->SetTimeScale(0.0f);
  Run(0.25);
  // An animator on game time would still read 0 here, since it gets no time at scale 0.
  EXPECT_NEAR(animator->ClipTime(), 0.25f, 1e-3f);
  Run(0.25 + Frame);
  EXPECT_EQ(probe->completions, 1);
  EXPECT_FLOAT_EQ(figure->LocalScale().x, 2.0f);
}

TEST_F(AnimatorTest, ParameterSetWhileDisabledTakesEffectWhenEnabled) {
  Load(R"([{"name": "Idle"}, {"name": "Drain", "parameter": "RingFill", "value": 1, "property": "position",
            "from": [0, 0, 0], "to": [0, 10, 0]}])");
  // Drain begins at y 0, so starting at 5 makes it visible if the disabled animator poses after
  // all.
  figure->SetLocalPosition({0, 5, 0});
  animator->SetEnabled(false);
  animator->SetInteger("RingFill", 1);
  EXPECT_EQ(figure->LocalPosition().y, 5.0f) << "a disabled animator does not pose";
  Run(0.5);
  animator->SetEnabled(true);
  EXPECT_EQ(Playing(), "Drain");
  // The half second spent disabled does not count towards the clip, which starts when the animator
  // is enabled.
  EXPECT_EQ(animator->ClipTime(), 0.0f);
  Run(0.5);
  // The clip gives no duration, and reaching 5 of 10 after half a second relies on a default of
  // one second.
  EXPECT_NEAR(figure->LocalPosition().y, 5.0f, 0.2f);
}

TEST_F(AnimatorTest, EndEventMaySwitchOffItsOwnAnimator) {
  // The end event of "Go" disables the animator that runs it; it can be started again.
  Load(R"([{"name": "Idle", "loop": true},
           {"name": "Go", "parameter": "Step", "value": 1, "duration": 0.2,
            "onEnd": [{"target": "/Relay", "component": "EndProbe", "op": "AnimComplete"},
                      {"target": "/Figure", "component": "Animator", "op": "SetEnabled", "arg": false}]}])");
  animator->SetInteger("Step", 1);
  // Go ends at 0.2 s. The rest of the second shows that its event does not run again once the
  // animator is off.
  Run(1.0);
  EXPECT_EQ(probe->completions, 1);
  EXPECT_FALSE(animator->Enabled());
  // Going back to 0 before enabling makes Idle the current clip, so that setting 1 is a real
  // change of clip and starts Go from the beginning.
  animator->SetInteger("Step", 0);
  animator->SetEnabled(true);
  animator->SetInteger("Step", 1);
  Run(1.0);
  EXPECT_EQ(probe->completions, 2);
}

TEST_F(AnimatorTest, RotationClipsTargetAChildInEulerDegrees) {
  ASSERT_TRUE(LoadSceneText(R"([{"name": "Gate", "children": [{"name": "Arm"}], "components": [
      {"type": "Animator", "clips": [{"property": "rotation", "target": "Arm", "from": [0, 0, 0], "to": [0, 0, 90],
                                      "duration": 1}]}]}])",
                            "AnimatorTest"));
  SceneObject* arm = engine->FindByName("Arm");
  Run(0.5);
  // The tolerance is less than the 1.5 degrees the arm turns in one frame (90 / 60), so the clip
  // has to be on time to the frame.
  EXPECT_NEAR(arm->LocalEulerAngles().z, 45.0f, 1.0f);
  // The clip's target is the child, so the object that carries the animator must stay unturned.
  EXPECT_EQ(engine->FindByName("Gate")->LocalEulerAngles(), glm::vec3(0.0f));
}

// The HUD ring: "RingFill" = 1 drains the fill over the boost time and its end
// event is the boost's end; 2 refills it to show stock is ready.
TEST_F(AnimatorTest, RingFillDrainTimesTheBoostAndCallsItsEndOnce) {
  // The scene needs the Image type to load, so a build without it skips the test and does not fail
  // it.
  if (!TypeRegistry::Get().Find("Image")) GTEST_SKIP() << "UI widgets are not registered in this build";
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Relay", "components": [{"type": "EndProbe"}]},
    {"name": "Ring", "components": [{"type": "Image", "fillAmount": 1},
      {"type": "Animator", "parameters": {"RingFill": 0}, "clips": [
        {"name": "Full", "parameter": "RingFill", "value": 0, "property": "fill", "from": 1, "to": 1, "duration": 0},
        {"name": "Drain", "parameter": "RingFill", "value": 1, "property": "fill", "from": 1, "to": 0, "duration": 5,
         "onEnd": [{"target": "/Relay", "component": "EndProbe", "op": "AnimComplete"}]},
        {"name": "Ready", "parameter": "RingFill", "value": 2, "property": "fill", "from": 0, "to": 1, "duration": 0.5}]}]}
  ])", "AnimatorTest"));
  auto* ring = engine->FindByName("Ring")->GetComponent<Animator>();
  auto* image = engine->FindByName("Ring")->GetComponent<Image>();
  auto* relay = engine->FindByName("Relay")->GetComponent<EndProbe>();
  // With "RingFill" at 0 the Full clip holds the ring at 1; the time spent here must not count
  // towards the drain.
  Run(1.0);
  ring->SetInteger("RingFill", 1);
  Run(2.5);
  EXPECT_NEAR(image->fillAmount, 0.5f, 0.01f);
  EXPECT_EQ(relay->completions, 0);
  // Two runs of 2.5 s make up the 5 s duration, so the end event falls in this run and leaves the
  // fill at exactly 0.
  Run(2.5);
  EXPECT_EQ(relay->completions, 1);
  EXPECT_EQ(image->fillAmount, 0.0f);
  Run(3.0);
  EXPECT_EQ(relay->completions, 1);
  ring->SetInteger("RingFill", 2);
  Run(0.5);
  EXPECT_EQ(image->fillAmount, 1.0f);
  ring->SetInteger("RingFill", 1);  // the next boost
  // Drain was chosen anew after Ready, so it takes its full 5 s again before the second end event.
  Run(5.0);
  EXPECT_EQ(relay->completions, 2);
}

TEST_F(AnimatorTest, AnUninterruptibleClipPlaysOutBeforeAChangeTakesEffect) {
  Load(R"([{"name": "Ready", "parameter": "RingFill", "value": 0, "duration": 0.2},
           {"name": "Running", "parameter": "RingFill", "value": 1, "duration": 5, "uninterruptible": true,
            "onEnd": [{"target": "/Relay", "component": "EndProbe", "op": "AnimComplete"}]},
           {"name": "Refill", "parameter": "RingFill", "value": 2, "duration": 0.5}])");
  animator->SetInteger("RingFill", 1);
  EXPECT_EQ(Playing(), "Running") << "an interruptible clip gives way at once";
  Run(2.0);
  // The new value is stored at once, but the choice of clip is put off until the running clip has
  // ended.
  animator->SetInteger("RingFill", 2);  // a purchase while the timed clip runs
  EXPECT_EQ(Playing(), "Running");
  EXPECT_NEAR(animator->ClipTime(), 2.0f, 1e-3f);
  // Enabling an animator normally chooses its clip anew, and with "RingFill" at 2 that would be
  // Refill. An uninterruptible clip in progress is exempt from this.
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  EXPECT_EQ(Playing(), "Running") << "nor does enabling it again cut it short";
  // With the 2 s already played this stops one frame short of 5 s, which pins the end event to the
  // single frame that follows.
  Run(3.0 - Frame);
  EXPECT_EQ(probe->completions, 0);
  Frames(1);
  EXPECT_EQ(probe->completions, 1) << "it runs its full length";
  EXPECT_EQ(Playing(), "Refill") << "then the held change takes effect";
  EXPECT_EQ(animator->ClipTime(), 0.0f);
  animator->SetInteger("RingFill", 1);
  Run(0.1);
  animator->SetInteger("RingFill", 0);
  // Running was 0.1 s in, so it ends within these 5 s and counts a second time. The value held by
  // then is 0, which selects Ready.
  Run(5.0);
  EXPECT_EQ(probe->completions, 2);
  EXPECT_EQ(Playing(), "Ready");
}

TEST_F(AnimatorTest, AnEndedOneShotClipSetAgainPlaysAgain) {
  // A ring that timed an effect and was left empty times the next one.
  Load("[" + GrowClip("Grow", false) + "]");
  // No clip uses "Any", but setting it still makes the animator choose again. The choice is Grow
  // once more, and as that clip has not ended it keeps its time.
  animator->SetInteger("Any", 1);  // a clip still playing plays on
  Run(0.25);
  EXPECT_NEAR(animator->ClipTime(), 0.25f, 1e-3f);
  Run(0.5);
  ASSERT_EQ(probe->completions, 1);
  // The value is the same 1 as before, so it is the call and not a change of value that starts the
  // ended clip again.
  animator->SetInteger("Any", 1);
  EXPECT_EQ(animator->ClipTime(), 0.0f);
  EXPECT_FALSE(animator->ClipEnded());
  Run(0.5);
  EXPECT_EQ(probe->completions, 2);
}

TEST_F(AnimatorTest, BadClipDataIsReportedWithItsPath) {
  struct Row {
    const char* clip;
    const char* message;
  };
  // Most messages start with the path of the faulty value inside the component, where /clips/0 is
  // the first clip. The "Explode" row expects just the wording that names the operation.
  const Row rows[] = {
      {R"({"name": "A", "speed": 2})", "/clips/0/speed: animation clip has no key \"speed\""},
      {R"({"property": "alpha"})", "/clips/0/property: unknown property \"alpha\""},
      {R"({"duration": -1})", "/clips/0/duration: a clip's duration is seconds, 0 or more"},
      {R"({"value": 1.5})", "/clips/0/value: expected an integer"},
      {R"({"target": "Nowhere"})", "/clips/0/target: no object at path \"Nowhere\""},
      {R"({"onEnd": [{"target": "/Figure", "component": "Animator", "op": "Explode"}]})",
       "Animator has no operation \"Explode\""},
      {R"(3)", "/clips/0: expected an animation clip"},
  };
  // These errors are expected and kept out of the output. The setting belongs to the shared log,
  // so it is turned on again at the end for later tests.
  Log::SetEcho(false);
  for (const Row& r : rows) {
    // Cleared for each row, so that a message from an earlier one cannot satisfy this check.
    Log::Clear();
    EXPECT_FALSE(LoadSceneText(std::string(R"([{"name": "Figure", "components": [{"type": "Animator", "clips": [)") +
                                   r.clip + "]}]}]",
                               "AnimatorTest"))
        << r.clip;
    EXPECT_TRUE(Log::Contains(r.message)) << r.clip;
  }
  Log::Clear();
  EXPECT_FALSE(LoadSceneText(R"([{"name": "F", "components": [{"type": "Animator", "parameters": {"Crashed": "yes"}}]}])",
                             "AnimatorTest"));
  EXPECT_TRUE(Log::Contains("/parameters/Crashed: expected an integer"));
  Log::SetEcho(true);
}

// Calm motion slows a clip by its calmSpeed; 0 holds it where it is.
TEST_F(AnimatorTest, CalmMotionPlaysAtTheCalmSpeed) {
  Load("[" + GrowClip("Grow", true) + "]", R"(, "calmSpeed": 0.5)");
  engine->reduceMotion = true;
  // Six frames at half speed move the clip by three, 0.05 s, well inside its 0.5 s, so no wrap
  // disturbs the comparison.
  Frames(6);
  EXPECT_NEAR(animator->ClipTime(), 3 * Frame, 1e-4f) << "half speed";
  // The field is changed while the clip plays, and the new speed has to apply from the next frame
  // without a reload.
  animator->calmSpeed = 0.0f;
  const float held = animator->ClipTime();
  Frames(6);
  EXPECT_FLOAT_EQ(animator->ClipTime(), held) << "held still";
  // calmSpeed is still 0 at this point, so the clip can move again only because the speed is
  // ignored when calm motion is off.
  engine->reduceMotion = false;
  Frames(6);
  EXPECT_NEAR(animator->ClipTime(), held + 6 * Frame, 1e-4f) << "full speed without calm motion";
}

}  // namespace
}  // namespace ml
