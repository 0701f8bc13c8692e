// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// Timed routines: waits in game time against real time under the time scale, and the
// owner rules (deactivating the object ends routines and scheduled calls, disabling
// the behaviour alone does not), including a routine that switches off or destroys
// its own object while it runs.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/reflect/type_builder.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

std::vector<int> trail;  // kept outside the behaviour, which may be gone before it is read

class Clockwork : public Behaviour {
 public:
  int resumed = 0;
  int ticks = 0;        // routine ticks, one per frame
  int calls = 0;        // scheduled "Tick" calls

  Routine WaitOnce(RoutineWait wait) {
    co_await wait;
    ++resumed;
  }
  Routine TickEveryFrame() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  // Switches its own object off in the middle of a run, then touches its own state and
  // waits: the wait must never end and nothing may be touched after the routine is gone.
  Routine SwitchOffMidRun(bool firstRun) {
    trail.push_back(1);
    if (!firstRun) co_await NextFrame();
    trail.push_back(2);
    Owner().SetActive(false);
    ++ticks;  // its own state, and the routine's frame, are still there
    trail.push_back(3);
    co_await WaitGame(0.1);
    trail.push_back(4);
  }
  Routine DestroyOwnObject() {
    trail.push_back(1);
    Engine::Current().Destroy(&Owner());
    co_await NextFrame();
    trail.push_back(2);
    co_await NextFrame();
    trail.push_back(3);
  }
  Routine StopSelf() {
    trail.push_back(1);
    StopAllRoutines();
    trail.push_back(2);
    co_await NextFrame();
    trail.push_back(3);
  }
  void Tick() { ++calls; }

  static void Reflect(TypeBuilder<Clockwork>& b) { b.Op("Tick", &Clockwork::Tick); }
};

class RoutineTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TypeRegistry::Get().Add<Clockwork, Behaviour>("Clockwork");
    parent = engine->CreateObject("Parent");
    object = engine->CreateObject("Clock", parent);
    clock = object->AddComponent<Clockwork>();
    engine->Step(1.0f / 60);
  }
  SceneObject* parent = nullptr;
  SceneObject* object = nullptr;
  Clockwork* clock = nullptr;
};

TEST_F(RoutineTest, WaitsRunOnTheirClock) {
  struct Case {
    const char* name;
    RoutineWait wait;
    float timeScale;
    int framesBefore;  // at 60 frames a second: still waiting after this many
    int framesAt;      // resumed after this many; -1: not within ten seconds
  };
  const Case cases[] = {
      {"game time ends on its frame", WaitGame(1.0), 1.0f, 59, 60},
      {"game time stands still at time scale 0", WaitGame(1.0), 0.0f, 600, -1},
      {"game time at half speed", WaitGame(1.0), 0.5f, 119, 120},
      {"game time at double speed", WaitGame(1.0), 2.0f, 29, 30},
      {"real time runs on at time scale 0", WaitReal(1.0), 0.0f, 59, 60},
      {"real time ignores double speed", WaitReal(1.0), 2.0f, 59, 60},
      {"a zero wait ends at the next frame", WaitGame(0.0), 1.0f, 0, 1},
      {"the next frame", NextFrame(), 0.0f, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine->SetTimeScale(c.timeScale);
    clock->resumed = 0;
    ASSERT_TRUE(clock->StartRoutine(clock->WaitOnce(c.wait)));
    Frames(c.framesBefore);
    EXPECT_EQ(clock->resumed, 0);
    if (c.framesAt >= 0) {
      Frames(c.framesAt - c.framesBefore);
      EXPECT_EQ(clock->resumed, 1);
    }
    clock->StopAllRoutines();
  }
}

TEST_F(RoutineTest, GameWaitResumesWhereTheFreezeStoppedIt) {
  clock->StartRoutine(clock->WaitOnce(WaitGame(1.0)));
  Frames(30);
  engine->SetTimeScale(0.0f);
  Frames(600);
  EXPECT_EQ(clock->resumed, 0);
  engine->SetTimeScale(1.0f);
  Frames(29);
  EXPECT_EQ(clock->resumed, 0);
  Frames(1);
  EXPECT_EQ(clock->resumed, 1);
}

TEST_F(RoutineTest, DeactivationEndsRoutinesAndScheduledCalls) {
  struct Case {
    const char* name;
    std::function<void()> act;
    bool keepsRunning;
  };
  const std::vector<Case> cases = {
      {"the behaviour disabled", [this] { clock->SetEnabled(false); }, true},
      {"the object switched off", [this] { object->SetActive(false); }, false},
      {"the parent switched off", [this] { parent->SetActive(false); }, false},
      {"the behaviour disabled, then the object switched off",
       [this] {
         clock->SetEnabled(false);
         object->SetActive(false);
       },
       false},
      {"the behaviour disabled, then its parent switched off",
       [this] {
         clock->SetEnabled(false);
         parent->SetActive(false);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock->ticks = clock->calls = 0;
    ASSERT_TRUE(clock->StartRoutine(clock->TickEveryFrame()));
    clock->InvokeRepeating("Tick", 0.0f, 1.0f / 60);
    clock->Invoke("Tick", 0.5f);
    Frames(10);
    c.act();
    const int ticks = clock->ticks, calls = clock->calls;
    Frames(60);
    if (c.keepsRunning) {
      EXPECT_GT(clock->ticks, ticks + 50);
      EXPECT_GT(clock->calls, calls + 50);
      EXPECT_EQ(engine->RoutineCount(), 1u);
      EXPECT_TRUE(clock->IsInvoking("Tick"));
    } else {
      EXPECT_EQ(clock->ticks, ticks);
      EXPECT_EQ(clock->calls, calls);
      EXPECT_EQ(engine->RoutineCount(), 0u);
      EXPECT_FALSE(clock->IsInvoking("Tick"));
    }
    // Switching back on does not bring them back.
    parent->SetActive(true);
    object->SetActive(true);
    clock->SetEnabled(true);
    const int ticksOn = clock->ticks, callsOn = clock->calls;
    Frames(5);
    EXPECT_EQ(clock->ticks > ticksOn, c.keepsRunning);
    EXPECT_EQ(clock->calls > callsOn, c.keepsRunning);
    clock->StopAllRoutines();
    clock->CancelInvoke();
  }
}

TEST_F(RoutineTest, InactiveObjectStartsNoRoutine) {
  object->SetActive(false);
  EXPECT_FALSE(clock->StartRoutine(clock->WaitOnce(NextFrame())));
  object->SetActive(true);
  Frames(2);
  EXPECT_EQ(clock->resumed, 0);
  EXPECT_EQ(engine->RoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineEndingItsOwnOwner) {
  struct Case {
    const char* name;
    std::function<Routine(Clockwork&)> routine;
    std::vector<int> trail;
    bool objectLives;
  };
  const std::vector<Case> cases = {
      {"switches its object off in its first run", [](Clockwork& c) { return c.SwitchOffMidRun(true); }, {1, 2, 3},
       true},
      {"switches its object off after a wait", [](Clockwork& c) { return c.SwitchOffMidRun(false); }, {1, 2, 3}, true},
      {"destroys its object", [](Clockwork& c) { return c.DestroyOwnObject(); }, {1, 2}, false},
      {"stops every routine of its owner, itself too", [](Clockwork& c) { return c.StopSelf(); }, {1, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trail.clear();
    SceneObject* o = engine->CreateObject("Self");
    Ref<Clockwork> self = o->AddComponent<Clockwork>();
    Ref<SceneObject> selfObject = o;
    engine->Step(1.0f / 60);
    self->StartRoutine(c.routine(*self.Get()));
    Frames(30);
    EXPECT_EQ(engine->RoutineCount(), 0u);
    EXPECT_EQ(static_cast<bool>(selfObject), c.objectLives);
    EXPECT_EQ(trail, c.trail);
    if (selfObject) engine->DestroyImmediate(selfObject.Get());
  }
}

}  // namespace
}  // namespace ml
