// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// Event lists bound in scene data: every argument kind reaches its operation, the
// invoker's value reaches calls marked passValue, gone targets are skipped; and every
// fault in a list (undeclared operation, wrong argument, unknown target) fails the
// load with the class, the operation and the JSON path.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// Loads scenes from inline JSON and checks what a bound event list does when invoked, then what
// the log says when a list cannot be bound. The probe component plays both ends: it owns the list
// that is fired, and its operations record what they received for the test to read back. The
// fixture registers the probe type before a test loads any scene that names it. The fault cases
// read the shared log, so they clear it before each load and look for the scene's file name and
// JSON path.
class EventProbe : public Behaviour {
 public:
  EventList onFire;
  int total = 0;
  // Keeps every value in call order, so the literal 2.5 and the passed 7.0 can be told apart and
  // their order checked.
  std::vector<float> scales;
  std::string said;
  bool toggled = false;
  Ref<SceneObject> picked;
  int fired = 0;

  void Fire() { ++fired; }
  void Add(int n) { total += n; }
  void Scale(float f) { scales.push_back(f); }
  void Say(const std::string& s) { said = s; }
  void Toggle(bool b) { toggled = b; }
  void Pick(SceneObject* o) { picked = o; }

  // These strings are what scene JSON must spell exactly, case included. Op gets only a name and a
  // member pointer, so the argument kind follows from the method's signature; changing Add to take
  // a float would change which rows of the fault table hold.
  static void Reflect(TypeBuilder<EventProbe>& b) {
    b.Field("onFire", &EventProbe::onFire)
        .Op("Fire", &EventProbe::Fire)
        .Op("Add", &EventProbe::Add)
        .Op("Scale", &EventProbe::Scale)
        .Op("Say", &EventProbe::Say)
        .Op("Toggle", &EventProbe::Toggle)
        .Op("Pick", &EventProbe::Pick);
  }
};

// A log line naming the generated file of scene `name` followed by `message`.
bool Logged(const std::string& name, const std::string& message) {
  // The scene name is matched as a prefix, with anything allowed between it and ".json". The
  // message must follow ".json" directly, but more text may come after it.
  for (const std::string& line : Log::Lines()) {
    const size_t file = line.find("scenes/_generated_" + name);
    if (file != std::string::npos && line.find(".json" + message, file) != std::string::npos) return true;
  }
  return false;
}

class EventListTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TypeRegistry::Get().Add<EventProbe, Behaviour>("EventProbe");
  }
  void TearDown() override {
    // Restored here rather than at the end of a test, because a failed ASSERT leaves the test body
    // early and would otherwise keep the echo off for later tests.
    Log::SetEcho(true);
    EngineFixture::TearDown();
  }
};

TEST_F(EventListTest, CallsReachTheirOperations) {
  // Paths starting with "/" begin at the scene root, the others at Src, which owns the list. "."
  // and "Kid/.." therefore both lead back to Src, giving two Fire calls per invoke.
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Src", "children": [{"name": "Kid"}],
     "components": [{"type": "EventProbe", "onFire": [
       {"target": "/Dst", "component": "EventProbe", "op": "Add", "arg": 5},
       {"target": "/Dst", "component": "EventProbe", "op": "Scale", "arg": 2.5},
       {"target": "/Dst", "component": "EventProbe", "op": "Scale", "passValue": true},
       {"target": "/Dst", "component": "EventProbe", "op": "Say", "arg": "hello"},
       {"target": "/Dst", "component": "EventProbe", "op": "Toggle", "arg": true},
       {"target": "/Dst", "component": "EventProbe", "op": "Pick", "arg": "Kid"},
       {"target": ".", "component": "EventProbe", "op": "Fire"},
       {"target": "Kid/..", "component": "EventProbe", "op": "Fire"},
       {"target": "Kid", "op": "SetActive", "arg": false},
       {"target": "/Gone", "op": "Destroy"}
     ]}]},
    {"name": "Dst", "components": [{"type": "EventProbe"}]},
    {"name": "Gone"}
  ])", "Events"));
  auto* src = engine->FindByName("Src")->GetComponent<EventProbe>();
  auto* dst = engine->FindByName("Dst")->GetComponent<EventProbe>();
  // Held as a Ref, not a raw pointer, because it is tested after the object has been destroyed.
  Ref<SceneObject> gone = engine->FindByName("Gone");
  int listened = 0;
  src->onFire.AddListener([&listened] { ++listened; });

  // The 7 reaches only the Scale call marked passValue; Add still gets its own 5 and the other
  // Scale its 2.5.
  src->onFire.Invoke(7.0f);
  EXPECT_EQ(dst->total, 5);
  EXPECT_EQ(dst->scales, (std::vector<float>{2.5f, 7.0f}));
  EXPECT_EQ(dst->said, "hello");
  EXPECT_TRUE(dst->toggled);
  EXPECT_EQ(dst->picked.Get(), engine->FindByName("Kid", true));
  EXPECT_EQ(src->fired, 2);
  EXPECT_FALSE(engine->FindByName("Kid", true)->ActiveSelf());
  EXPECT_EQ(listened, 1);
  engine->Step(1.0f / 60);
  EXPECT_FALSE(gone);

  // A target that lost its component is logged and skipped, a gone one skipped; the
  // rest of the list still runs.
  Log::SetEcho(false);
  Log::Clear();
  // Removes the component only; the object Dst stays, so "/Dst" still resolves but has no
  // EventProbe. dst must not be used after this.
  engine->Destroy(dst);
  engine->Step(1.0f / 60);
  src->onFire.Invoke();
  // Two more Fire calls on Src bring 2 to 4, although the six calls to Dst ahead of them in the
  // list could not run.
  EXPECT_EQ(src->fired, 4);
  EXPECT_EQ(listened, 2);
  EXPECT_TRUE(Logged("Events", ": /objects/0/components/0/onFire/0: \"/Dst\" no longer has the component for Add"));
}

TEST_F(EventListTest, FaultsFailTheLoadWithClassOperationAndPath) {
  Log::SetEcho(false);
  // call is the JSON of one list element, and message is written as if that element stood at index
  // 0; the loop below moves it to index 1.
  struct Case {
    const char* name;
    const char* call;
    const char* message;
  };
  // The large integers catch silent narrowing: 4294967297 is 2^32 + 1 and would wrap to 1, while
  // 18446744073709551615 is 2^64 - 1 and would read as -1 if taken as signed. A missing argument
  // is reported at the call itself, since there is no arg to point to.
  const Case cases[] = {
      {"undeclared operation", R"({"target": "/Dst", "component": "EventProbe", "op": "Explode"})",
       "/onFire/0/op: EventProbe has no operation \"Explode\""},
      {"undeclared object operation", R"({"target": "/Dst", "op": "Explode"})",
       "/onFire/0/op: SceneObject has no operation \"Explode\""},
      {"operations are case-sensitive", R"({"target": "/Dst", "component": "EventProbe", "op": "add", "arg": 1})",
       "/onFire/0/op: EventProbe has no operation \"add\""},
      {"string for an int", R"({"target": "/Dst", "component": "EventProbe", "op": "Add", "arg": "five"})",
       "/onFire/0/arg: EventProbe.Add takes an int, found a string"},
      {"fraction for an int", R"({"target": "/Dst", "component": "EventProbe", "op": "Add", "arg": 1.5})",
       "/onFire/0/arg: EventProbe.Add takes an int, found a number"},
      {"int past 32 bits", R"({"target": "/Dst", "component": "EventProbe", "op": "Add", "arg": 4294967297})",
       "/onFire/0/arg: EventProbe.Add takes an int, found 4294967297, which does not fit in 32 bits"},
      {"int past 64 bits", R"({"target": "/Dst", "component": "EventProbe", "op": "Add", "arg": 18446744073709551615})",
       "/onFire/0/arg: EventProbe.Add takes an int, found 18446744073709551615, which does not fit in 32 bits"},
      {"missing argument", R"({"target": "/Dst", "component": "EventProbe", "op": "Add"})",
       "/onFire/0: EventProbe.Add takes an int"},
      {"argument for an operation without one", R"({"target": "/Dst", "component": "EventProbe", "op": "Fire", "arg": 1})",
       "/onFire/0/arg: EventProbe.Fire takes no argument, found an integer"},
      {"number for a bool", R"({"target": "/Dst", "op": "SetActive", "arg": 1})",
       "/onFire/0/arg: SceneObject.SetActive takes a bool, found an integer"},
      {"number for a string", R"({"target": "/Dst", "component": "EventProbe", "op": "Say", "arg": 3})",
       "/onFire/0/arg: EventProbe.Say takes a string, found an integer"},
      {"number for an object", R"({"target": "/Dst", "component": "EventProbe", "op": "Pick", "arg": 3})",
       "/onFire/0/arg: EventProbe.Pick takes an object path, found an integer"},
      {"passed value for an int", R"({"target": "/Dst", "component": "EventProbe", "op": "Add", "arg": 1, "passValue": true})",
       "/onFire/0/passValue: EventProbe.Add takes an int; only an operation taking a float can take the passed value"},
      {"unknown object argument", R"({"target": "/Dst", "component": "EventProbe", "op": "Pick", "arg": "/Nowhere"})",
       "/onFire/0/arg: no object at path \"/Nowhere\""},
      {"unknown component", R"({"target": "/Dst", "component": "Nope", "op": "Fire"})",
       "/onFire/0/component: unknown component type \"Nope\""},
      {"target without the component", R"({"target": "/Plain", "component": "EventProbe", "op": "Fire"})",
       "/onFire/0/target: object \"/Plain\" has no EventProbe"},
      {"unknown target", R"({"target": "/Nowhere", "op": "Destroy"})", "/onFire/0/target: no object at path \"/Nowhere\""},
      {"no target", R"({"op": "Destroy"})", "/onFire/0/target: expected the path of the target object"},
      {"no operation", R"({"target": "/Dst"})", "/onFire/0: expected a call"},
      {"not a call", "5", "/onFire/0: expected a call"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case loads under the same scene name, so a line left by an earlier case could
    // otherwise satisfy this one.
    Log::Clear();
    // A valid Fire comes first, which shows that the reported index is the real one and that one
    // good call does not save the load. Plain exists for the row that needs a target without the
    // component.
    const std::string scene = std::string(R"([{"name": "Src", "components": [{"type": "EventProbe", "onFire": [)") +
                              R"({"target": "/Dst", "component": "EventProbe", "op": "Fire"}, )" + c.call + R"(]}]},
        {"name": "Dst", "components": [{"type": "EventProbe"}]}, {"name": "Plain"}])";
    EXPECT_FALSE(LoadSceneText(scene, "EventErr"));
    // The faulty call is the second of the list.
    std::string message = c.message;
    // The 9 is the length of "/onFire/0", so "/onFire/0/op: ..." becomes "/onFire/1/op: ...". Each
    // message in the table must contain that text, or replace throws on the npos that find
    // returns.
    message.replace(message.find("/onFire/0"), 9, "/onFire/1");
    EXPECT_TRUE(Logged("EventErr", ": /objects/0/components/0" + message))
        << (Log::Lines().empty() ? std::string("(no log)") : Log::Lines().front());
    // A failed load must leave none of its objects behind, not even Src, whose first call was
    // valid.
    EXPECT_EQ(engine->FindByName("Src", true), nullptr);
  }
  Log::Clear();
  // With an object in place of the array there is no call to index, so the path ends at onFire.
  EXPECT_FALSE(LoadSceneText(R"([{"name": "Src", "components": [{"type": "EventProbe", "onFire": {}}]}])", "EventErr"));
  EXPECT_TRUE(Log::Contains("/objects/0/components/0/onFire: expected an event list (an array of calls), found an object"));
}

}  // namespace
}  // namespace ml
