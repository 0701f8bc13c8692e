// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "loot/loot_manager.h"
#include "loot/loot_object.h"
#include "platform/log/log.h"
#include "platform/ui/ui_widgets.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// The loot totals with all four labels, and one item of each kind.
constexpr const char* TotalsScene = R"([
  {"name": "Loot", "components": [{"type": "LootManager", "labelTotalMoney": "/HUD/Money",
     "labelTotalHP": "/HUD/HP", "labelTotalAmmo": "/HUD/Ammo", "labelTotalXP": "/HUD/XP"}]},
  {"name": "HUD", "children": [
     {"name": "Money", "components": [{"type": "Text", "text": "-"}]},
     {"name": "HP", "components": [{"type": "Text", "text": "-"}]},
     {"name": "Ammo", "components": [{"type": "Text", "text": "-"}]},
     {"name": "XP", "components": [{"type": "Text", "text": "-"}]}]},
  {"name": "Cash", "components": [{"type": "LootObject", "lootType": 0, "lootValueMin": 150}]},
  {"name": "Medkit", "components": [{"type": "LootObject", "lootType": 1, "lootValueMin": 20}]},
  {"name": "Shells", "components": [{"type": "LootObject", "lootType": 2, "lootValueMin": 7}]},
  {"name": "Star", "components": [{"type": "LootObject", "lootType": 3, "lootValueMin": -3}]}
])";

// The lookups run afresh on each call, so they also serve after a second scene load.
// LootManager::instance is static and shared by all scenes, so the tests read it after loading a
// scene and stepping one frame, when the manager of that scene has taken it.
class LootTotalsTest : public test::EngineFixture {
 protected:
  std::string Label(const char* name) { return engine->FindByPath(std::string("/HUD/") + name)->GetComponent<Text>()->text; }
  LootObject* Item(const char* name) { return engine->FindByName(name)->GetComponent<LootObject>(); }
};

TEST_F(LootTotalsTest, MoneyLabelStartsBareThenShowsTheTotalAndWhatTheHudSpent) {
  ASSERT_TRUE(LoadSceneText(TotalsScene, "LootMoneyLabel"));
  engine->Step(1.0f / 60);
  LootManager* totals = LootManager::instance.Get();
  ASSERT_NE(totals, nullptr);
  // The scene text is "-", so a "0" shows that the manager has drawn the label by the first frame,
  // still without the "$" that later updates put in front.
  EXPECT_EQ(Label("Money"), "0");
  Item("Cash")->CollectLoot();
  EXPECT_EQ(totals->totalMoney, 150);
  EXPECT_EQ(Label("Money"), "$150");
  // The HUD buys a boost with the run's cash and redraws the label.
  totals->totalMoney -= 100;
  // Taking money from the public field redraws nothing, so UpdateMoney has to follow it before the
  // label can show 150 - 100 as "$50".
  totals->UpdateMoney();
  EXPECT_EQ(Label("Money"), "$50");
}

TEST_F(LootTotalsTest, EachKindFeedsItsOwnTotalAndLabel) {
  ASSERT_TRUE(LoadSceneText(TotalsScene, "LootKinds"));
  engine->Step(1.0f / 60);
  LootManager* totals = LootManager::instance.Get();
  ASSERT_NE(totals, nullptr);
  struct Case {
    const char* item;
    const char* label;
    const char* text;
  };
  // The number is appended to the label's name and " - " as it is, so a total of -3 gives "XP -
  // -3" with both signs kept.
  for (const Case& c : {Case{"Medkit", "HP", "HP - 20"}, Case{"Shells", "Ammo", "Ammo - 7"},
                        Case{"Star", "XP", "XP - -3"}}) {
    SCOPED_TRACE(c.item);
    Item(c.item)->CollectLoot();
    EXPECT_EQ(Label(c.label), c.text);
  }
  EXPECT_EQ(totals->TotalHP(), 20);
  EXPECT_EQ(totals->TotalAmmo(), 7);
  EXPECT_EQ(totals->TotalXP(), -3);
  EXPECT_EQ(totals->totalMoney, 0);
  // Collecting the other kinds leaves the money label as it was first drawn, without a "$".
  EXPECT_EQ(Label("Money"), "0");
}

TEST_F(LootTotalsTest, TotalsStopAtThe32BitLimitsAndUnknownKindsChangeNothing) {
  ASSERT_TRUE(LoadSceneText(TotalsScene, "LootLimits"));
  engine->Step(1.0f / 60);
  LootManager* totals = LootManager::instance.Get();
  ASSERT_NE(totals, nullptr);
  constexpr int32_t Max = std::numeric_limits<int32_t>::max();
  constexpr int32_t Min = std::numeric_limits<int32_t>::min();
  totals->IncreaseLoot(LootType::Money, Max);
  // The total is already at 2147483647. A plain signed 32-bit sum would overflow here, which is
  // undefined in C++, so the addition has to stop at the limit.
  totals->IncreaseLoot(LootType::Money, 150);
  EXPECT_EQ(totals->totalMoney, Max);
  EXPECT_EQ(Label("Money"), "$2147483647");
  // The same holds at the lower end: from -2147483648, another -1 must not wrap round to a large
  // positive total.
  totals->IncreaseLoot(LootType::Health, Min);
  totals->IncreaseLoot(LootType::Health, -1);
  EXPECT_EQ(totals->TotalHP(), Min);
  EXPECT_EQ(Label("HP"), "HP - -2147483648");

  // The items use kinds 0 to 3, so 4 and -1 lie just outside on either side. Their amount is
  // dropped and does not end up in one of the four totals.
  totals->IncreaseLoot(4, 10);
  totals->IncreaseLoot(-1, 10);
  EXPECT_EQ(totals->totalMoney, Max);
  EXPECT_EQ(totals->TotalHP(), Min);
  EXPECT_EQ(totals->TotalAmmo(), 0);
  EXPECT_EQ(totals->TotalXP(), 0);
}

TEST_F(LootTotalsTest, UnsetLabelsAreSkippedButStillCounted) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Loot", "components": [{"type": "LootManager"}]},
    {"name": "Cash", "components": [{"type": "LootObject", "lootType": 0, "lootValueMin": 40}]}
  ])", "LootNoLabels"));
  engine->Step(1.0f / 60);
  Item("Cash")->CollectLoot();
  ASSERT_TRUE(LootManager::instance);
  // A manager that gave up on a missing label before adding the amount would leave 0 here.
  EXPECT_EQ(LootManager::instance->totalMoney, 40);
}

TEST_F(LootTotalsTest, ASecondManagerRemovesItselfAndTheFirstKeepsCounting) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "First", "components": [{"type": "LootManager", "labelTotalMoney": "/Money"}]},
    {"name": "Second", "components": [{"type": "LootManager", "labelTotalMoney": "/Money"}]},
    {"name": "Money", "components": [{"type": "Text"}]},
    {"name": "Cash", "components": [{"type": "LootObject", "lootType": 0, "lootValueMin": 25}]}
  ])", "LootTwoManagers"));
  engine->Step(1.0f / 60);
  SceneObject* first = engine->FindByName("First");
  SceneObject* second = engine->FindByName("Second");
  ASSERT_TRUE(first && second);  // the second object stays, without its manager
  EXPECT_EQ(second->GetComponent<LootManager>(), nullptr);
  // Of two managers the earlier one in the scene keeps the instance, and items report to whichever
  // manager that is.
  ASSERT_EQ(LootManager::instance.Get(), first->GetComponent<LootManager>());
  Item("Cash")->CollectLoot();
  EXPECT_EQ(first->GetComponent<LootManager>()->totalMoney, 25);
  // Both managers name the same label, so a second one left alive could draw its own total over
  // "$25".
  EXPECT_EQ(engine->FindByName("Money")->GetComponent<Text>()->text, "$25");
}

TEST_F(LootTotalsTest, ANewSceneStartsFromANewManagerAtZero) {
  ASSERT_TRUE(LoadSceneText(TotalsScene, "LootRunOne"));
  engine->Step(1.0f / 60);
  Item("Cash")->CollectLoot();
  ASSERT_TRUE(LootManager::instance);
  EXPECT_EQ(LootManager::instance->totalMoney, 150);
  // The static instance outlives a scene, so the load has to let go of the old manager; if it were
  // kept, the total would still read 150.
  ASSERT_TRUE(LoadSceneText(TotalsScene, "LootRunTwo"));
  engine->Step(1.0f / 60);
  ASSERT_TRUE(LootManager::instance);
  EXPECT_EQ(LootManager::instance->totalMoney, 0);
  // Both scenes have an object called Loot, so the owner is compared by address to make sure that
  // it is the one now loaded.
  EXPECT_EQ(&LootManager::instance->Owner(), engine->FindByName("Loot"));
  EXPECT_EQ(Label("Money"), "0");
}

TEST_F(LootTotalsTest, CollectingWithoutAManagerLogsAndStillRemovesTheItem) {
  // The message is expected, so it is kept out of the test output while it is logged.
  // Log::Contains still finds it, since echo does not affect what is recorded.
  Log::SetEcho(false);
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Cash", "components": [{"type": "LootObject", "lootType": 0, "lootValueMin": 25}]}
  ])", "LootNoManager"));
  engine->Step(1.0f / 60);
  EXPECT_FALSE(LootManager::instance);
  SceneObject* cash = engine->FindByName("Cash");
  // The plain pointer is good until the step that removes the object; after that only the Ref can
  // tell that it has gone.
  Ref<SceneObject> gone = cash;
  cash->GetComponent<LootObject>()->CollectLoot();
  Log::SetEcho(true);
  EXPECT_TRUE(Log::Contains("\"Cash\" collected with no loot totals in the scene"));
  EXPECT_FALSE(cash->ActiveSelf());
  engine->Step(1.0f / 60);
  EXPECT_FALSE(gone);
}

}  // namespace
}  // namespace ml
