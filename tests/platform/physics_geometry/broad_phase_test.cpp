// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// The broad phase against brute force on seeded level-like layouts: the same pairs, the same bounds
// query results, ray queries that never lose a collider the exact cast would hit, and results that
// do not depend on the order colliders were added in.
#include "platform/physics/broad_phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace ml {
namespace {

using Pair = std::pair<uint32_t, uint32_t>;
constexpr float Infinity = std::numeric_limits<float>::infinity();

struct Collider {
  uint32_t id;
  WorldBox box;
  Aabb bounds;
  bool hasBox = true;  // false for the face-to-face yard, which is bounds only
  PairRole role = PairRole::Active;
};

// Ids that are not the Add index, so a mix-up between the two shows.
uint32_t IdOf(std::size_t index) { return static_cast<uint32_t>(index * 3 + 7); }

float Uniform(std::mt19937& random, float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(random);
}

// Colliders 0.5 to 6 units across along an 800-unit line in direction `along`, with a station-like
// cluster every 200 units, and a small yard of boxes laid exactly face to face.
std::vector<Collider> Layout(std::mt19937& random, std::size_t count, glm::vec3 along, float length = 800.0f) {
  const glm::vec3 side = std::abs(along.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(-along.z, 0, along.x);
  std::vector<Collider> colliders;
  for (std::size_t i = 0; i < count; ++i) {
    float distance = Uniform(random, 0, length);
    float lateral = Uniform(random, -15, 15);
    if (i % 3 == 0) {  // clustered
      distance = std::floor(distance / 200.0f) * 200.0f + Uniform(random, 0, 20);
      lateral = Uniform(random, -6, 6);
    }
    const glm::vec3 center = along * distance + side * lateral + glm::vec3(0, Uniform(random, 0, 4), 0);
    const glm::vec3 axis = glm::normalize(glm::vec3(Uniform(random, -1, 1), 1.0f, Uniform(random, -1, 1)));
    const WorldBox box{center,
                       glm::angleAxis(Uniform(random, 0, 6.28f), axis),
                       {Uniform(random, 0.25f, 3), Uniform(random, 0.25f, 3), Uniform(random, 0.25f, 3)}};
    colliders.push_back({IdOf(i), box, BoundsOf(box)});
  }
  // A yard of 5 by 2 cells, 2 long and 1 wide, each touching its neighbours along and across.
  for (std::size_t i = 0; i < 10; ++i) {
    const glm::vec3 corner =
        along * (2.0f * static_cast<float>(i % 5)) + side * static_cast<float>(i / 5) + glm::vec3(0, 50, 0);
    const glm::vec3 far = corner + along * 2.0f + side + glm::vec3(0, 1, 0);
    colliders.push_back({IdOf(count + i), {}, {glm::min(corner, far), glm::max(corner, far)}, false});
  }
  return colliders;
}

std::vector<Pair> BruteForcePairs(const std::vector<Collider>& colliders) {
  std::vector<Pair> pairs;
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    for (std::size_t j = i + 1; j < colliders.size(); ++j) {
      const bool bothPassive = colliders[i].role == PairRole::Passive && colliders[j].role == PairRole::Passive;
      if (!bothPassive && Overlaps(colliders[i].bounds, colliders[j].bounds)) {
        pairs.emplace_back(std::min(colliders[i].id, colliders[j].id), std::max(colliders[i].id, colliders[j].id));
      }
    }
  }
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

std::vector<uint32_t> BruteForceQuery(const std::vector<Collider>& colliders, const Aabb& query) {
  std::vector<uint32_t> ids;
  for (const Collider& collider : colliders) {
    if (Overlaps(collider.bounds, query)) ids.push_back(collider.id);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

void Fill(BroadPhase& broadPhase, const std::vector<Collider>& colliders) {
  broadPhase.Clear();
  for (const Collider& collider : colliders) ASSERT_TRUE(broadPhase.Add(collider.id, collider.bounds, collider.role));
}

bool Includes(const std::vector<uint32_t>& sorted, uint32_t id) {
  return std::binary_search(sorted.begin(), sorted.end(), id);
}

struct LayoutCase {
  std::string name;
  glm::vec3 along;
  float length;
  int activeEvery;  // every n-th collider is Active, the rest Passive
};

class BroadPhaseLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(BroadPhaseLayoutTest, FindsTheSamePairsAndQueriesAsBruteForce) {
  std::mt19937 random(77u);
  std::vector<Collider> colliders = Layout(random, 700, GetParam().along, GetParam().length);
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    colliders[i].role =
        i % static_cast<std::size_t>(GetParam().activeEvery) == 0 ? PairRole::Active : PairRole::Passive;
  }
  BroadPhase broadPhase;
  Fill(broadPhase, colliders);

  std::vector<Pair> pairs;
  broadPhase.FindPairs(pairs);
  const std::vector<Pair> expected = BruteForcePairs(colliders);
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(pairs, expected);

  std::vector<uint32_t> found;
  for (int n = 0; n < 100; ++n) {
    const glm::vec3 center = colliders[static_cast<std::size_t>(n) * 7].bounds.min;
    const Aabb query{center - glm::vec3(Uniform(random, 0, 10)), center + glm::vec3(Uniform(random, 0, 10))};
    broadPhase.QueryBounds(query, found);
    EXPECT_EQ(found, BruteForceQuery(colliders, query)) << "query " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    BroadPhase, BroadPhaseLayoutTest,
    testing::Values(LayoutCase{"AlongZ", {0, 0, 1}, 800.0f, 1}, LayoutCase{"AlongX", {1, 0, 0}, 800.0f, 1},
                    LayoutCase{"Diagonal", glm::normalize(glm::vec3(1, 0, -1)), 800.0f, 1},
                    LayoutCase{"TallTower", {0, 1, 0}, 800.0f, 1}, LayoutCase{"CrowdedYard", {0, 0, 1}, 30.0f, 1},
                    LayoutCase{"BackwardsThroughZero", {0, 0, -1}, 800.0f, 1},
                    LayoutCase{"FewActive", {0, 0, 1}, 800.0f, 10}, LayoutCase{"HalfActive", {1, 0, 0}, 800.0f, 2},
                    LayoutCase{"CrowdedYardFewActive", {0, 0, 1}, 30.0f, 7}),
    [](const testing::TestParamInfo<LayoutCase>& row) { return row.param.name; });

// Most of a level stands still between steps while a few colliders move; the next rebuild starts
// from the last order, which must never leave a pair out.
TEST(BroadPhase, RebuildEveryStepWhileSomeMove) {
  std::mt19937 random(12u);
  std::vector<Collider> colliders = Layout(random, 500, {0, 0, 1});
  for (std::size_t i = 0; i < colliders.size(); ++i)
    colliders[i].role = i % 4 == 0 ? PairRole::Active : PairRole::Passive;
  BroadPhase broadPhase;
  std::vector<Pair> pairs;
  for (int step = 0; step < 40; ++step) {
    for (std::size_t i = 0; i < 25; ++i) {
      // Fast movers sweep past many others along the track; one now and then jumps back to before
      // the start of the line.
      const bool jump = i == 0 && step % 10 == 9;
      const glm::vec3 move(0, 0, jump ? -50.0f - colliders[i].bounds.min.z : 0.8f * static_cast<float>(i % 5 + 1));
      colliders[i].bounds = {colliders[i].bounds.min + move, colliders[i].bounds.max + move};
    }
    Fill(broadPhase, colliders);
    broadPhase.FindPairs(pairs);
    ASSERT_EQ(pairs, BruteForcePairs(colliders)) << "step " << step;
  }
}

TEST(BroadPhase, ResultsDoNotDependOnAddOrder) {
  std::mt19937 random(5u);
  std::vector<Collider> colliders = Layout(random, 400, {0, 0, 1});
  for (std::size_t i = 0; i < colliders.size(); ++i)
    colliders[i].role = i % 3 == 0 ? PairRole::Active : PairRole::Passive;
  const Ray ray{{0, 2, -10}, {0.01f, 0, 1}};
  BroadPhase broadPhase;
  std::vector<Pair> firstPairs;
  std::vector<uint32_t> firstHits;
  for (int round = 0; round < 3; ++round) {
    // Same broad phase each round, so the last order it kept is wrong for the new Add order.
    Fill(broadPhase, colliders);
    std::vector<Pair> pairs;
    broadPhase.FindPairs(pairs);
    std::vector<uint32_t> hits;
    broadPhase.QueryRay(ray, Infinity, hits);
    if (round == 0) {
      EXPECT_FALSE(hits.empty());
      firstPairs = pairs;
      firstHits = hits;
    }
    EXPECT_EQ(pairs, firstPairs) << "round " << round;
    EXPECT_EQ(hits, firstHits) << "round " << round;
    std::shuffle(colliders.begin(), colliders.end(), random);
  }
}

TEST(BroadPhase, IdsAnywhereInTheirRange) {
  std::mt19937 random(3u);
  std::vector<Collider> colliders = Layout(random, 300, {0, 0, 1});
  // Odd multiples spread the ids over all 32 bits and keep them distinct.
  for (Collider& collider : colliders) collider.id = collider.id * 2654435761u;
  colliders[5].id = 0xffffffffu;
  colliders[9].id = 0;
  BroadPhase broadPhase;
  Fill(broadPhase, colliders);
  std::vector<Pair> pairs;
  broadPhase.FindPairs(pairs);
  EXPECT_EQ(pairs, BruteForcePairs(colliders));
}

TEST(BroadPhase, PassiveCollidersPairOnlyWithActiveOnes) {
  BroadPhase broadPhase;
  broadPhase.Add(1, {{0, 0, 0}, {2, 2, 2}}, PairRole::Passive);
  broadPhase.Add(2, {{1, 1, 1}, {3, 3, 3}}, PairRole::Passive);
  broadPhase.Add(3, {{1.5f, 1.5f, 1.5f}, {4, 4, 4}}, PairRole::Active);
  broadPhase.Add(4, {{3.5f, 3.5f, 3.5f}, {5, 5, 5}}, PairRole::Active);
  std::vector<Pair> pairs;
  broadPhase.FindPairs(pairs);
  EXPECT_EQ(pairs, (std::vector<Pair>{{1, 3}, {2, 3}, {3, 4}}));
  std::vector<uint32_t> found;
  broadPhase.QueryBounds({{0.5f, 0.5f, 0.5f}, {1, 1, 1}}, found);
  EXPECT_EQ(found, (std::vector<uint32_t>{1, 2}));
}

TEST(BroadPhase, RebuildForgetsTheLastLayout) {
  std::mt19937 random(9u);
  const std::vector<Collider> first = Layout(random, 300, {0, 0, 1});
  const std::vector<Collider> second = Layout(random, 200, {1, 0, 0});
  BroadPhase broadPhase;
  std::vector<Pair> pairs;
  Fill(broadPhase, first);
  broadPhase.FindPairs(pairs);
  Fill(broadPhase, second);
  EXPECT_EQ(broadPhase.Size(), second.size());
  broadPhase.FindPairs(pairs);
  EXPECT_EQ(pairs, BruteForcePairs(second));
  broadPhase.Clear();
  broadPhase.FindPairs(pairs);
  EXPECT_TRUE(pairs.empty());
}

TEST(BroadPhase, RefusesBoundsItCannotSort) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  BroadPhase broadPhase;
  EXPECT_TRUE(broadPhase.Add(1, {{0, 0, 0}, {1, 1, 1}}));
  EXPECT_FALSE(broadPhase.Add(2, {{nan, 0, 0}, {1, 1, 1}}));
  EXPECT_FALSE(broadPhase.Add(3, {{-Infinity, 0, 0}, {1, 1, 1}}));
  EXPECT_FALSE(broadPhase.Add(4, {{0, 2, 0}, {1, 1, 1}}));
  EXPECT_TRUE(broadPhase.Add(5, {{0.5f, 0.5f, 0.5f}, {2, 2, 2}}));
  EXPECT_EQ(broadPhase.Size(), 2u);
  std::vector<Pair> pairs;
  broadPhase.FindPairs(pairs);
  EXPECT_EQ(pairs, (std::vector<Pair>{{1, 5}}));
}

TEST(BroadPhase, AnIdAddedTwiceIsOneCollider) {
  BroadPhase broadPhase;
  broadPhase.Add(4, {{0, 0, 0}, {1, 1, 1}});
  broadPhase.Add(4, {{0.5f, 0, 0}, {1.5f, 1, 1}});
  broadPhase.Add(2, {{0.8f, 0, 0}, {3, 1, 1}});
  std::vector<Pair> pairs;
  broadPhase.FindPairs(pairs);
  EXPECT_EQ(pairs, (std::vector<Pair>{{2, 4}}));
  std::vector<uint32_t> hits;
  broadPhase.QueryRay({{-1, 0.5f, 0.5f}, {1, 0, 0}}, 10.0f, hits);
  EXPECT_EQ(hits, (std::vector<uint32_t>{2, 4}));
}

TEST(BroadPhase, RayQueryHoldsEveryColliderTheExactCastHits) {
  std::mt19937 random(31u);
  const std::vector<Collider> colliders = Layout(random, 600, {0, 0, 1});
  BroadPhase broadPhase;
  Fill(broadPhase, colliders);

  std::vector<uint32_t> found;
  std::size_t exactHits = 0;
  for (int n = 0; n < 400; ++n) {
    const glm::vec3 origin(Uniform(random, -20, 20), Uniform(random, -2, 8), Uniform(random, -20, 820));
    glm::vec3 direction(Uniform(random, -1, 1), Uniform(random, -0.3f, 0.3f), Uniform(random, -1, 1));
    if (n % 4 == 0) direction = {0, -1, 0};  // straight down, as a ground probe
    if (n % 4 == 1) direction = {0, 0, 1};   // straight along the track
    const float maxDistance = n % 5 == 0 ? Infinity : Uniform(random, 0, 60);
    const Ray ray{origin, direction};
    broadPhase.QueryRay(ray, maxDistance, found);
    ASSERT_TRUE(std::is_sorted(found.begin(), found.end()));
    for (const Collider& collider : colliders) {
      const bool boundsHit = Raycast(ray, collider.bounds, maxDistance).has_value();
      if (collider.hasBox && Raycast(ray, collider.box, maxDistance)) {
        ++exactHits;
        EXPECT_TRUE(Includes(found, collider.id)) << "ray " << n << " lost box " << collider.id;
      }
      if (boundsHit) {
        EXPECT_TRUE(Includes(found, collider.id)) << "ray " << n << " lost bounds " << collider.id;
      }
      // A superset, but not a loose one: nothing well clear of the segment.
      if (Includes(found, collider.id)) {
        EXPECT_TRUE(Raycast(ray, Expand(collider.bounds, 0.1f), maxDistance)) << "ray " << n << " far " << collider.id;
      }
    }
  }
  EXPECT_GT(exactHits, 100u);
}

TEST(BroadPhase, RayQueryWithoutDirectionOrRangeFindsNothing) {
  BroadPhase broadPhase;
  broadPhase.Add(1, {{-1, -1, -1}, {1, 1, 1}});
  std::vector<uint32_t> found{99};
  broadPhase.QueryRay({{0, 0, 0}, {0, 0, 0}}, 10.0f, found);
  EXPECT_TRUE(found.empty());
  broadPhase.QueryRay({{0, 0, 0}, {1, 0, 0}}, -1.0f, found);
  EXPECT_TRUE(found.empty());
  broadPhase.QueryRay({{0, 0, 0}, {1, 0, 0}}, 0.0f, found);
  EXPECT_EQ(found, (std::vector<uint32_t>{1}));
}

}  // namespace
}  // namespace ml
