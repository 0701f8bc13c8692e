// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/scenario/scenario_runner.h"

#include <sstream>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/reflect/data_value.h"
#include "platform/reflect/type_builder.h"
#include "platform/scenario/scenario_probe.h"
#include "platform/ui/pointer_handlers.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// The component that most scripts here act on. Its frame count shows how long a step ran, its
// fields take "set" steps, and its operations take "call" steps with an int, an object or a text
// as argument. Scripts reach it through the names given in Reflect, and the tests then look at the
// same members directly from C++.
class ScriptCounter : public Behaviour {
 public:
  int frames = 0;
  int total = 0;
  float speed = 1.0f;
  Ref<SceneObject> other;
  // Goes up by one for each engine frame in which the component is updated, so a script can turn
  // seconds into frames: 0.5 s at 20 frames per second adds 10.
  void OnFrame() override { ++frames; }
  void Add(int n) { total += n; }
  // Takes an object pointer, so the runner has to turn the script's selector into an object before
  // the call. A selector that matches nothing fails the step.
  void Point(SceneObject* o) { other = o; }
  // Puts a line in the log in the middle of a script, for the "logged" counter to find.
  void Say(const std::string& text) { Log::Info(text); }
  // Creates an object at the top of the running engine's scene while the script runs, which feeds
  // the "created" counter.
  void Spawn(const std::string& name) { Engine::Current().CreateObject(name); }
  static void Reflect(TypeBuilder<ScriptCounter>& b) {
    // These strings are what scripts write in "field" and "op". They are matched at run time, so a
    // name changed here still compiles but breaks the scripts in this file.
    b.Field("frames", &ScriptCounter::frames)
        .Field("total", &ScriptCounter::total)
        .Field("speed", &ScriptCounter::speed)
        .Field("other", &ScriptCounter::other)
        .Op("Add", &ScriptCounter::Add)
        .Op("Point", &ScriptCounter::Point)
        .Op("Say", &ScriptCounter::Say)
        .Op("Spawn", &ScriptCounter::Spawn);
  }
};

// Writes down the pointer and drag events it gets.
class DragRecorder : public Behaviour, public PointerHandler, public DragHandler {
 public:
  // One count per kind of event. A proper drag gives one down, one begin and one end, with the
  // drags in between, so a repeated or lost event shows up as a wrong number.
  int downs = 0, ups = 0, begins = 0, drags = 0, ends = 0;
  // Screen points have two coordinates but are kept as vec3 with z = 0, which is why scripts
  // compare them with three numbers, such as [640, 360, 0].
  glm::vec3 pressAt{0.0f}, endAt{0.0f};
  void OnPointerDown(const PointerData&) override { ++downs; }
  void OnPointerUp(const PointerData&) override { ++ups; }
  void OnBeginDrag(const PointerData& p) override {
    ++begins;
    // Keeps the point where the button went down, not where the pointer had got to when the drag
    // was recognised.
    pressAt = {p.pressPosition, 0.0f};
  }
  void OnDrag(const PointerData&) override { ++drags; }
  void OnEndDrag(const PointerData& p) override {
    ++ends;
    // Keeps the pointer's place at release, which may lie outside the object.
    endAt = {p.position, 0.0f};
  }
  static void Reflect(TypeBuilder<DragRecorder>& b) {
    b.Field("downs", &DragRecorder::downs)
        .Field("ups", &DragRecorder::ups)
        .Field("begins", &DragRecorder::begins)
        .Field("drags", &DragRecorder::drags)
        .Field("ends", &DragRecorder::ends)
        .Field("pressAt", &DragRecorder::pressAt)
        .Field("endAt", &DragRecorder::endAt);
  }
};

// Root (tagged Base) with two children named Child, the second inactive, and
// Other (tagged Base). Root, the first Child and Other carry a ScriptCounter.
constexpr const char* SceneText = R"([
  {"name": "Root", "tag": "Base", "position": [1, 2, 3], "components": [{"type": "ScriptCounter", "speed": 2.5}],
   "children": [{"name": "Child", "components": [{"type": "ScriptCounter"}]},
                {"name": "Child", "active": false}]},
  {"name": "Other", "tag": "Base", "components": [{"type": "ScriptCounter"}]}
])";

// Gives each test an engine with SceneText loaded, and helpers that run a script in the test
// process and keep what it printed. The engine lives as long as the test, so a second Run sees the
// store, scene and counters that the first one left.
class ScenarioRunnerTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Both types have to be registered before the scene is loaded, since the scene text refers to
    // them by these names.
    TypeRegistry::Get().Add<ScriptCounter, Behaviour>("ScriptCounter");
    TypeRegistry::Get().Add<DragRecorder, Behaviour>("DragRecorder");
    // Echo is switched for the whole process, so TearDown has to turn it on again for the tests
    // that follow.
    Log::SetEcho(false);
    // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on
    // with a scene that failed to load.
    ASSERT_TRUE(LoadSceneText(SceneText, "ScenarioRunnerTest"));
  }
  void TearDown() override {
    Log::SetEcho(true);
    EngineFixture::TearDown();
  }

  // Returns the runner's result, 0 for a passed script and 1 for a failed one, and replaces output
  // with this run's text. The name "test.json" is what error messages start with.
  int Run(const std::string& script) {
    std::ostringstream out;
    const int rc = RunScript(*engine, script, out, "test.json");
    output = out.str();
    return rc;
  }
  // Runs `steps` (the inside of the steps array) after a first step that stores Ran=1.
  int RunSteps(const std::string& steps, const std::string& fps = "60") {
    // The added store step is step 0, so the first step under test is step 1, as in
    // "/steps/1/run". The key Ran tells afterwards whether the script got as far as running. The
    // fps is text because it is pasted into the JSON as it stands.
    return Run(R"({"fps": )" + fps + R"(, "steps": [{"store": {"Ran": 1}}, )" + steps + "]}");
  }
  // The path must lead to an object that carries a ScriptCounter, as the result is used without a
  // check. For "/Root/Child" it finds the first of the two children.
  ScriptCounter& Counter(const std::string& path) { return *engine->FindByPath(path)->GetComponent<ScriptCounter>(); }
  // Looks in the output of the latest Run only, so it has to be called before the next one.
  bool Printed(const std::string& text) const { return output.find(text) != std::string::npos; }

  std::string output;
};

TEST_F(ScenarioRunnerTest, PassingScriptDrivesTheEngine) {
  // At 20 frames per second, 3 frames and then 0.5 s make 13. The wait for more than 20 ends at
  // 21, after 8 frames or 0.4 s, which is inside its timeout of 1. Counting by name gives one
  // Child because the second is inactive, while the path with index 1 still reaches it. Loading
  // index 1 opens MainMenu.
  const int rc = Run(R"({"fps": 20, "steps": [
    {"store": {"Coins": 7, "Gain": 0.25}},
    {"expect": {"read": {"store": "Coins"}, "equals": 7}},
    {"expect": {"read": {"store": "Gain"}, "near": 0.25}},
    {"frames": 3},
    {"run": 0.5},
    {"expect": {"read": {"field": "frames", "object": "/Root", "component": "ScriptCounter"}, "equals": 13}},
    {"expect": {"read": {"active": {"path": "/Root/Child", "index": 1}}, "equals": false}},
    {"read": {"position": "/Root"}},
    {"expect": {"read": {"count": {"tag": "Base"}}, "equals": 2}},
    {"expect": {"read": {"count": {"name": "Child"}}, "equals": 1}},
    {"axis": "Horizontal", "value": 0.5},
    {"run_until": {"read": {"field": "frames", "object": "/Root"}, "greater": 20}, "timeout": 1},
    {"set": {"timeScale": true}, "value": 0.5},
    {"load": 1},
    {"expect": {"read": {"scene": true}, "equals": "MainMenu"}},
    {"expect": {"read": {"count": "MenuRoot"}, "equals": 1}}
  ]})");
  EXPECT_EQ(rc, 0) << output;
  EXPECT_TRUE(Printed(R"({"step":7,"read":{"position":"/Root"},"value":[1,2,3]})")) << output;
  EXPECT_TRUE(Printed(R"("seconds":0.4)")) << output;  // run_until: 8 more frames at 20 per second
  // Steps count from 0 in the other lines, but this total is the number of steps. The 21 frames
  // are 3 + 10 + 8: reads, sets and the load add none.
  EXPECT_TRUE(Printed(R"({"result":"passed","steps":16,"frames":21,)")) << output;
  EXPECT_EQ(engine->store.GetInt("Coins"), 7);
  // 0.25 has a fraction, so the key is kept among the floats, whereas the whole number 7 is read
  // back as an int.
  EXPECT_EQ(engine->store.Floats().count("Gain"), 1u);
  EXPECT_FLOAT_EQ(engine->axes.Get("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(engine->time.timeScale, 0.5f);
  EXPECT_EQ(engine->SceneName(), "MainMenu");
}

TEST_F(ScenarioRunnerTest, SetsAndCallsReachTheComponents) {
  // Most steps leave out "component", so the runner has to find the field or operation on the
  // object. SetActive belongs to the object itself. The order matters: selecting by type with
  // index 1 skips inactive objects, so once the first Child is switched off the same selector
  // would no longer mean that Child.
  ASSERT_EQ(Run(R"({"steps": [
    {"set": {"field": "speed", "object": "/Root"}, "value": 4},
    {"set": {"field": "other", "object": "/Root"}, "value": "/Other"},
    {"call": {"object": {"type": "ScriptCounter", "index": 1}, "component": "ScriptCounter", "op": "Add", "arg": 5}},
    {"call": {"object": "Other", "op": "Add", "arg": 2}},
    {"call": {"object": "Other", "op": "Point", "arg": {"path": "/Root/Child", "index": 1}}},
    {"call": {"object": "/Root/Child", "op": "SetActive", "arg": false}},
    {"set": {"position": "/Root"}, "value": [0, 5, 0]}
  ]})"), 0) << output;
  EXPECT_FLOAT_EQ(Counter("/Root").speed, 4.0f);
  // The reference was given as a path string, and it must now hold the very object at that path.
  EXPECT_EQ(Counter("/Root").other.Get(), engine->FindByPath("/Other"));
  EXPECT_EQ(Counter("/Root/Child").total, 5);  // the second active ScriptCounter
  EXPECT_EQ(Counter("/Other").total, 2);
  // Index 1 on a path means the second child of that name, which is inactive, so paths also reach
  // objects that a selection by type passes over.
  EXPECT_EQ(Counter("/Other").other.Get(), engine->FindByPath("/Root")->Child(1));
  EXPECT_FALSE(engine->FindByPath("/Root")->Child(0)->ActiveSelf());
  EXPECT_FLOAT_EQ(engine->FindByPath("/Root")->Position().y, 5.0f);
}

TEST_F(ScenarioRunnerTest, ComparisonsHoldOrFailAsWritten) {
  struct Case {
    const char* condition;  // compared with the stored int 3 or the text "Go pressed"
    bool holds;
  };
  // Pins down the edges of each comparison. 3.0 equals the stored 3 but the text "3" does not.
  // Both "less" and "greater" are strict, so 3 is neither less nor greater than 3. Without a
  // tolerance, "near" accepts a gap of 0.0005 and refuses 0.01. When two comparisons are given,
  // both have to hold.
  const Case cases[] = {
      {R"("equals": 3)", true},
      {R"("equals": 3.0)", true},
      {R"("equals": "3")", false},
      {R"("equals": 4)", false},
      {R"("near": 3.0005)", true},
      {R"("near": 3.01)", false},
      {R"("near": 3.01, "tolerance": 0.02)", true},
      {R"("less": 4)", true},
      {R"("less": 3)", false},
      {R"("greater": 2)", true},
      {R"("greater": 3)", false},
      {R"("greater": 2, "less": 4)", true},
      {R"("greater": 2, "less": 3)", false},
  };
  for (const Case& c : cases) {
    const int rc = Run(std::string(R"({"steps": [{"store": {"N": 3}}, {"expect": {"read": {"store": "N"}, )") +
                       c.condition + "}}]}");
    EXPECT_EQ(rc, c.holds ? 0 : 1) << c.condition << "\n" << output;
    // A failing step must also show the value it read, so that the reader of the output need not
    // run the script again.
    if (!c.holds) {
      EXPECT_TRUE(Printed(R"("value":3,"ok":false,"error":"read 3, expected )")) << output;
    }
  }
  // A reference reads as text that includes the object's name, which "contains" can search. On a
  // list, "near" compares number by number: 3.0004 is close enough to the z of 3, while the 3.1 in
  // the next script is not.
  ASSERT_EQ(Run(R"({"steps": [{"set": {"field": "other", "object": "/Root"}, "value": "/Other"},
    {"expect": {"read": {"field": "other", "object": "/Root"}, "contains": "Oth"}},
    {"expect": {"read": {"position": "/Root"}, "near": [1, 2, 3.0004]}}]})"), 0) << output;
  EXPECT_EQ(Run(R"({"steps": [{"expect": {"read": {"position": "/Root"}, "near": [1, 2, 3.1]}}]})"), 1);
}

TEST_F(ScenarioRunnerTest, FailedExpectationStopsAndReportsReadAndExpected) {
  EXPECT_EQ(Run(R"({"steps": [
    {"store": {"A": 1}},
    {"expect": {"read": {"store": "A"}, "equals": 2}},
    {"store": {"B": 1}}
  ]})"), 1);
  // The printed step has "equals" before "read", the reverse of the script. The match is on exact
  // text, so it depends on the order in which the runner writes keys.
  EXPECT_TRUE(Printed(R"({"step":1,"expect":{"equals":2,"read":{"store":"A"}},"value":1,"ok":false,)"
                      R"("error":"read 1, expected equals 2"})")) << output;
  EXPECT_TRUE(Printed(R"({"result":"failed","step":1,"kind":"expect")")) << output;
  // The step after the failed one must not have run.
  EXPECT_FALSE(engine->store.HasKey("B"));
}

TEST_F(ScenarioRunnerTest, RunUntilTimeoutFailsAfterItsFrames) {
  // At 10 frames per second a timeout of 0.5 s allows 5 frames, and the count read at the end is
  // 5, far from the 1000 asked for.
  EXPECT_EQ(RunSteps(R"({"run_until": {"read": {"field": "frames", "object": "/Root"}, "greater": 1000},
                         "timeout": 0.5}, {"store": {"After": 1}})", "10"), 1);
  EXPECT_EQ(Counter("/Root").frames, 5);
  EXPECT_TRUE(Printed(R"("value":5,"ok":false,"seconds":0.5,"error":"timed out after 0.5 s: read 5, expected greater 1000")"))
      << output;
  EXPECT_FALSE(engine->store.HasKey("After"));

  // Until it holds, an object that is not there yet only means "not yet".
  EXPECT_EQ(RunSteps(R"({"run_until": {"read": {"position": "/Late"}, "equals": [0, 0, 0]}, "timeout": 0.2})"), 1);
  // When the time is up, the reason for the last failed read becomes part of the error. The quotes
  // are escaped because the message sits inside a JSON string.
  EXPECT_TRUE(Printed(R"(no object matches path \"/Late\")")) << output;
}

TEST_F(ScenarioRunnerTest, MalformedScriptsNameTheStepAndRunNothing) {
  struct Case {
    const char* step;
    const char* message;
  };
  // Mistakes that can be found by reading the script alone. Each message gives the place as a path
  // into the JSON. A misspelt operation is caught here because the step names its component, so
  // the type is known in advance. Of the two large numbers, 3000000000 is above the 32-bit limit
  // of 2147483647, and the other doesn't fit a signed 64-bit integer either.
  const Case cases[] = {
      {R"({"jump": 1})", R"(/steps/1: no step kind among \"jump\")"},
      {R"({"run": 1, "frames": 2})", R"(/steps/1: a step has one kind; found both)"},
      {R"({"run": 1, "timeout": 2})", R"(/steps/1/timeout: unknown key for a \"run\" step)"},
      {R"({"run": -1})", "/steps/1/run: expected a number of seconds"},
      {R"({"frames": 1.5})", "/steps/1/frames: expected a whole number of frames"},
      {R"({"store": {"A": "x"}})", "/steps/1/store/A: a stored key holds"},
      {R"({"store": {"A": 3000000000}})", "/steps/1/store/A: a stored key holds a 32-bit integer"},
      {R"({"store": {"A": 18446744073709551615}})", "/steps/1/store/A: a stored key holds a 32-bit integer"},
      {R"({"load": "Nowhere"})", R"(/steps/1/load: scene \"Nowhere\" is not in the build list (Startup, MainMenu, Second))"},
      {R"({"load": 7})", "/steps/1/load: expected a scene name or a build index from 0 to 2"},
      {R"({"read": {"position": {"nmae": "Root"}}})", R"(/steps/1/read/position: a selector needs one of)"},
      {R"({"read": {"position": {"name": "Root", "indx": 1}}})", "/steps/1/read/position: a selector takes one of"},
      {R"({"read": {"position": {"type": "Nope"}}})", R"(/steps/1/read/position: unknown component type \"Nope\")"},
      {R"({"read": {"positon": "/Root"}})", "/steps/1/read: nothing to read in"},
      {R"({"read": {"position": "/Root", "param": 1}})", R"(/steps/1/read/param: unknown key for a \"position\" read)"},
      {R"({"read": {"field": "speed"}})", R"(/steps/1/read: a \"field\" read needs an object selector in \"object\")"},
      {R"({"call": {"object": "/Root", "component": "Nope", "op": "Add"}})", R"(/steps/1/call/component: unknown component type \"Nope\")"},
      {R"({"call": {"object": "/Root", "component": "ScriptCounter", "op": "Nope"}})", R"(/steps/1/call/op: ScriptCounter has no operation \"Nope\")"},
      {R"({"call": {"object": "/Root", "component": "ScriptCounter", "op": "Add", "arg": "x"}})", "/steps/1/call/arg: ScriptCounter.Add takes an int, found a string"},
      {R"({"call": {"object": "/Root", "component": "ScriptCounter", "op": "Add"}})", "/steps/1/call: ScriptCounter.Add takes an int"},
      {R"({"set": {"log": "x"}, "value": 1})", R"(/steps/1/set: \"log\" can be read but not set)"},
      {R"({"set": {"store": "A"}})", R"(/steps/1: a set step needs a \"value\")"},
      {R"({"axis": "Horizontal"})", R"(/steps/1/value: an axis step needs a number \"value\")"},
      {R"({"run_until": {"read": {"scene": true}, "equals": "X"}})", R"(/steps/1/timeout: a run_until step needs a \"timeout\")"},
      {R"({"expect": {"read": {"scene": true}}})", "/steps/1/expect: nothing to compare with"},
      {R"({"expect": {"read": {"scene": true}, "less": "a"}})", "/steps/1/expect/less: expected a number"},
      {R"({"expect": {"read": {"scene": true}, "tolerance": 1}})", "/steps/1/expect/tolerance: a tolerance is a number"},
      {R"({"click": {"tag": ""}})", R"(/steps/1/click: selector \"tag\" expects a non-empty string)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunSteps(c.step), 1) << c.step;
    EXPECT_TRUE(Printed(std::string(R"({"result":"failed","step":1,)"))) << c.step << "\n" << output;
    EXPECT_TRUE(Printed(c.message)) << c.step << "\n" << output;
    // Step 0 would have stored Ran. Its absence shows that the whole script is checked before the
    // first step runs. The engine is shared by the cases, so a key stored by one would still be
    // there for the next.
    EXPECT_FALSE(engine->store.HasKey("Ran")) << "the script ran before it was checked: " << c.step;
  }

  // Here step holds a whole script, since these mistakes lie outside the steps. They go through
  // Run, as RunSteps would wrap them in a valid frame.
  const Case scripts[] = {
      {"{\"steps\": [", "test.json: malformed JSON at byte"},
      {R"({"steps": 1})", "test.json: /steps: a script needs an array of steps"},
      {R"({"fps": 0, "steps": []})", "test.json: /fps: expected frames per second from 1 to 1000"},
      {R"({"speed": 1, "steps": []})", "test.json: /speed: unknown key"},
  };
  for (const Case& c : scripts) {
    EXPECT_EQ(Run(c.step), 1) << c.step;
    EXPECT_TRUE(Printed(c.message)) << c.step << "\n" << output;
  }
}

TEST_F(ScenarioRunnerTest, FailuresAtRunTimeNameTheStepAndWhatWasWrong) {
  struct Case {
    const char* step;
    const char* message;
  };
  // These scripts are well formed but don't fit the scene, so step 0 runs and step 1 fails.
  // Without a "component" an unknown field or operation can be noticed only once the object is
  // found. The name Child with index 1 fails because the inactive child isn't counted, whereas the
  // last case reaches that child by path and is refused for being inactive.
  const Case cases[] = {
      {R"({"read": {"position": "/Nope"}})", R"(/steps/1/read: no object matches path \"/Nope\")"},
      {R"({"read": {"position": {"name": "Child", "index": 1}}})", R"(only 1 object matches name \"Child\" #1)"},
      {R"({"read": {"field": "nope", "object": "/Root"}})", R"(no component of \"/Root\" has a field \"nope\")"},
      {R"({"read": {"field": "speed", "object": "/Root", "component": "Canvas"}})", R"(object \"/Root\" has no Canvas)"},
      {R"({"set": {"field": "speed", "object": "/Root"}, "value": "fast"})", "test.json: /steps/1/value: expected a number, found a string"},
      {R"({"set": {"field": "other", "object": "/Root"}, "value": "/Gone"})", R"(no object at path \"/Gone\")"},
      {R"({"call": {"object": "/Root", "op": "Nope"}})", R"(/steps/1/call/op: no component of \"/Root\" has an operation \"Nope\")"},
      {R"({"call": {"object": "/Other", "op": "Point", "arg": "/Gone"}})", R"(/steps/1/call/arg: no object matches path \"/Gone\")"},
      {R"({"read": {"anim": "/Root", "param": "Crashed"}})", R"(object \"/Root\" has no Animator)"},
      {R"({"read": {"text": "/Root"}})", R"(object \"/Root\" has no Text, nor has any object below it)"},
      {R"({"click": "/Root/Child"})", R"(/steps/1/click: \"/Root/Child\" cannot be clicked)"},
      {R"({"click": {"path": "/Root/Child", "index": 1}})", "cannot be clicked: it is inactive"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunSteps(c.step), 1) << c.step;
    // The step number shows that step 0 passed and that the failure belongs to the step under
    // test.
    EXPECT_TRUE(Printed(R"({"result":"failed","step":1,)")) << c.step << "\n" << output;
    EXPECT_TRUE(Printed(c.message)) << c.step << "\n" << output;
  }
}

TEST_F(ScenarioRunnerTest, ClicksGoThroughThePointerPath) {
  // The three buttons add 1, 100 and 10 to the same counter, so the total shows which of them
  // fired. Far is placed 400 to the side and is not interactable. The second Press sits on a
  // canvas that isn't drawn, so it has a click handler and yet can't be hit.
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Root", "components": [{"type": "ScriptCounter"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Press", "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "/Root", "component": "ScriptCounter", "op": "Add", "arg": 1}]}]},
      {"name": "Far", "components": [{"type": "RectTransform", "position": [400, 0], "size": [200, 100]},
        {"type": "Image"}, {"type": "Button", "interactable": false,
        "onClick": [{"target": "/Root", "component": "ScriptCounter", "op": "Add", "arg": 100}]}]}]},
    {"name": "Hidden", "components": [{"type": "Canvas", "drawing": false}], "children": [
      {"name": "Press", "components": [{"type": "RectTransform", "position": [0, 300], "size": [200, 100]},
        {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "/Root", "component": "ScriptCounter", "op": "Add", "arg": 10}]}]}]}
  ])", "ScenarioRunnerClicks"));
  EXPECT_EQ(Run(R"({"steps": [{"click": "/Canvas/Press"}, {"click": "/Canvas/Press", "frames": 3}]})"), 0) << output;
  // Two clicks of 1 each. Had either of the other buttons fired, the total would be at least 10.
  EXPECT_EQ(Counter("/Root").total, 2);
  EXPECT_EQ(Counter("/Root").frames, 4);  // one frame after the first click, three after the second

  EXPECT_EQ(Run(R"({"steps": [{"click": "/Hidden/Press"}]})"), 1);
  EXPECT_TRUE(Printed(R"(\"/Hidden/Press\" cannot be clicked)")) << output;
  EXPECT_EQ(Run(R"({"steps": [{"click": "/Canvas/Far"}]})"), 1);
  EXPECT_TRUE(Printed("not interactable")) << output;
  // Leaves two frames for a click that was refused but still queued to take effect, before the
  // total is checked again.
  Frames(2);
  EXPECT_EQ(Counter("/Root").total, 2);
}

TEST_F(ScenarioRunnerTest, ProbesAddedLaterAreReadAndSet) {
  // A static can be used in the lambdas without capturing it, and it outlives the test, as the
  // probe does: it stays in the shared registry once added.
  static int answer = 42;
  ScenarioProbe probe;
  probe.key = "testAnswer";
  // Lists the keys that may stand beside "testAnswer" in a read. Without this entry "scale" would
  // be refused as unknown, as "param" is for a "position" read.
  probe.options = {"scale"};
  // The value is handed back as text, which the runner then compares as a number. Without "scale"
  // the factor is 1. After the set to 7, a scale of 3 gives 7 * 3 = 21.
  probe.read = [](ScenarioQuery& q, std::string& value) {
    value = std::to_string(answer * (q.request.Has("scale") ? static_cast<int>(q.request.Member("scale").AsInteger()) : 1));
    return true;
  };
  probe.write = [](ScenarioQuery& q, const DataValue& value) {
    // The path of the value goes into the message, so the author of the script is sent to
    // "/steps/0/value". Leaving here keeps answer as it was.
    if (!value.IsInteger()) return q.Fail(value.Path() + ": expected an integer");
    answer = static_cast<int>(value.AsInteger());
    return true;
  };
  // Has to come before the scripts run, because the runner accepts just those read keys it has a
  // probe for.
  ScenarioProbes::Get().Add(probe);
  EXPECT_EQ(Run(R"({"steps": [
    {"expect": {"read": {"testAnswer": true}, "equals": 42}},
    {"set": {"testAnswer": true}, "value": 7},
    {"expect": {"read": {"testAnswer": true, "scale": 3}, "equals": 21}}
  ]})"), 0) << output;
  // The set step went through write to the variable itself, not to some copy held by the runner.
  EXPECT_EQ(answer, 7);
  EXPECT_EQ(Run(R"({"steps": [{"set": {"testAnswer": true}, "value": "x"}]})"), 1);
  EXPECT_TRUE(Printed(R"("error":"test.json: /steps/0/value: expected an integer")")) << output;
}

TEST_F(ScenarioRunnerTest, ScreenStepTurnsTheScreenAndZeroWidthRunsOn) {
  // Unscaled canvas: right-anchored in portrait, left-anchored in landscape.
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceSize": [0, 0]}], "children": [
      {"name": "Edge", "components": [{"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
        "pivot": [1, 0.5], "size": [100, 50], "landscape": true, "landscapeAnchorMin": [0, 0.5],
        "landscapeAnchorMax": [0, 0.5], "landscapePivot": [0, 0.5], "landscapeSize": [100, 50]},
        {"type": "Image"}]}]}
  ])", "ScenarioRunnerScreen"));
  // Edge is 100 x 50. In portrait it ends at the right border, so x = 390 - 100 = 290 and y = 422
  // - 25 = 397. In landscape it starts at the left, so x = 0 and y = 195 - 25 = 170. A width of 0
  // is still portrait and gives x = 0 - 100 = -100. A frame runs after each change of size before
  // the rectangle is read.
  EXPECT_EQ(Run(R"({"steps": [
    {"screen": [390, 844]}, {"frames": 1},
    {"expect": {"read": {"screen": true}, "equals": [390, 844]}},
    {"expect": {"read": {"rect": "/Canvas/Edge"}, "equals": [290, 397, 100, 50]}},
    {"screen": [844, 390]}, {"frames": 1},
    {"expect": {"read": {"rect": "/Canvas/Edge"}, "equals": [0, 170, 100, 50]}},
    {"screen": [0, 844]}, {"frames": 3},
    {"expect": {"read": {"rect": "/Canvas/Edge"}, "near": [-100, 397, 100, 50], "tolerance": 1}}
  ]})"), 0) << output;
  // The size set by the last screen step stays on the engine after the script has ended.
  EXPECT_EQ(engine->screenWidth, 0);

  struct Case {
    const char* step;
    const char* message;
  };
  // Too few numbers, a negative one and a fraction. Zero is a valid size, as the script above uses
  // it.
  const Case bad[] = {
      {R"({"screen": [390]})", "expected [width, height], whole numbers of pixels from 0 to 16384"},
      {R"({"screen": [-1, 844]})", "/steps/0/screen: expected [width, height]"},
      {R"({"screen": [390.5, 844]})", "/steps/0/screen: expected [width, height]"},
  };
  for (const Case& c : bad) {
    // Run adds no step of its own, so the step under test is step 0 here.
    EXPECT_EQ(Run(std::string(R"({"steps": [)") + c.step + "]}"), 1) << c.step;
    EXPECT_TRUE(Printed(c.message)) << c.step << "\n" << output;
  }
}

TEST_F(ScenarioRunnerTest, CountersCountPastEventsFromTheStartOrAMark) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Root", "components": [{"type": "ScriptCounter"}]},
    {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "audio/loot/collect.clip.json"}]}
  ])", "ScenarioRunnerCounters"));
  Log::Info("hello from before the script");  // not counted: the count starts with the script
  // "logged" looks for a part of a line, so both hello lines match; 3 would mean that the one from
  // before the script was counted. Only "hello again" and the second Thing come after the mark, so
  // they count 1 since then, and the sound, played earlier, counts 0. Setting "later" again moves
  // the mark, which leaves the object Other behind it and brings its count to 0.
  EXPECT_EQ(Run(R"({"steps": [
    {"call": {"object": "/Root", "op": "Say", "arg": "hello world"}},
    {"call": {"object": "/Root", "op": "Spawn", "arg": "Thing"}},
    {"call": {"object": "/Speaker", "op": "Play"}},
    {"mark": "later"},
    {"call": {"object": "/Root", "op": "Say", "arg": "hello again"}},
    {"call": {"object": "/Root", "op": "Spawn", "arg": "Thing"}},
    {"call": {"object": "/Root", "op": "Spawn", "arg": "Other"}},
    {"frames": 1},
    {"expect": {"read": {"logged": "hello"}, "equals": 2}},
    {"expect": {"read": {"logged": "hello", "since": "later"}, "equals": 1}},
    {"expect": {"read": {"logged": "never written"}, "equals": 0}},
    {"expect": {"read": {"created": "Thing"}, "equals": 2}},
    {"expect": {"read": {"created": "Thing", "since": "later"}, "equals": 1}},
    {"expect": {"read": {"soundsStarted": true}, "equals": 1}},
    {"expect": {"read": {"soundsStarted": "Speaker"}, "equals": 1}},
    {"expect": {"read": {"soundsStarted": true, "clip": "audio/loot/collect.clip.json"}, "equals": 1}},
    {"expect": {"read": {"soundsStarted": true, "since": "later"}, "equals": 0}},
    {"mark": "later"},
    {"expect": {"read": {"created": "Other", "since": "later"}, "equals": 0}}
  ]})"), 0) << output;

  struct Case {
    const char* steps;
    const char* message;
  };
  // The first script does set the mark "m", but in the step after the one that uses it. A mark has
  // to come first, and the message lists those known at that point.
  const Case bad[] = {
      {R"({"expect": {"read": {"logged": "x", "since": "m"}, "equals": 0}}, {"mark": "m"})",
       "/steps/0/expect/read/since: expected the name of a mark set by an earlier step (none is)"},
      {R"({"mark": ""})", "/steps/0/mark: expected the name of the mark"},
      {R"({"read": {"soundsStarted": "Speaker", "clip": "a"}})", "by the sources' object name or by"},
      {R"({"read": {"created": 3}})", "expected an object name"},
  };
  for (const Case& c : bad) {
    EXPECT_EQ(Run(std::string(R"({"steps": [)") + c.steps + "]}"), 1) << c.steps;
    EXPECT_TRUE(Printed(c.message)) << c.steps << "\n" << output;
  }
}

TEST_F(ScenarioRunnerTest, DragsGoThroughThePointerPathOverTheirTime) {
  // An unscaled canvas on the 1280 x 720 screen: Pad is centred at (640, 360).
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceSize": [0, 0]}, {"type": "ScriptCounter"}],
     "children": [
      {"name": "Pad", "components": [{"type": "RectTransform", "size": [200, 100]}, {"type": "Image"},
        {"type": "DragRecorder"}]},
      {"name": "Off", "active": false, "components": [{"type": "RectTransform", "size": [50, 50]}, {"type": "Image"}]},
      {"name": "Cover", "components": [{"type": "RectTransform", "position": [400, 0], "size": [100, 100]},
        {"type": "Image"}], "children": [
        {"name": "Under", "components": [{"type": "RectTransform", "size": [10, 10]}, {"type": "Image"}]}]},
      {"name": "Over", "components": [{"type": "RectTransform", "position": [400, 0], "size": [100, 100]},
        {"type": "Image"}]}]}
  ])", "ScenarioRunnerDrags"));
  // Half a second is 30 frames at 60 per second, and the counter reads 32, so the drag takes two
  // frames more than its own time. Pad covers x from 540 to 740 and y from 310 to 410. The drag
  // from [10, 10] starts outside it, so downs stays at 1 although the pointer ends on Pad. The
  // last one starts on Pad and ends far outside, and Pad still gets the end event at [200, 700].
  EXPECT_EQ(Run(R"({"steps": [
    {"drag": "/Canvas/Pad", "by": [100, 0], "seconds": 0.5},
    {"expect": {"read": {"field": "frames", "object": "/Canvas"}, "equals": 32}},
    {"expect": {"read": {"field": "downs", "object": "/Canvas/Pad"}, "equals": 1}},
    {"expect": {"read": {"field": "begins", "object": "/Canvas/Pad"}, "equals": 1}},
    {"expect": {"read": {"field": "drags", "object": "/Canvas/Pad"}, "equals": 28}},
    {"expect": {"read": {"field": "ends", "object": "/Canvas/Pad"}, "equals": 1}},
    {"expect": {"read": {"field": "pressAt", "object": "/Canvas/Pad"}, "equals": [640, 360, 0]}},
    {"expect": {"read": {"field": "endAt", "object": "/Canvas/Pad"}, "equals": [740, 360, 0]}},
    {"drag": [10, 10], "to": "/Canvas/Pad", "seconds": 0},
    {"expect": {"read": {"field": "downs", "object": "/Canvas/Pad"}, "equals": 1}},
    {"drag": [600, 360], "to": [200, 700]},
    {"expect": {"read": {"field": "endAt", "object": "/Canvas/Pad"}, "equals": [200, 700, 0]}}
  ]})"), 0) << output;

  struct Case {
    const char* step;
    const char* message;
  };
  // The first group breaks the rules for the step itself: one target, two coordinates, a time that
  // isn't negative. The last two depend on the scene. Off is inactive, and Under has the same
  // centre as Over, which comes later among the siblings and so takes the hit.
  const Case bad[] = {
      {R"({"drag": "/Canvas/Pad"})", "/steps/0: a drag goes \\\"to\\\" a point or object, or \\\"by\\\" [dx, dy]: give one"},
      {R"({"drag": "/Canvas/Pad", "to": [1, 2], "by": [1, 2]})", "give one"},
      {R"({"drag": [1], "by": [1, 2]})", "/steps/0/drag: expected [x, y] in pixels"},
      {R"({"drag": "/Canvas/Pad", "to": {"nope": 1}})", "/steps/0/to: "},
      {R"({"drag": "/Canvas/Pad", "by": [1, 2], "seconds": -1})", "/steps/0/seconds: expected a number of seconds"},
      {R"({"drag": "/Canvas/Off", "by": [1, 2]})", R"(\"/Canvas/Off\" is inactive)"},
      {R"({"drag": "/Canvas/Cover/Under", "by": [1, 2]})", "cannot be dragged: it is not the widget hit at its centre"},
  };
  for (const Case& c : bad) {
    EXPECT_EQ(Run(std::string(R"({"steps": [)") + c.step + "]}"), 1) << c.step;
    EXPECT_TRUE(Printed(c.message)) << c.step << "\n" << output;
  }
}

TEST_F(ScenarioRunnerTest, RememberedValuesCompareWithLaterReads) {
  // The store step added by RunSteps is step 0. "start" is first 0, and after 5 frames the
  // difference is 5 for Root and for Other. "place" is [1, 2, 3], so moving x to 1.5 leaves [0.5,
  // 0, 0]. Remembering "start" again replaces it with 5. One more frame makes 6, and the last step
  // fails on purpose, so the expected result is 1.
  EXPECT_EQ(RunSteps(R"(
    {"remember": {"field": "frames", "object": "/Root"}, "as": "start"},
    {"remember": {"position": "/Root"}, "as": "place"},
    {"frames": 5},
    {"set": {"position": "/Root"}, "value": [1.5, 2, 3]},
    {"expect": {"read": {"field": "frames", "object": "/Root"}, "minus": "start", "equals": 5}},
    {"expect": {"read": {"field": "frames", "object": "/Root"}, "greater": {"remembered": "start"}}},
    {"expect": {"read": {"field": "frames", "object": "/Other"}, "minus": "start", "less": 6, "greater": 4}},
    {"expect": {"read": {"position": "/Root"}, "minus": "place", "near": [0.5, 0, 0]}},
    {"remember": {"field": "frames", "object": "/Root"}, "as": "start"},
    {"expect": {"read": {"field": "frames", "object": "/Root"}, "equals": {"remembered": "start"}}},
    {"frames": 1},
    {"expect": {"read": {"field": "frames", "object": "/Root"}, "less": {"remembered": "start"}}}
  )"), 1);
  // A remember step prints the value it kept, which is 0 here because no frame has run yet.
  EXPECT_TRUE(Printed(R"({"step":1,"remember":{"field":"frames","object":"/Root"},"as":"start","value":0})")) << output;
  // The message shows both the value and the name it was remembered under. The text contains a
  // parenthesis followed by a quote, which would end a plain raw string, hence the x in the
  // delimiter.
  EXPECT_TRUE(Printed(R"x("error":"test.json: /steps/12/expect: read 6, expected less 5 (remembered as \"start\")")x"))
      << output;

  struct Case {
    const char* steps;
    const char* message;
  };
  // A name must be remembered by an earlier step: in the first script it comes too late, and in
  // the second the known name "a" is listed to help find a typing error. The last script uses a
  // name that exists, but a scene name is text and can't be subtracted.
  const Case bad[] = {
      {R"({"expect": {"read": {"store": "A"}, "minus": "later", "equals": 0}}, {"remember": {"store": "A"}, "as": "later"})",
       "/steps/0/expect/minus: expected the name of a value remembered by an earlier step (none is)"},
      {R"({"remember": {"store": "A"}, "as": "a"}, {"expect": {"read": {"store": "A"}, "equals": {"remembered": "b"}}})",
       R"(/steps/1/expect/equals/remembered: expected the name of a value remembered by an earlier step (\"a\"))"},
      {R"({"remember": {"store": "A"}})", "/steps/0/as: a remember step needs the name"},
      {R"({"remember": {"scene": true}, "as": "s"}, {"expect": {"read": {"scene": true}, "minus": "s", "equals": 0}})",
       "which cannot be less \\\"s\\\""},
  };
  for (const Case& c : bad) {
    EXPECT_EQ(Run(std::string(R"({"steps": [)") + c.steps + "]}"), 1) << c.steps;
    EXPECT_TRUE(Printed(c.message)) << c.steps << "\n" << output;
  }
}

}  // namespace
}  // namespace ml
