// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// Destruction: objects destroyed during a frame leave at its end with their hooks,
// delayed destruction counts game time, and every reference to a destroyed object or
// component reads absent from then on, even once its slot is reused.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/reflect/type_builder.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// Shared by all probes, since the engine creates those named in a scene. Tests clear it just
// before the frames they measure, so that set-up hooks do not count.
std::vector<std::string> hooks;

class DoomProbe : public Behaviour {
 public:
  Ref<SceneObject> victim;        // destroyed in this behaviour's first OnFrame
  Ref<SceneObject> alsoDestroy;   // destroyed from this behaviour's OnDestroy
  void OnCreate() override { Note("create"); }
  void OnActivate() override { Note("activate"); }
  void OnFrame() override {
    if (SceneObject* v = victim.Get()) {
      Engine::Current().Destroy(v);
      // Destroy only queues the victim, which stays alive until the frame ends. Dropping the
      // reference makes this a single request.
      victim.Reset();
      Note("kills");
    }
  }
  // OnFrame notes nothing unless it kills, so this line is the mark that a probe still took part
  // in a frame.
  void OnLateFrame() override { Note("late"); }
  void OnDeactivate() override { Note("deactivate"); }
  void OnDestroy() override {
    Note("destroy");
    // This request arrives while destruction is already under way, which is the case the hook
    // order test needs.
    if (SceneObject* o = alsoDestroy.Get()) Engine::Current().Destroy(o);
  }
  // Makes both references settable from scene text by path, such as "/B".
  static void Reflect(TypeBuilder<DoomProbe>& b) {
    b.Field("victim", &DoomProbe::victim).Field("alsoDestroy", &DoomProbe::alsoDestroy);
  }

 private:
  void Note(const char* hook) { hooks.push_back(Owner().name + "." + hook); }
};

using Strings = std::vector<std::string>;

class DestroyTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TypeRegistry::Get().Add<DoomProbe, Behaviour>("DoomProbe");
    hooks.clear();
  }
  // Without a parent the object is a root. Adding the probe may log hooks at once, so clear the
  // log after building objects.
  SceneObject* Make(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject* o = engine->CreateObject(name, parent);
    o->AddComponent<DoomProbe>();
    return o;
  }
};

TEST_F(DestroyTest, ObjectDestroyedDuringAFrameLeavesAtItsEnd) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Killer", "components": [{"type": "DoomProbe", "victim": "/B"}]},
    {"name": "B", "components": [{"type": "DoomProbe"}], "children": [{"name": "C", "components": [{"type": "DoomProbe"}]}]},
    {"name": "D", "components": [{"type": "DoomProbe"}]}
  ])", "DestroyFrame"));
  // Taken before the step, because afterwards only a Ref can be asked whether its object still
  // exists; a raw pointer would dangle.
  Ref<SceneObject> b = engine->FindByName("B");
  Ref<SceneObject> c = engine->FindByName("C");
  Ref<DoomProbe> bProbe = b->GetComponent<DoomProbe>();
  hooks.clear();
  engine->Step(1.0f / 60);
  // B is destroyed in Killer's frame hook yet still runs the rest of the frame; its
  // hooks come at the end, the branch deactivated before anything is destroyed.
  EXPECT_EQ(hooks, (Strings{"Killer.kills", "Killer.late", "B.late", "C.late", "D.late", "B.deactivate", "C.deactivate",
                            "B.destroy", "C.destroy"}));
  EXPECT_FALSE(b);
  EXPECT_FALSE(c);
  EXPECT_FALSE(bProbe);
  // Inactive objects are included in the search, so a branch that was merely switched off and not
  // removed would be found here.
  EXPECT_EQ(engine->FindByName("B", true), nullptr);
  EXPECT_EQ(engine->FindByName("C", true), nullptr);
  EXPECT_EQ(engine->Roots().size(), 2u);
  hooks.clear();
  engine->Step(1.0f / 60);
  // The survivors get just their late hook: the victim reference is empty, and no hook of the
  // destroyed branch comes a second time.
  EXPECT_EQ(hooks, (Strings{"Killer.late", "D.late"}));
}

TEST_F(DestroyTest, DestroyHooksRunOnceWhateverTheOrderOfRequests) {
  struct Case {
    const char* name;
    std::function<void(Engine&, SceneObject& parent, SceneObject& child, SceneObject& other)> act;
    Strings expected;
  };
  const std::vector<Case> cases = {
      {"child, then parent",
       [](Engine& e, SceneObject& p, SceneObject& k, SceneObject&) {
         // The child is asked for first, so it goes by itself and is no longer part of the
         // parent's branch when that goes. The repeated request for the parent adds nothing.
         e.Destroy(&k);
         e.Destroy(&p);
         e.Destroy(&p);
       },
       {"Kid.deactivate", "Kid.destroy", "Parent.deactivate", "Parent.destroy"}},
      {"parent, then child",
       [](Engine& e, SceneObject& p, SceneObject& k, SceneObject&) {
         // The parent's request already covers the child, so both are deactivated before either is
         // destroyed, and the child's own request adds no hooks.
         e.Destroy(&p);
         e.Destroy(&k);
       },
       {"Parent.deactivate", "Kid.deactivate", "Parent.destroy", "Kid.destroy"}},
      {"a destroy hook destroys another object: gone in the same frame",
       [](Engine& e, SceneObject&, SceneObject& k, SceneObject& o) {
         k.GetComponent<DoomProbe>()->alsoDestroy = &o;
         e.Destroy(&k);
       },
       {"Kid.deactivate", "Kid.destroy", "Other.deactivate", "Other.destroy"}},
      {"component destroyed, then its object at once",
       [](Engine& e, SceneObject&, SceneObject& k, SceneObject&) {
         // The component's request is still waiting when its object goes at once. The hooks must
         // run with the object, and the leftover request must not run them again.
         e.Destroy(k.GetComponent<DoomProbe>());
         e.DestroyImmediate(&k);
       },
       {"Kid.deactivate", "Kid.destroy"}},
      {"component destroyed, then its object at the end of the frame",
       [](Engine& e, SceneObject&, SceneObject& k, SceneObject&) {
         e.Destroy(k.GetComponent<DoomProbe>());
         e.Destroy(&k);
       },
       {"Kid.deactivate", "Kid.destroy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* parent = Make("Parent");
    SceneObject* kid = Make("Kid", parent);
    SceneObject* other = Make("Other");
    Ref<SceneObject> refs[] = {parent, kid, other};
    // Lets the new probes settle before the log is cleared, so that only hooks caused by the
    // requests remain.
    engine->Step(1.0f / 60);
    hooks.clear();
    c.act(*engine, *parent, *kid, *other);
    engine->Step(1.0f / 60);
    // A second frame gives any leftover request the chance to run a hook twice, which the
    // comparison would then show.
    engine->Step(1.0f / 60);
    Strings ends;
    // Late hooks are dropped because they depend on who is alive in each frame, not on the order
    // of destruction.
    for (const std::string& h : hooks)
      if (h.find(".late") == std::string::npos) ends.push_back(h);
    EXPECT_EQ(ends, c.expected);
    // Clears survivors for the next case. Each Ref is tested just before use, since removing the
    // parent also takes a child that is still there.
    for (Ref<SceneObject>& r : refs)
      if (r) engine->DestroyImmediate(r.Get());
  }
}

TEST_F(DestroyTest, DelayedDestroyCountsGameTime) {
  struct Case {
    const char* name;
    float timeScale;
    float delaySeconds;
    int framesStillThere;  // at 60 frames a second, after the request
    int framesGone;        // -1: not within ten seconds
  };
  // Each frame adds a sixtieth of a second times the time scale. At half speed that is 1/120, so a
  // delay of one second takes 120 frames; at scale 0 nothing is ever added.
  const Case cases[] = {
      {"one second", 1.0f, 1.0f, 59, 60},
      {"no delay: the end of the next frame", 1.0f, 0.0f, 0, 1},
      {"half speed takes twice as long", 0.5f, 1.0f, 119, 120},
      {"time scale 0 holds it", 0.0f, 1.0f, 600, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine->SetTimeScale(c.timeScale);
    Ref<SceneObject> doomed = Make("Doomed");
    engine->Step(1.0f / 60);
    engine->Destroy(doomed.Get(), c.delaySeconds);
    // With no delay this runs zero frames and so checks that the request alone removes nothing.
    Frames(c.framesStillThere);
    EXPECT_TRUE(doomed);
    if (c.framesGone >= 0) {
      // Runs only the frames left between the two checks, such as 60 - 59 = 1, which pins the
      // removal to that exact frame.
      Frames(c.framesGone - c.framesStillThere);
      EXPECT_FALSE(doomed);
    } else {
      engine->SetTimeScale(1.0f);
      // None of the delay passed during the 600 held frames, so the whole second is still to run:
      // 60 frames at scale 1.
      Frames(60);
      EXPECT_FALSE(doomed) << "the wait resumes with game time";
    }
    if (doomed) engine->DestroyImmediate(doomed.Get());
  }
}

TEST_F(DestroyTest, ReferencesStayAbsentAfterTheirSlotIsReused) {
  struct Case {
    const char* name;
    std::function<void(Engine&, SceneObject&)> end;
    bool objectGone;
  };
  const std::vector<Case> cases = {
      {"destroyed", [](Engine& e, SceneObject& o) { e.Destroy(&o); }, true},
      {"destroyed at once", [](Engine& e, SceneObject& o) { e.DestroyImmediate(&o); }, true},
      {"its parent destroyed", [](Engine& e, SceneObject& o) { e.Destroy(o.Parent()); }, true},
      {"its component destroyed", [](Engine& e, SceneObject& o) { e.Destroy(o.GetComponent<DoomProbe>()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Held by Ref because one case destroys this parent, and the clean-up at the end has to know
    // whether it is still there.
    Ref<SceneObject> holder = Make("Holder");
    SceneObject* target = Make("Target", holder.Get());
    Ref<SceneObject> object = target;
    Ref<DoomProbe> component = target->GetComponent<DoomProbe>();
    c.end(*engine, *target);
    engine->Step(1.0f / 60);
    // Destroying just the component must leave its object alive, while the reference to the
    // component reads absent in every case.
    EXPECT_EQ(static_cast<bool>(object), !c.objectGone);
    EXPECT_FALSE(component);
    if (object) {
      EXPECT_EQ(object->GetComponent<DoomProbe>(), nullptr);
    }
    // New objects take the freed slots; the old references must not see them.
    std::vector<Ref<DoomProbe>> fresh;
    // At most two objects have gone, the holder and the target, so twenty new ones leave ample
    // chance for their slots to be taken again.
    for (int i = 0; i < 20; ++i) fresh.push_back(Make("Fresh")->GetComponent<DoomProbe>());
    EXPECT_EQ(static_cast<bool>(object), !c.objectGone);
    EXPECT_FALSE(component);
    for (const Ref<DoomProbe>& f : fresh) {
      EXPECT_TRUE(f);
      // The loop walks the test's own list of references, so removing objects from the engine does
      // not disturb it.
      engine->DestroyImmediate(&f->Owner());
    }
    if (holder) engine->DestroyImmediate(holder.Get());
  }
}

TEST_F(DestroyTest, TheObjectListKeepsTheRestInOrderWhateverTheAgeOfWhatGoes) {
  struct Case {
    const char* name;
    std::function<void(Engine&, SceneObject* const* o)> act;  // o: A, B, C, D, E by age
    Strings left;
  };
  const std::vector<Case> cases = {
      {"the newest", [](Engine& e, SceneObject* const* o) { e.Destroy(o[4]); }, {"A", "B", "C", "D"}},
      {"the oldest and the newest", [](Engine& e, SceneObject* const* o) {
         e.Destroy(o[0]);
         e.Destroy(o[4]);
       }, {"B", "C", "D"}},
      {"a new parent takes an old child with it", [](Engine& e, SceneObject* const* o) {
         // B is older than its new parent D, so the branch to remove is not one run of neighbours
         // in the age-ordered list: B and D go, and C between them stays.
         o[1]->SetParent(o[3]);
         e.Destroy(o[3]);
       }, {"A", "C", "E"}},
      {"only a component", [](Engine& e, SceneObject* const* o) { e.Destroy(o[2]->GetComponent<DoomProbe>()); },
       {"A", "B", "C", "D", "E"}},
      {"at once, outside a frame", [](Engine& e, SceneObject* const* o) { e.DestroyImmediate(o[2]); },
       {"A", "B", "D", "E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading an empty scene removes what the previous case left, so the list holds only the five
    // objects made next.
    ASSERT_TRUE(LoadSceneText("[]"));
    // A braced list is evaluated from left to right, so A is surely the oldest and E the newest.
    SceneObject* o[] = {Make("A"), Make("B"), Make("C"), Make("D"), Make("E")};
    engine->Step(1.0f / 60);
    c.act(*engine, o);
    engine->Step(1.0f / 60);
    Strings left;
    for (const auto& kept : engine->Objects()) {
      EXPECT_FALSE(kept->IsDestroyed()) << kept->name;
      left.push_back(kept->name);
    }
    EXPECT_EQ(left, c.left);
  }
}

}  // namespace
}  // namespace ml
