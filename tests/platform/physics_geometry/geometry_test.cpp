// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// Exact shape tests: box and sphere overlaps, bounds, ray casts. Tables of named cases, then
// seeded random boxes checked against facts that hold by construction (a shared point means
// overlap, a plane between them means none).
#include "platform/physics/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace ml {
namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float Root2 = 1.41421356237f;
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Infinity = std::numeric_limits<float>::infinity();

glm::quat Turn(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

const glm::quat Level{1.0f, 0.0f, 0.0f, 0.0f};
const glm::vec3 Unit{1.0f};

WorldBox Cube(glm::vec3 center, glm::quat rotation = Level) { return {center, rotation, Unit}; }

// Two planks 8 long and 0.2 thick, turned 45 degrees about y and set side by side 1 apart across
// their faces: their bounds overlap almost entirely, the planks do not.
const glm::quat Diagonal = Turn(45.0f, {0, 1, 0});
const glm::vec3 PlankHalf{4.0f, 1.0f, 0.1f};
const glm::vec3 PlankNormal = Diagonal * glm::vec3(0, 0, 1);

// A cube turned 45 degrees about z has a ridge along z on top; one turned about x has a ridge along
// x underneath. Stacked, the ridges cross and only the cross axis (y) can separate them.
const float RidgeGap = 2.0f * Root2;

struct BoxPairCase {
  std::string name;
  WorldBox a;
  WorldBox b;
  bool overlaps;
};

class BoxPairTest : public testing::TestWithParam<BoxPairCase> {};

TEST_P(BoxPairTest, MatchesExpectedBothWaysRound) {
  const BoxPairCase& c = GetParam();
  EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps);
  EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps);
  // The bounds are a cheap first test: they may report more, never less.
  if (c.overlaps) {
    EXPECT_TRUE(Overlaps(BoundsOf(c.a), BoundsOf(c.b)));
  }
}

const glm::quat Tilted = Turn(37.0f, {1, 2, 3});
// Offsets in the tilted boxes' own frame.
const glm::vec3 TiltedApart = Tilted * glm::vec3(2.05f, 0, 0);
const glm::vec3 TiltedTouching = Tilted * glm::vec3(1.95f, 0.3f, 0);

INSTANTIATE_TEST_SUITE_P(
    Geometry, BoxPairTest,
    testing::Values(
        BoxPairCase{"ApartOnX", Cube({2.01f, 0, 0}), Cube({0, 0, 0}), false},
        BoxPairCase{"TouchingFaces", Cube({2, 0, 0}), Cube({0, 0, 0}), true},
        BoxPairCase{"TouchingEdges", Cube({2, 2, 0}), Cube({0, 0, 0}), true},
        BoxPairCase{"Crossing", Cube({1.5f, 0.5f, -0.5f}), Cube({0, 0, 0}), true},
        BoxPairCase{"SmallInsideLarge", {{1, 1, 1}, Level, {0.5f, 0.5f, 0.5f}}, {{0, 0, 0}, Level, {10, 10, 10}}, true},
        BoxPairCase{"ThinDiagonalPlanksSideBySide",
                    {{0, 0, 0}, Diagonal, PlankHalf},
                    {PlankNormal * 1.0f, Diagonal, PlankHalf},
                    false},
        BoxPairCase{"ThinDiagonalPlanksFaceToFace",
                    {{0, 0, 0}, Diagonal, PlankHalf},
                    {PlankNormal * 0.15f, Diagonal, PlankHalf},
                    true},
        BoxPairCase{
            "DiagonalPlankAcrossLevelPlank", {{0, 0, 0}, Diagonal, PlankHalf}, {{0, 0, 0}, Level, PlankHalf}, true},
        BoxPairCase{"CrossedRidgesApart", Cube({0, 0, 0}, Turn(45, {0, 0, 1})),
                    Cube({0, RidgeGap + 0.05f, 0}, Turn(45, {1, 0, 0})), false},
        BoxPairCase{"CrossedRidgesTouching", Cube({0, 0, 0}, Turn(45, {0, 0, 1})),
                    Cube({0, RidgeGap - 0.05f, 0}, Turn(45, {1, 0, 0})), true},
        // Same rotation: all edge pairs are parallel and their cross axes degenerate.
        BoxPairCase{"SameTiltApart", Cube({0, 0, 0}, Tilted), Cube(TiltedApart, Tilted), false},
        BoxPairCase{"SameTiltTouching", Cube({0, 0, 0}, Tilted), Cube(TiltedTouching, Tilted), true},
        BoxPairCase{"MirroredScaleReadsAsSize", {{2, 0, 0}, Level, {-1, 1, -1}}, Cube({0, 0, 0}), true},
        BoxPairCase{
            "UnnormalisedRotation",
            Cube({2.3f, 0, 0}, glm::quat(3.0f * Diagonal.w, 3.0f * Diagonal.x, 3.0f * Diagonal.y, 3.0f * Diagonal.z)),
            Cube({0, 0, 0}), true},
        BoxPairCase{"NaNCentreIsInert", Cube({NaN, 0, 0}), Cube({0, 0, 0}), false}),
    [](const testing::TestParamInfo<BoxPairCase>& row) { return row.param.name; });

struct BoxSphereCase {
  std::string name;
  WorldBox box;
  WorldSphere sphere;
  bool overlaps;
};

class BoxSphereTest : public testing::TestWithParam<BoxSphereCase> {};

TEST_P(BoxSphereTest, MatchesExpectedBothWaysRound) {
  const BoxSphereCase& c = GetParam();
  EXPECT_EQ(Overlaps(c.box, c.sphere), c.overlaps);
  EXPECT_EQ(Overlaps(c.sphere, c.box), c.overlaps);
}

// sqrt(0.75): from (1.5, 1.5, 1.5) to the cube's corner.
constexpr float CornerDistance = 0.8660254f;

INSTANTIATE_TEST_SUITE_P(
    Geometry, BoxSphereTest,
    testing::Values(
        BoxSphereCase{"OffFace", Cube({0, 0, 0}), {{1.5f, 0, 0}, 0.45f}, false},
        BoxSphereCase{"TouchingFace", Cube({0, 0, 0}), {{1.5f, 0, 0}, 0.5f}, true},
        BoxSphereCase{
            "OffCornerThoughBoundsOverlap", Cube({0, 0, 0}), {{1.5f, 1.5f, 1.5f}, CornerDistance - 0.01f}, false},
        BoxSphereCase{"ReachingCorner", Cube({0, 0, 0}), {{1.5f, 1.5f, 1.5f}, CornerDistance + 0.01f}, true},
        BoxSphereCase{"CentreInsideBox", {{0, 0, 0}, Level, {5, 5, 5}}, {{1, 2, 3}, 0.1f}, true},
        BoxSphereCase{"BoxInsideSphere", Cube({1, 0, 0}), {{0, 0, 0}, 10.0f}, true},
        // The diamond |x| + |z| <= sqrt(2) seen from above.
        BoxSphereCase{"TurnedBoxCornerReaches", Cube({0, 0, 0}, Diagonal), {{1.5f, 0, 0}, 0.1f}, true},
        BoxSphereCase{"TurnedBoxFaceIsFarther", Cube({0, 0, 0}, Diagonal), {{1.2f, 0, 1.2f}, 0.6f}, false},
        BoxSphereCase{"NaNRadiusIsInert", Cube({0, 0, 0}), {{0, 0, 0}, NaN}, false}),
    [](const testing::TestParamInfo<BoxSphereCase>& row) { return row.param.name; });

TEST(Geometry, SpheresOverlapUpToTouching) {
  const struct {
    glm::vec3 offset;
    float radiusA;
    float radiusB;
    bool overlaps;
  } rows[] = {
      {{3, 0, 0}, 1.0f, 1.9f, false},   {{3, 0, 0}, 1.0f, 2.0f, true},  {{0, 4, 0}, 1.0f, 2.0f, false},
      {{0.1f, 0, 0}, 5.0f, 0.5f, true}, {{2, 0, 0}, -1.0f, 1.0f, true},  // mirrored scale
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Overlaps(WorldSphere{{0, 0, 0}, row.radiusA}, WorldSphere{row.offset, row.radiusB}), row.overlaps)
        << "offset " << row.offset.x << "," << row.offset.y << " radii " << row.radiusA << "," << row.radiusB;
  }
}

TEST(Geometry, BoundsOfTurnedBoxHoldItsCornersTightly) {
  const WorldBox box{{10, -2, 300}, Turn(33.0f, {0.3f, 1.0f, -0.4f}), {2.0f, 0.5f, 3.0f}};
  glm::vec3 lo(Infinity);
  glm::vec3 hi(-Infinity);
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
    const glm::vec3 point = box.center + box.rotation * (sign * box.halfExtents);
    lo = glm::min(lo, point);
    hi = glm::max(hi, point);
  }
  const Aabb bounds = BoundsOf(box);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(bounds.min[i], lo[i], 1e-4f) << "axis " << i;
    EXPECT_NEAR(bounds.max[i], hi[i], 1e-4f) << "axis " << i;
  }
}

TEST(Geometry, AabbHelpers) {
  const Aabb a{{0, 0, 0}, {1, 1, 1}};
  const Aabb b{{1, 1, 1}, {2, 3, 4}};
  EXPECT_TRUE(Overlaps(a, b));  // touching at a corner
  EXPECT_FALSE(Overlaps(a, Aabb{{1.01f, 0, 0}, {2, 1, 1}}));
  const Aabb merged = Merge(a, b);
  EXPECT_EQ(merged.min, glm::vec3(0, 0, 0));
  EXPECT_EQ(merged.max, glm::vec3(2, 3, 4));
  const Aabb grown = Expand(a, 0.5f);
  EXPECT_EQ(grown.min, glm::vec3(-0.5f));
  EXPECT_EQ(grown.max, glm::vec3(1.5f));
  EXPECT_TRUE(IsValid(a));
  EXPECT_FALSE(IsValid(Aabb{{0, 2, 0}, {1, 1, 1}}));
  EXPECT_FALSE(IsValid(Aabb{{0, 0, 0}, {1, NaN, 1}}));
  EXPECT_FALSE(IsValid(Aabb{{-Infinity, 0, 0}, {1, 1, 1}}));
}

// Ray casts: one table for boxes, one for spheres.
struct BoxRayCase {
  std::string name;
  Ray ray;
  WorldBox box;
  float maxDistance;
  std::optional<float> distance;
};

class BoxRayTest : public testing::TestWithParam<BoxRayCase> {};

TEST_P(BoxRayTest, HitsAtNearestDistance) {
  const BoxRayCase& c = GetParam();
  const std::optional<float> hit = Raycast(c.ray, c.box, c.maxDistance);
  ASSERT_EQ(hit.has_value(), c.distance.has_value()) << (hit ? "unexpected hit at " + std::to_string(*hit) : "missed");
  if (hit) {
    EXPECT_NEAR(*hit, *c.distance, 1e-4f);
  }
}

const Ray AlongX{{-5, 0, 0}, {1, 0, 0}};

INSTANTIATE_TEST_SUITE_P(
    Geometry, BoxRayTest,
    testing::Values(
        BoxRayCase{"NearFace", AlongX, Cube({0, 0, 0}), 100.0f, 4.0f},
        BoxRayCase{"DirectionOfAnyLength", {{-5, 0, 0}, {10, 0, 0}}, Cube({0, 0, 0}), 100.0f, 4.0f},
        BoxRayCase{"Oblique", {{-5, -5, 0}, {1, 1, 0}}, Cube({0, 0, 0}), 100.0f, 4.0f * Root2},
        BoxRayCase{"StartsInside", {{0.5f, 0, 0}, {1, 0, 0}}, Cube({0, 0, 0}), 100.0f, 0.0f},
        BoxRayCase{"StartsOnSurface", {{-1, 0, 0}, {-1, 0, 0}}, Cube({0, 0, 0}), 100.0f, 0.0f},
        BoxRayCase{"PointsAway", {{-5, 0, 0}, {-1, 0, 0}}, Cube({0, 0, 0}), 100.0f, std::nullopt},
        BoxRayCase{"BoxBehindOrigin", AlongX, Cube({-8, 0, 0}), 100.0f, std::nullopt},
        BoxRayCase{"ShortOfMaxDistance", AlongX, Cube({0, 0, 0}), 3.99f, std::nullopt},
        BoxRayCase{"ExactlyAtMaxDistance", AlongX, Cube({0, 0, 0}), 4.0f, 4.0f},
        BoxRayCase{"InfiniteMaxDistance", AlongX, Cube({0, 0, 0}), Infinity, 4.0f},
        BoxRayCase{"NegativeMaxDistance", {{0, 0, 0}, {1, 0, 0}}, Cube({0, 0, 0}), -1.0f, std::nullopt},
        BoxRayCase{"ZeroDirection", {{-5, 0, 0}, {0, 0, 0}}, Cube({0, 0, 0}), 100.0f, std::nullopt},
        BoxRayCase{"ParallelOutside", {{-5, 1.5f, 0}, {1, 0, 0}}, Cube({0, 0, 0}), 100.0f, std::nullopt},
        BoxRayCase{"GrazingFace", {{-5, 1, 0}, {1, 0, 0}}, Cube({0, 0, 0}), 100.0f, 4.0f},
        BoxRayCase{"TurnedBoxCorner", AlongX, Cube({0, 0, 0}, Diagonal), 100.0f, 5.0f - Root2},
        // An unturned cube would be missed at z = 1.2; the diamond reaches out to |x| = sqrt(2) - 1.2.
        BoxRayCase{
            "TurnedBoxOffCentre", {{-5, 0, 1.2f}, {1, 0, 0}}, Cube({0, 0, 0}, Diagonal), 100.0f, 5.0f - (Root2 - 1.2f)},
        BoxRayCase{"TurnedBoxMissed", {{-5, 0, 1.5f}, {1, 0, 0}}, Cube({0, 0, 0}, Diagonal), 100.0f, std::nullopt},
        BoxRayCase{"FarAlongTrack", {{0.5f, 1, 0}, {0, 0, 1}}, {{0, 1, 2500}, Level, {2, 2, 2}}, 3000.0f, 2498.0f},
        BoxRayCase{"NaNOrigin", {{NaN, 0, 0}, {1, 0, 0}}, Cube({0, 0, 0}), 100.0f, std::nullopt}),
    [](const testing::TestParamInfo<BoxRayCase>& row) { return row.param.name; });

struct SphereRayCase {
  std::string name;
  Ray ray;
  WorldSphere sphere;
  float maxDistance;
  std::optional<float> distance;
};

class SphereRayTest : public testing::TestWithParam<SphereRayCase> {};

TEST_P(SphereRayTest, HitsAtNearestDistance) {
  const SphereRayCase& c = GetParam();
  const std::optional<float> hit = Raycast(c.ray, c.sphere, c.maxDistance);
  ASSERT_EQ(hit.has_value(), c.distance.has_value()) << (hit ? "unexpected hit at " + std::to_string(*hit) : "missed");
  if (hit) {
    EXPECT_NEAR(*hit, *c.distance, 1e-3f);
  }
}

const Ray AlongZ{{0, 0, -10}, {0, 0, 1}};
const WorldSphere Ball{{0, 0, 0}, 2.0f};

INSTANTIATE_TEST_SUITE_P(
    Geometry, SphereRayTest,
    testing::Values(SphereRayCase{"NearSide", AlongZ, Ball, 100.0f, 8.0f},
                    SphereRayCase{"DirectionOfAnyLength", {{0, 0, -10}, {0, 0, 0.01f}}, Ball, 100.0f, 8.0f},
                    SphereRayCase{"OffCentre", {{0, 1, -10}, {0, 0, 1}}, Ball, 100.0f, 10.0f - std::sqrt(3.0f)},
                    SphereRayCase{"Tangent", {{2, 0, -10}, {0, 0, 1}}, Ball, 100.0f, 10.0f},
                    SphereRayCase{"Wide", {{2.1f, 0, -10}, {0, 0, 1}}, Ball, 100.0f, std::nullopt},
                    SphereRayCase{"StartsInside", {{0, 1, 0}, {1, 0, 0}}, Ball, 100.0f, 0.0f},
                    SphereRayCase{"PointsAway", {{0, 0, -10}, {0, 0, -1}}, Ball, 100.0f, std::nullopt},
                    SphereRayCase{"ShortOfMaxDistance", AlongZ, Ball, 7.9f, std::nullopt},
                    SphereRayCase{"InfiniteMaxDistance", AlongZ, Ball, Infinity, 8.0f},
                    SphereRayCase{"ZeroDirection", {{0, 0, -10}, {0, 0, 0}}, Ball, 100.0f, std::nullopt},
                    SphereRayCase{"NaNRadius", AlongZ, {{0, 0, 0}, NaN}, 100.0f, std::nullopt}),
    [](const testing::TestParamInfo<SphereRayCase>& row) { return row.param.name; });

// Seeded random boxes of the sizes colliders have, turned every which way.
class RandomBoxes : public testing::Test {
 protected:
  std::mt19937 random{20240611u};

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
  glm::vec3 Vector(float lo, float hi) { return {Uniform(lo, hi), Uniform(lo, hi), Uniform(lo, hi)}; }
  glm::vec3 Direction() {
    for (;;) {
      const glm::vec3 v = Vector(-1, 1);
      const float length = glm::length(v);
      if (length > 0.1f && length <= 1.0f) return v / length;
    }
  }
  glm::quat Rotation() { return glm::angleAxis(Uniform(0, 2 * Pi), Direction()); }
  WorldBox Box(glm::vec3 center) { return {center, Rotation(), Vector(0.1f, 3.0f)}; }

  // How far the box reaches along a unit direction from its centre.
  static float Reach(const WorldBox& box, glm::vec3 direction) {
    const glm::mat3 axes = glm::mat3_cast(box.rotation);
    float reach = 0.0f;
    for (int i = 0; i < 3; ++i) reach += box.halfExtents[i] * std::abs(glm::dot(axes[i], direction));
    return reach;
  }
  // The larger of |local| / half over the box's axes: 1 on the surface, below 1 inside.
  static float Depth(const WorldBox& box, glm::vec3 point) {
    const glm::vec3 local = glm::inverse(box.rotation) * (point - box.center);
    const glm::vec3 ratio = glm::abs(local) / box.halfExtents;
    return std::max(ratio.x, std::max(ratio.y, ratio.z));
  }
};

TEST_F(RandomBoxes, BoxesSharingAPointOverlap) {
  for (int n = 0; n < 500; ++n) {
    const glm::vec3 shared = Vector(-50, 50);
    WorldBox a = Box({0, 0, 0});
    WorldBox b = Box({0, 0, 0});
    // Put the shared point somewhere inside each box.
    a.center = shared - a.rotation * (Vector(-0.95f, 0.95f) * a.halfExtents);
    b.center = shared - b.rotation * (Vector(-0.95f, 0.95f) * b.halfExtents);
    ASSERT_TRUE(Overlaps(a, b)) << "case " << n;
  }
}

TEST_F(RandomBoxes, BoxesWithAPlaneBetweenThemDoNotOverlap) {
  for (int n = 0; n < 500; ++n) {
    const WorldBox a = Box(Vector(-50, 50));
    WorldBox b = Box({0, 0, 0});
    const glm::vec3 normal = Direction();
    const float gap = Uniform(0.01f, 0.5f);
    // Slide b along the normal until a plane fits between them, then anywhere along that plane.
    const glm::vec3 along = glm::normalize(glm::cross(normal, Direction()));
    b.center = a.center + normal * (Reach(a, normal) + Reach(b, normal) + gap) + along * Uniform(-5, 5);
    ASSERT_FALSE(Overlaps(a, b)) << "case " << n;
  }
}

TEST_F(RandomBoxes, RayHitsLandOnTheSurface) {
  for (int n = 0; n < 500; ++n) {
    const WorldBox box = Box(Vector(-50, 50));
    const glm::vec3 target = box.center + box.rotation * (Vector(-0.9f, 0.9f) * box.halfExtents);
    const glm::vec3 origin = target + Direction() * Uniform(8.0f, 20.0f);
    const Ray ray{origin, (target - origin) * Uniform(0.1f, 10.0f)};
    const std::optional<float> hit = Raycast(ray, box, 100.0f);
    ASSERT_TRUE(hit) << "case " << n;
    const glm::vec3 direction = glm::normalize(ray.direction);
    EXPECT_NEAR(Depth(box, origin + direction * *hit), 1.0f, 1e-4f) << "case " << n;
    EXPECT_GT(Depth(box, origin + direction * (*hit - 0.01f)), 1.0f) << "case " << n;
    EXPECT_EQ(Raycast(Ray{target, Direction()}, box, 100.0f), 0.0f) << "case " << n;
  }
}

// Unturned boxes take a shortcut; it must give the full test's answer to the last bit. Corners
// on a coarse lattice make faces that touch exactly (and gaps of one rounding) common, and the
// rotations include every form of "no turn": -0 parts and w = -1.
TEST_F(RandomBoxes, UnturnedBoxesGetTheFullTestsAnswer) {
  const glm::quat unturned[] = {Level, {1.0f, -0.0f, 0.0f, -0.0f}, {-1.0f, 0.0f, -0.0f, 0.0f}};
  const auto lattice = [this](float step) { return std::round(Uniform(-8.0f, 8.0f)) * step; };
  int touching = 0;
  for (int n = 0; n < 4000; ++n) {
    const float step = n % 2 == 0 ? 0.25f : 0.1f;  // exact in binary, and not
    WorldBox a{{lattice(step), lattice(step), lattice(step)}, unturned[n % 3], {0, 0, 0}};
    WorldBox b{{lattice(step), lattice(step), lattice(step)}, unturned[(n / 3) % 3], {0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
      a.halfExtents[i] = std::abs(lattice(step)) * (n % 5 == 0 ? -1.0f : 1.0f);  // mirrored scale too
      b.halfExtents[i] = std::abs(lattice(step));
    }
    const bool expected = OverlapsTurned(a, b);
    ASSERT_EQ(Overlaps(a, b), expected) << "case " << n;
    ASSERT_EQ(Overlaps(b, a), OverlapsTurned(b, a)) << "case " << n;
    const glm::vec3 gap = glm::abs(b.center - a.center) - glm::abs(a.halfExtents) - glm::abs(b.halfExtents);
    touching += std::max(gap.x, std::max(gap.y, gap.z)) == 0.0f;
  }
  EXPECT_GT(touching, 100);  // the cases on the edge were there
  // Far and not-finite values go the full way and agree with it.
  const WorldBox far{{3.0e38f, 0, 0}, Level, Unit};
  const WorldBox farOther{{-3.0e38f, 0, 0}, Level, Unit};
  const WorldBox bad{{NaN, 0, 0}, Level, Unit};
  const WorldBox huge{{0, 0, 0}, Level, {Infinity, 1, 1}};
  for (const WorldBox& x : {far, farOther, bad, huge})
    for (const WorldBox& y : {far, farOther, bad, huge, Cube({0, 0, 0})}) EXPECT_EQ(Overlaps(x, y), OverlapsTurned(x, y));
}

}  // namespace
}  // namespace ml
