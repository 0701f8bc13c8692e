// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "loot/loot_generator.h"
#include "loot/loot_object.h"
#include "platform/scenario/scenario_runner.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// Puts loot in a scene from small JSON texts and checks where it lands, how much there is and what
// sets it off. Each test loads a generator and its mounts, triggers generation directly, through a
// script or with a key, and reads the result from the children of the generator's owner, where
// spawned items are placed in spawn order. Sets pile up from run to run, so the expected counts
// are running totals. The pool that single spawns draw from is filled by a full run, which
// therefore has to come first.
class LootGeneratorTest : public test::EngineFixture {
 protected:
  // A generator on "Gen" at the origin filling "Mounts" at (0, 0, 50), whose
  // children are given as JSON objects.
  bool LoadGenerator(const std::string& lootTypes, const std::string& mountChildren, const std::string& scene) {
    // lootTypes has to be a whole JSON array, while mountChildren is just the inside of one, so an
    // empty string gives a Mounts object without children. The 30 degree turn separates local
    // mount positions from world ones.
    return LoadSceneText(R"([
      {"name": "Gen", "components": [{"type": "LootGenerator", "mountPoints": "/Mounts", "lootTypes": )" + lootTypes +
                             R"(}]},
      {"name": "Mounts", "position": [0, 0, 50], "rotation": [0, 30, 0], "children": [)" + mountChildren + R"(]}
    ])", scene);
  }
  LootGenerator* Generator() { return engine->FindByName("Gen")->GetComponent<LootGenerator>(); }
};

TEST_F(LootGeneratorTest, OneItemPerMountPointOrOneAtTheMountsThemselves) {
  const std::string pools = R"([{"name": "coins", "lootTemplates": ["templates/loot/coin.json"]},
                                {"name": "empty", "lootTemplates": []},
                                {"name": "gems", "lootTemplates": ["templates/loot/gem.json"]}])";
  const std::string threeMounts = R"({"name": "A", "position": [-5, 0, 0]}, {"name": "B"},
                                     {"name": "C", "position": [5, 0, 0]})";
  struct Case {
    const char* name;
    std::string lootTypes;
    std::string mounts;
    std::vector<glm::vec3> places;  // where the items appear, in order
  };
  const glm::vec3 base(0, 0, 50);
  // Turned 30 degrees about y, the local offset (5, 0, 0) becomes about (4.33, 0, -2.5), so mount
  // C lies near (4.33, 0, 47.5) and A near (-4.33, 0, 52.5).
  const glm::vec3 right = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)) * glm::vec3(5, 0, 0);
  // An empty list among filled ones must not cost a mount point its item, so the first row still
  // expects three. With no template at all, even three mounts stay bare.
  const std::vector<Case> cases = {
      {"three mount points", pools, threeMounts, {base - right, base, base + right}},
      {"no children", pools, "", {base}},
      {"all lists empty", R"([{"name": "a", "lootTemplates": []}, {"name": "b"}])", threeMounts, {}},
      {"no lists", "[]", "", {}},
  };
  int scene = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadGenerator(c.lootTypes, c.mounts, "LootGen" + std::to_string(++scene)));
    engine->Step(1.0f / 60);
    Generator()->GenerateLoot();
    const std::vector<SceneObject*>& items = Generator()->Owner().Children();
    ASSERT_EQ(items.size(), c.places.size());
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_NEAR(glm::distance(items[i]->Position(), c.places[i]), 0.0f, 1e-4f) << i;
      // The angle is the size of the turn without its axis. The mount points have no rotation of
      // their own, so the 30 degrees come from Mounts.
      EXPECT_NEAR(glm::degrees(glm::angle(items[i]->Rotation())), 30.0f, 1e-3f) << i;
      EXPECT_NE(items[i]->GetComponent<LootObject>(), nullptr);
    }
    // Items hang under the generator, so the mounts keep just the children they were loaded with.
    EXPECT_EQ(engine->FindByName("Mounts")->Children().size(), c.mounts.empty() ? 0u : 3u);
  }
}

// Scripts and scene events reach the single spawn by its name, with the mount
// point; it draws from the pool the last run filled.
TEST_F(LootGeneratorTest, SpawnLootObjectIsCalledByNameWithItsMountPoint) {
  ASSERT_TRUE(LoadGenerator(R"([{"name": "coins", "lootTemplates": ["templates/loot/coin.json"]}])",
                            R"({"name": "A"}, {"name": "B", "position": [5, 0, 0]})", "LootGenSpawn"));
  std::ostringstream out;
  // The first call adds one item for A and one for B and leaves the pool filled; the second draws
  // from that pool and adds a third at B.
  EXPECT_EQ(RunScript(*engine, R"({"steps": [
    {"call": {"object": "/Gen", "op": "GenerateLoot"}},
    {"call": {"object": "/Gen", "component": "LootGenerator", "op": "SpawnLootObject", "arg": "/Mounts/B"}}]})", out),
            0)
      << out.str();
  const std::vector<SceneObject*>& items = Generator()->Owner().Children();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_NEAR(glm::distance(items[2]->Position(), engine->FindByPath("/Mounts/B")->Position()), 0.0f, 1e-4f);
}

TEST_F(LootGeneratorTest, EachRunAddsASetPickedFromEveryList) {
  ASSERT_TRUE(LoadGenerator(R"([{"name": "coins", "lootTemplates": ["templates/loot/coin.json"]},
                                {"name": "gems", "lootTemplates": ["templates/loot/gem.json"]}])",
                            R"({"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"})", "LootGenRepeat"));
  engine->Step(1.0f / 60);
  std::set<std::string> kinds;
  for (int run = 1; run <= 10; ++run) {
    Generator()->GenerateLoot();
    EXPECT_EQ(Generator()->Owner().Children().size(), static_cast<size_t>(4 * run));
  }
  // Names are taken from all 40 items because a single run of four could draw one kind by chance.
  for (SceneObject* item : Generator()->Owner().Children()) kinds.insert(item->name);
  EXPECT_EQ(kinds, (std::set<std::string>{"Coin(Clone)", "Gem(Clone)"}));
  // The pool is gathered afresh on each run.
  Generator()->lootTypes.clear();
  Generator()->GenerateLoot();
  // A count of 44 would mean that the pool of the tenth run had been used again.
  EXPECT_EQ(Generator()->Owner().Children().size(), 40u);
}

// The debug key: a set per press of G, in the frame it goes down; holding it or
// another key adds nothing.
TEST_F(LootGeneratorTest, KeyGGeneratesASetInTheFrameItGoesDown) {
  ASSERT_TRUE(LoadGenerator(R"([{"name": "coins", "lootTemplates": ["templates/loot/coin.json"]}])",
                            R"({"name": "A"}, {"name": "B"})", "LootGenKey"));
  const auto items = [this] { return Generator()->Owner().Children().size(); };
  engine->Step(1.0f / 60);
  EXPECT_EQ(items(), 0u);
  engine->keyboard.Press('H');
  engine->Step(1.0f / 60);
  EXPECT_EQ(items(), 0u);
  engine->keyboard.Press('G');
  engine->Step(1.0f / 60);
  EXPECT_EQ(items(), 2u);
  engine->keyboard.Press('G');  // still held: not a new press
  engine->Step(1.0f / 60);
  engine->Step(1.0f / 60);
  EXPECT_EQ(items(), 2u);
  // Release and press both fall between two frames and still count as a new press. Code comparing
  // the held state from frame to frame would miss it and stay at 2.
  engine->keyboard.Release('G');
  engine->keyboard.Press('G');
  engine->Step(1.0f / 60);
  EXPECT_EQ(items(), 4u);
}

}  // namespace
}  // namespace ml
