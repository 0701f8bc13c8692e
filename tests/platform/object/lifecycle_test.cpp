// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// Lifecycle order of behaviours: creation, activation, the first-frame pass (and its
// execution order), the frame passes and deactivation, on their own and through the
// hierarchy, with objects built from scene data, added at run time and cloned
// mid-frame.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/reflect/type_builder.h"
#include "platform/scene/object_template.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// Records each behaviour callback as a line of text in one shared log and compares that log with
// the sequence the engine is expected to produce. LifeProbe writes the lines, scene text or a
// template puts probes on objects, and each test then steps the engine or switches, moves or
// destroys objects. Tables compare the whole log from loading on; the later tests filter it by
// hook or compare positions in it. The log is global, so it has to be cleared before the stretch
// under test, and the probe type has to be registered before a scene names it.
std::vector<std::string> hooks;

// Writes "<object>.<hook>" for every hook it gets.
class LifeProbe : public Behaviour {
 public:
  const ObjectTemplate* spawnOnFirst = nullptr;  // cloned in OnFirstFrame
  const ObjectTemplate* spawnOnFrame = nullptr;  // cloned once, in the first OnFrame
  bool switchOffOnActivate = false;              // its object switches itself off in OnActivate
  Ref<SceneObject> seat;

  void OnCreate() override { Note("create"); }
  void OnActivate() override {
    Note("activate");
    // Runs inside the activation call, so the deactivate line follows directly after this probe's
    // activate line, before any child is reached.
    if (switchOffOnActivate) Owner().SetActive(false);
  }
  void OnFirstFrame() override {
    Note("first");
    if (spawnOnFirst) Engine::Current().Instantiate(*spawnOnFirst);
  }
  void OnFrame() override {
    Note("frame");
    if (spawnOnFrame) {
      Engine::Current().Instantiate(*spawnOnFrame);
      // OnFrame runs in every step, so clearing the pointer is what limits this to one clone.
      // Without it, the second step of the frame-pass clone test would log another ".first" and
      // fail.
      spawnOnFrame = nullptr;
    }
  }
  void OnLateFrame() override { Note("late"); }
  void OnDeactivate() override { Note("deactivate"); }
  void OnDestroy() override { Note("destroy"); }

  // These names are the keys used in the scene text, so renaming one here means changing the
  // scenes and templates that set it.
  static void Reflect(TypeBuilder<LifeProbe>& b) {
    b.Field("spawnOnFirst", &LifeProbe::spawnOnFirst)
        .Field("spawnOnFrame", &LifeProbe::spawnOnFrame)
        .Field("switchOffOnActivate", &LifeProbe::switchOffOnActivate)
        .Field("seat", &LifeProbe::seat);
  }

 private:
  // The name is read when the hook runs, so a clone's root logs as "Rider(Clone).create" and its
  // child as "Seat.create". Two probes on one object, or two clones of one template, write
  // identical lines.
  void Note(const char* hook) { hooks.push_back(Owner().name + "." + hook); }
};

using Strings = std::vector<std::string>;

class LifecycleTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TypeRegistry::Get().Add<LifeProbe, Behaviour>("LifeProbe");
    // The log outlives a single test, so lines from the test before must go.
    hooks.clear();
  }
  SceneObject& Obj(const std::string& name) {
    // The true argument makes the search include inactive objects, which the tests need in order
    // to switch them back on.
    SceneObject* o = engine->FindByName(name, true);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // Loads `scene` after unloading the previous one, so that the log starts with its own hooks.
  bool Fresh(const char* scene, const std::string& name) {
    if (!LoadSceneText("[]", "Empty")) return false;
    // Has to stand between the two loads: hooks written while the old objects go away land before
    // it and are dropped, and those of the new scene land after it and are kept.
    hooks.clear();
    return LoadSceneText(scene, name);
  }
  // "Name:self/hierarchy" for each name, space separated.
  std::string States(const Strings& names) {
    std::string s;
    for (const std::string& n : names) {
      SceneObject& o = Obj(n);
      // The two digits differ when a parent is off: with Root switched off, a child that is itself
      // still on reads "Mid:1/0".
      s += (s.empty() ? "" : " ") + n + ":" + (o.ActiveSelf() ? "1" : "0") + "/" + (o.ActiveInHierarchy() ? "1" : "0");
    }
    return s;
  }
};

// One table row: the scene to load, what to do with its object "A", and the complete log expected,
// including the lines written by the load itself.
struct LifecycleCase {
  const char* name;
  const char* scene;
  std::function<void(Engine&, SceneObject& a)> act;
  Strings expected;
};

TEST_F(LifecycleTest, HookOrderOfOneBehaviour) {
  const char* plain = R"([{"name": "A", "components": [{"type": "LifeProbe"}]}])";
  const char* inactive = R"([{"name": "A", "active": false, "components": [{"type": "LifeProbe"}]}])";
  const char* disabled = R"([{"name": "A", "components": [{"type": "LifeProbe", "enabled": false}]}])";
  const float dt = 1.0f / 60;
  const std::vector<LifecycleCase> cases = {
      {"loaded, then one frame", plain, [&](Engine& e, SceneObject&) { e.Step(dt); },
       {"A.create", "A.activate", "A.first", "A.frame", "A.late"}},
      {"the first frame runs once", plain,
       [&](Engine& e, SceneObject&) {
         e.Step(dt);
         e.Step(dt);
       },
       {"A.create", "A.activate", "A.first", "A.frame", "A.late", "A.frame", "A.late"}},
      {"inactive in data: nothing until activated", inactive,
       [&](Engine& e, SceneObject& a) {
         // This step must add nothing. A probe running while its object is inactive would leave a
         // second frame and late pair in the log.
         e.Step(dt);
         a.SetActive(true);
         e.Step(dt);
       },
       {"A.create", "A.activate", "A.first", "A.frame", "A.late"}},
      {"disabled in data: created, activated once enabled", disabled,
       [&](Engine& e, SceneObject& a) {
         e.Step(dt);
         // A marker written by the test itself, which splits the log into what came before the
         // next action and what came after it.
         hooks.push_back("--");
         // Disabled differs from inactive: the object is active, so create already ran at load,
         // and just the activation waits for this call.
         a.GetComponent<LifeProbe>()->SetEnabled(true);
         e.Step(dt);
       },
       {"A.create", "--", "A.activate", "A.first", "A.frame", "A.late"}},
      {"switched off before its first frame: the first frame waits", plain,
       [&](Engine& e, SceneObject& a) {
         // Loading has already activated the probe, so this deactivates it with its first frame
         // still due. The step below passes without it, and it runs in the step after
         // reactivation.
         a.SetActive(false);
         e.Step(dt);
         a.SetActive(true);
         e.Step(dt);
       },
       {"A.create", "A.activate", "A.deactivate", "A.activate", "A.first", "A.frame", "A.late"}},
      {"reactivated: no second create or first frame", plain,
       [&](Engine& e, SceneObject& a) {
         e.Step(dt);
         a.SetActive(false);
         // The object is off during this step, so three steps give two frame and late pairs.
         e.Step(dt);
         a.SetActive(true);
         e.Step(dt);
       },
       {"A.create", "A.activate", "A.first", "A.frame", "A.late", "A.deactivate", "A.activate", "A.frame", "A.late"}},
      {"disabled: frame hooks stop, object off adds nothing", plain,
       [&](Engine& e, SceneObject& a) {
         e.Step(dt);
         a.GetComponent<LifeProbe>()->SetEnabled(false);
         e.Step(dt);
         // The probe was already deactivated when it was disabled, so this adds no second
         // deactivate line.
         a.SetActive(false);
       },
       {"A.create", "A.activate", "A.first", "A.frame", "A.late", "A.deactivate"}},
      {"destroyed: runs the frame, then deactivate and destroy", plain,
       [&](Engine& e, SceneObject& a) {
         e.Step(dt);
         // Destruction is deferred: the object still gets the frame and late hooks of the next
         // step, and deactivate and destroy follow them.
         e.Destroy(&a);
         e.Step(dt);
       },
       {"A.create", "A.activate", "A.first", "A.frame", "A.late", "A.frame", "A.late", "A.deactivate", "A.destroy"}},
      {"destroyed disabled: destroy without deactivate", disabled,
       [&](Engine& e, SceneObject& a) {
         // Deactivate answers activate, and destroy answers create. This probe was created but not
         // activated, so it gets destroy alone.
         e.Destroy(&a);
         e.Step(dt);
       },
       {"A.create", "A.destroy"}},
      {"never active, destroyed: no hooks at all", inactive,
       [&](Engine& e, SceneObject& a) {
         // Create has not run on an object that was inactive from the start, so there is no
         // destroy to match it.
         e.Destroy(&a);
         e.Step(dt);
       },
       {}},
      {"added at run time to an active object", R"([{"name": "A"}])",
       [&](Engine& e, SceneObject& a) {
         // Create and activate run inside this call, which is why they stand before the marker;
         // the first frame waits for the step.
         a.AddComponent<LifeProbe>();
         hooks.push_back("--");
         e.Step(dt);
       },
       {"A.create", "A.activate", "--", "A.first", "A.frame", "A.late"}},
      {"added at run time to an inactive object: waits for it", inactive,
       [&](Engine& e, SceneObject& a) {
         // The scene already gives A one probe, so this is a second one. On activation each
         // component gets create and activate together before the next component's turn, hence the
         // repeated pair.
         a.AddComponent<LifeProbe>();
         e.Step(dt);
         hooks.push_back("--");
         a.SetActive(true);
       },
       {"--", "A.create", "A.activate", "A.create", "A.activate"}},
  };
  for (const LifecycleCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Fresh(c.scene, "Lifecycle"));
    // Looked up anew for each row, because loading replaces the objects of the row before.
    c.act(*engine, Obj("A"));
    EXPECT_EQ(hooks, c.expected);
  }
}

TEST_F(LifecycleTest, ActivationThroughTheHierarchy) {
  // A chain of three probes, plus an inactive object without a probe that serves as a parent to
  // move Leaf under.
  const char* tree = R"([
    {"name": "Root", "components": [{"type": "LifeProbe"}],
     "children": [{"name": "Mid", "components": [{"type": "LifeProbe"}],
                   "children": [{"name": "Leaf", "components": [{"type": "LifeProbe"}]}]}]},
    {"name": "Off", "active": false}
  ])";
  // Leaf's own flag is on here, yet it gets no hooks at load because Mid above it is off.
  const char* midOff = R"([
    {"name": "Root", "components": [{"type": "LifeProbe"}],
     "children": [{"name": "Mid", "active": false, "components": [{"type": "LifeProbe"}],
                   "children": [{"name": "Leaf", "components": [{"type": "LifeProbe"}]}]}]},
    {"name": "Off", "active": false}
  ])";
  // Mid goes off inside its own activation, before Leaf's turn. Leaf therefore gets no create, and
  // its state ends as 1/0.
  const char* midSwitchesOff = R"([
    {"name": "Root", "components": [{"type": "LifeProbe"}],
     "children": [{"name": "Mid", "components": [{"type": "LifeProbe", "switchOffOnActivate": true}],
                   "children": [{"name": "Leaf", "components": [{"type": "LifeProbe"}]}]}]},
    {"name": "Off", "active": false}
  ])";
  // Loading goes depth first, and a parent is both created and activated before its child is
  // created.
  const Strings loaded = {"Root.create", "Root.activate", "Mid.create", "Mid.activate", "Leaf.create", "Leaf.activate"};
  auto with = [&](Strings more) {
    Strings s = loaded;
    s.insert(s.end(), more.begin(), more.end());
    return s;
  };
  struct Case {
    const char* name;
    const char* scene;
    std::function<void()> act;
    Strings expected;
    std::string states;
  };
  const std::vector<Case> cases = {
      {"parent off: the branch goes, parents first, own flags kept", tree,
       [this] { Obj("Root").SetActive(false); },
       with({"Root.deactivate", "Mid.deactivate", "Leaf.deactivate"}), "Root:0/0 Mid:1/0 Leaf:1/0"},
      {"a child switched off stays off when its parent returns", tree,
       [this] {
         // Mid takes Leaf down with it, so Root going off afterwards logs just Root.deactivate.
         // When Root returns, Mid's own flag is still off and the branch below stays silent.
         Obj("Mid").SetActive(false);
         Obj("Root").SetActive(false);
         Obj("Root").SetActive(true);
       },
       with({"Mid.deactivate", "Leaf.deactivate", "Root.deactivate", "Root.activate"}), "Root:1/1 Mid:0/0 Leaf:1/0"},
      {"inactive in data: the branch is created when it activates", midOff,
       [this] {
         hooks.push_back("--");
         Obj("Mid").SetActive(true);
       },
       {"Root.create", "Root.activate", "--", "Mid.create", "Mid.activate", "Leaf.create", "Leaf.activate"},
       "Root:1/1 Mid:1/1 Leaf:1/1"},
      {"moved under an inactive parent and back", tree,
       [this] {
         Obj("Leaf").SetParent(&Obj("Off"));
         // Makes Leaf a root object rather than Mid's child again. Its own flag was on throughout,
         // so leaving the inactive parent is enough to activate it, without a second create.
         Obj("Leaf").SetParent(nullptr);
       },
       with({"Leaf.deactivate", "Leaf.activate"}), "Root:1/1 Mid:1/1 Leaf:1/1"},
      {"a child made while its parent was off comes up with it", tree,
       [this] {
         Obj("Root").SetActive(false);
         // Made under an inactive parent, Late gets no hooks yet. When Root returns, the three
         // older probes get activate alone, while Late, the last child, gets create first.
         engine->CreateObject("Late", &Obj("Root"))->AddComponent<LifeProbe>();
         hooks.push_back("--");
         Obj("Root").SetActive(true);
       },
       with({"Root.deactivate", "Mid.deactivate", "Leaf.deactivate", "--", "Root.activate", "Mid.activate",
             "Leaf.activate", "Late.create", "Late.activate"}),
       "Root:1/1 Mid:1/1 Leaf:1/1 Late:1/1"},
      {"a hook that switches its object off stops the rest of the branch", midSwitchesOff, [] {},
       {"Root.create", "Root.activate", "Mid.create", "Mid.activate", "Mid.deactivate"}, "Root:1/1 Mid:0/0 Leaf:1/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Fresh(c.scene, "Hierarchy"));
    c.act();
    EXPECT_EQ(hooks, c.expected);
    Strings names = {"Root", "Mid", "Leaf"};
    // Just one row makes this object, so its state is added to the string when it exists.
    if (engine->FindByName("Late", true)) names.push_back("Late");
    EXPECT_EQ(States(names), c.states);
  }
}

// Picks the lines that end in the suffix, in log order. The length is tested first because a line
// shorter than the suffix would make the unsigned subtraction wrap around to a huge start
// position.
Strings Only(const std::string& suffix) {
  Strings out;
  for (const std::string& h : hooks)
    if (h.size() >= suffix.size() && h.compare(h.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(h);
  return out;
}

TEST_F(LifecycleTest, FirstFramePassRunsByExecutionOrder) {
  // The file lists Late first and Setup last, so the expected order can come from executionOrder
  // alone. A and B share the default and keep their order in the file.
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Late", "components": [{"type": "LifeProbe", "executionOrder": 10}]},
    {"name": "A", "components": [{"type": "LifeProbe"}]},
    {"name": "B", "components": [{"type": "LifeProbe"}]},
    {"name": "Setup", "components": [{"type": "LifeProbe", "executionOrder": -100}]}
  ])", "FirstOrder"));
  engine->Step(1.0f / 60);
  EXPECT_EQ(Only(".first"), (Strings{"Setup.first", "A.first", "B.first", "Late.first"}));
}

// Gives the position of the first match, or hooks.size() when there is none. So "less than size"
// means the hook ran and "equal to size" means it did not, and a missing hook counts as later than
// every logged one.
size_t IndexOf(const std::string& hook) {
  return static_cast<size_t>(std::find(hooks.begin(), hooks.end(), hook) - hooks.begin());
}

TEST_F(LifecycleTest, CloneMadeInTheFirstFramePassStartsInThatPass) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "A", "components": [{"type": "LifeProbe"}]},
    {"name": "Spawner", "components": [{"type": "LifeProbe", "executionOrder": -100,
                                        "spawnOnFirst": "templates/life_rider.json"}]}
  ])", "CloneFirst"));
  hooks.clear();
  engine->Step(1.0f / 60);
  // The earliest frame hook of the scene's own objects marks the end of the first-frame pass. The
  // clone's first hooks must come before it, though the clone did not exist when the pass began.
  const size_t firstFrame = std::min(IndexOf("A.frame"), IndexOf("Spawner.frame"));
  // Asserted first, because a create line that is missing would get the position hooks.size() and
  // let the next comparison pass.
  ASSERT_LT(IndexOf("Rider(Clone).create"), hooks.size());
  EXPECT_LT(IndexOf("Spawner.first"), IndexOf("Rider(Clone).create"));
  EXPECT_LT(IndexOf("Rider(Clone).first"), firstFrame);
  EXPECT_LT(IndexOf("Seat.first"), firstFrame);
  EXPECT_LT(IndexOf("Rider(Clone).frame"), hooks.size());
  EXPECT_LT(IndexOf("Seat.late"), hooks.size());
}

TEST_F(LifecycleTest, CloneMadeDuringTheFramePassStartsBeforeItsFirstFrameHook) {
  ASSERT_TRUE(LoadSceneText(
      R"([{"name": "A", "components": [{"type": "LifeProbe", "spawnOnFrame": "templates/life_rider.json"}]}])",
      "CloneFrame"));
  hooks.clear();
  engine->Step(1.0f / 60);
  EXPECT_LT(IndexOf("A.frame"), IndexOf("Rider(Clone).create"));
  EXPECT_LT(IndexOf("Rider(Clone).first"), hooks.size());  // before the late pass of the same frame
  EXPECT_EQ(IndexOf("Rider(Clone).frame"), hooks.size());  // its frame hook waits for the next frame
  hooks.clear();
  engine->Step(1.0f / 60);
  // Neither A nor the clone may have its first frame again in the second step.
  EXPECT_EQ(Only(".first"), Strings{});
  EXPECT_LT(IndexOf("Rider(Clone).frame"), hooks.size());
}

TEST_F(LifecycleTest, TemplateClones) {
  ASSERT_TRUE(LoadSceneText(R"([{"name": "Parent", "position": [10, 0, 0], "rotation": [0, 90, 0]},
                                {"name": "OffParent", "active": false}])",
                            "Clones"));
  std::string error;
  const ObjectTemplate* rider = engine->assets.Load<ObjectTemplate>("templates/life_rider.json", error);
  ASSERT_NE(rider, nullptr) << error;
  SceneObject* parent = engine->FindByName("Parent");

  // Named after the template; "/" inside a template is the clone's own root.
  SceneObject* a = engine->Instantiate(*rider);
  // A second clone shows that each seat points into its own copy and not into the other clone or
  // the template.
  SceneObject* b = engine->Instantiate(*rider);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->name, "Rider(Clone)");
  EXPECT_EQ(a->GetComponent<LifeProbe>()->seat.Get(), a->FindChild("Seat"));
  EXPECT_EQ(b->GetComponent<LifeProbe>()->seat.Get(), b->FindChild("Seat"));

  // Under an active parent, at a world pose: alive at once, at that pose.
  hooks.clear();
  // The parent is moved and turned so that a world pose taken for a local one would show: (1, 2,
  // 3) under it would end up at (13, 2, -1).
  const glm::vec3 where(1, 2, 3);
  const glm::quat turn = QuatFromEulerDegrees({0, 45, 0});
  SceneObject* c = engine->Instantiate(*rider, where, turn, parent);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Parent(), parent);
  EXPECT_TRUE(c->ActiveInHierarchy());
  EXPECT_EQ(hooks, (Strings{"Rider(Clone).create", "Rider(Clone).activate", "Seat.create", "Seat.activate"}));
  const glm::vec3 p = c->Position();
  EXPECT_NEAR(glm::distance(p, where), 0.0f, 1e-4f) << p.x << " " << p.y << " " << p.z;
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped; 1 means equal.
  EXPECT_NEAR(std::abs(glm::dot(c->Rotation(), turn)), 1.0f, 1e-5f);
  engine->Step(1.0f / 60);
  EXPECT_LT(IndexOf("Seat.first"), hooks.size());

  // Under an inactive parent: nothing runs until the parent is switched on.
  hooks.clear();
  SceneObject* d = engine->Instantiate(*rider, engine->FindByName("OffParent", true));
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->ActiveInHierarchy());
  EXPECT_EQ(hooks, Strings{});
  // The whole clone comes up inside this call, in the same order as under an active parent and
  // without a step.
  engine->FindByName("OffParent", true)->SetActive(true);
  EXPECT_EQ(hooks, (Strings{"Rider(Clone).create", "Rider(Clone).activate", "Seat.create", "Seat.activate"}));
}

}  // namespace
}  // namespace ml
