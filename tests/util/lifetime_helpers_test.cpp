// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <string>

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"
#include "util/do_not_destroy_on_load.h"
#include "util/set_false_me.h"
#include "util/set_false_on_demand.h"

namespace ml::test {
namespace {

// Checks delayed destruction, delayed hiding and survival across scene loads by loading small JSON
// scenes and stepping frames of 1/60 s. Delays are bracketed by running to just before and just
// after the due moment. Exists and Active also find inactive objects, so a hidden object can be
// told from a destroyed one. OnDemand dereferences its lookup unchecked and may be called only
// while that object exists. The persistence test relies on the static
// DoNotDestroyOnLoad::instance, which outlives a single scene.
class LifetimeHelpersTest : public EngineFixture {
 protected:
  bool Exists(const std::string& name) { return engine->FindByName(name, true) != nullptr; }
  bool Active(const std::string& name) {
    SceneObject* o = engine->FindByName(name, true);
    return o && o->ActiveInHierarchy();
  }
  SetFalseOnDemand* OnDemand() { return engine->FindByName("OnDemand")->GetComponent<SetFalseOnDemand>(); }
};

TEST_F(LifetimeHelpersTest, DelaysRunOnGameTime) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Now", "components": [{"type": "DestroyAfter"}]},
    {"name": "Later", "components": [{"type": "DestroyAfter", "time": 1.5}]},
    {"name": "Hide", "components": [{"type": "SetFalseMe"}]},
    {"name": "OnDemand", "components": [{"type": "SetFalseOnDemand"}]}
  ])"));
  Frames(1);
  EXPECT_FALSE(Exists("Now")) << "time 0: gone at the end of its first frame";
  // Running totals from the load: 85 frames (1.42 s) here, then 97 (1.62 s), past the 1.5 s
  // destruction, then 118 (1.97 s) and 124 (2.07 s), either side of the 2 s hide.
  Run(1.4);
  EXPECT_TRUE(Exists("Later"));
  EXPECT_TRUE(Active("Hide"));
  Run(0.2);
  EXPECT_FALSE(Exists("Later"));
  Run(0.35);
  EXPECT_TRUE(Active("Hide"));
  Run(0.1);
  EXPECT_FALSE(Active("Hide")) << "hidden 2 s after activation";
  EXPECT_TRUE(Exists("Hide"));
  EXPECT_TRUE(Exists("OnDemand")) << "nothing happens until asked";

  // At time scale 0 nothing scheduled runs, however long real time runs.
  OnDemand()->SetFalseObject();
  engine->FindByName("Hide", true)->SetActive(true);
  engine->SetTimeScale(0.0f);
  Run(10.0);
  EXPECT_TRUE(Exists("OnDemand"));
  EXPECT_TRUE(Active("Hide"));
  engine->SetTimeScale(1.0f);
  // Only time after the scale returns to 1 counts: 2.1 s passes the 2 s hide but not the 4 s
  // destruction, which the next 2 s complete.
  Run(2.1);
  EXPECT_FALSE(Active("Hide"));
  EXPECT_TRUE(Exists("OnDemand"));
  Run(2.0);
  EXPECT_FALSE(Exists("OnDemand")) << "gone 4 s of game time after the call";
}

TEST_F(LifetimeHelpersTest, ReactivationRestartsTheHideDelay) {
  ASSERT_TRUE(LoadSceneText(R"([{"name": "Hide", "components": [{"type": "SetFalseMe"}]}])"));
  Run(1.0);
  SceneObject* hide = engine->FindByName("Hide");
  hide->SetActive(false);
  Run(0.5);
  hide->SetActive(true);
  // By the end of this run 3.4 s have passed since the load but only 1.9 s since reactivation, so
  // a surviving first delay would already have hidden the object.
  Run(1.9);
  EXPECT_TRUE(hide->ActiveSelf()) << "the first delay was cancelled by the deactivation";
  Run(0.2);
  EXPECT_FALSE(hide->ActiveSelf());
}

TEST_F(LifetimeHelpersTest, SecondDestroyOnDemandCallDoesNotDelayTheFirst) {
  ASSERT_TRUE(LoadSceneText(R"([{"name": "OnDemand", "components": [{"type": "SetFalseOnDemand"}]}])"));
  Frames(1);
  OnDemand()->SetFalseObject();
  Run(1.0);
  OnDemand()->SetFalseObject();
  // Now 4.05 s after the first call but only 3.05 s after the second, so the first call's delay
  // must be what removed it.
  Run(3.05);
  EXPECT_FALSE(Exists("OnDemand"));
  Run(1.5);  // the second call's time passes without trouble
  EXPECT_FALSE(Exists("OnDemand"));
}

TEST_F(LifetimeHelpersTest, OnlyTheFirstCopyOfAKeptObjectSurvives) {
  const std::string scene = R"([{"name": "Keeper", "components": [{"type": "DoNotDestroyOnLoad"}]},
                                {"name": "Local"}])";
  ASSERT_TRUE(LoadSceneText(scene, "MainMenu"));
  SceneObject* first = engine->FindByName("Keeper");
  for (int visit = 0; visit < 2; ++visit) {
    ASSERT_TRUE(LoadSceneText(scene, "MainMenu"));
    Frames(1);
    int keepers = 0;
    // Walks the engine's whole list because a lookup by name returns one object and would not
    // reveal a second keeper.
    for (const auto& o : engine->Objects())
      if (!o->IsDestroyed() && o->name == "Keeper") ++keepers;
    EXPECT_EQ(keepers, 1) << "visit " << visit;
    EXPECT_EQ(engine->FindByName("Keeper"), first);
    EXPECT_TRUE(first->Survives());
  }
  // Switched off and on, the survivor meets itself as the live copy and goes.
  first->SetActive(false);
  first->SetActive(true);
  Frames(1);
  EXPECT_FALSE(Exists("Keeper"));
  // The cleared instance is what lets the next loaded copy become the kept one.
  EXPECT_FALSE(DoNotDestroyOnLoad::instance);
  // With no live copy left, the next one to come is kept.
  ASSERT_TRUE(LoadSceneText(scene, "MainMenu"));
  Frames(1);
  ASSERT_TRUE(Exists("Keeper"));
  EXPECT_TRUE(engine->FindByName("Keeper")->Survives());
}

}  // namespace
}  // namespace ml::test
