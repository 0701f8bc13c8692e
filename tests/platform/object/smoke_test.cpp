// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// Takes one small scene through loading, hooks, events, routines, delayed calls and destruction in
// a single run, then checks the messages for a faulty scene. Probe logs its hooks to a shared list
// and counts frames in a field. The stages build on each other, so their order matters, and the
// list is cleared between some of them.
std::vector<std::string> calls;

class Probe : public Behaviour {
 public:
  int count = 0;
  float speed = 1;
  Ref<SceneObject> other;
  EventList onPing;
  void OnCreate() override { calls.push_back(Owner().name + ".create"); }
  void OnActivate() override { calls.push_back(Owner().name + ".activate"); }
  void OnFirstFrame() override { calls.push_back(Owner().name + ".first"); }
  // Counted rather than logged, so that the steps do not fill the list the tests compare exactly.
  void OnFrame() override { ++count; }
  void OnDeactivate() override { calls.push_back(Owner().name + ".deactivate"); }
  void OnDestroy() override { calls.push_back(Owner().name + ".destroy"); }
  // Logged before the event fires, so that hooks set off by listeners come after it.
  void Ping() { calls.push_back(Owner().name + ".ping"); onPing.Invoke(); }
  void Add(int n) { count += n; }
  Routine Wait() {
    calls.push_back("wait.begin");
    co_await WaitGame(1.0);
    calls.push_back("wait.game");
    co_await WaitReal(1.0);
    calls.push_back("wait.real");
  }
  static void Reflect(TypeBuilder<Probe>& b) {
    // Op makes a method callable by name, from event entries in scene text and from Invoke.
    b.Field("count", &Probe::count).Field("speed", &Probe::speed).Field("other", &Probe::other)
        .Field("onPing", &Probe::onPing).Op("Ping", &Probe::Ping).Op("Add", &Probe::Add);
  }
};

class SmokeTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TypeRegistry::Get().Add<Probe, Behaviour>("Probe");
    calls.clear();
  }
};

TEST_F(SmokeTest, SceneLifecycleRoutinesAndEvents) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "A", "components": [{"type": "Probe", "speed": 2.5, "other": "/B",
        "onPing": [{"target": "/B", "component": "Probe", "op": "Add", "arg": 5},
                   {"target": "/B/C", "op": "SetActive", "arg": false}]}]},
    {"name": "B", "components": [{"type": "Probe"}], "children": [{"name": "C", "components": [{"type": "Probe"}]}]}
  ])"));
  auto* a = engine->FindByName("A")->GetComponent<Probe>();
  auto* b = engine->FindByName("B")->GetComponent<Probe>();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->speed, 2.5f);
  EXPECT_EQ(a->other.Get(), &b->Owner());
  EXPECT_EQ(calls, (std::vector<std::string>{"A.create", "A.activate", "B.create", "B.activate", "C.create", "C.activate"}));
  calls.clear();
  engine->Step(1.0f / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"A.first", "B.first", "C.first"}));
  EXPECT_EQ(a->count, 1);
  calls.clear();
  a->Ping();
  // One from the frame just stepped, five from the event's Add.
  EXPECT_EQ(b->count, 1 + 5);
  EXPECT_FALSE(engine->FindByName("C", true)->ActiveInHierarchy());
  EXPECT_EQ(calls, (std::vector<std::string>{"A.ping", "C.deactivate"}));

  calls.clear();
  a->StartRoutine(a->Wait());
  // Scaled time stands still, so two seconds of running do not finish the game-time wait.
  engine->SetTimeScale(0);
  Run(2.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"wait.begin"}));
  engine->SetTimeScale(1);
  Run(1.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"wait.begin", "wait.game"}));
  Run(1.0);
  EXPECT_EQ(calls.back(), "wait.real");

  a->Invoke("Ping", 0.5f);
  EXPECT_TRUE(a->IsInvoking("Ping"));
  Run(0.5);
  EXPECT_FALSE(a->IsInvoking("Ping"));
  // C is already off, so this second ping adds no deactivate line after its own.
  EXPECT_EQ(calls.back(), "A.ping");

  Ref<Probe> gone = b;
  engine->Destroy(&b->Owner());
  // Destroy takes effect during the next step; until then the reference still holds, and
  // afterwards it reads as empty by itself.
  EXPECT_TRUE(gone);
  engine->Step(0.016f);
  EXPECT_FALSE(gone);
}

TEST_F(SmokeTest, SceneErrorsNameFileAndPath) {
  // Holds two mistakes, and both must be reported: loading does not stop at the first.
  EXPECT_FALSE(LoadSceneText(R"([{"name": "A", "components": [{"type": "Probe", "speed": "fast", "nope": 1}]}])"));
  EXPECT_TRUE(Log::Contains("/objects/0/components/0/speed: expected a number"));
  EXPECT_TRUE(Log::Contains("Probe has no field \"nope\""));
}

}  // namespace
}  // namespace ml
