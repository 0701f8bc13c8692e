// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// Followers place themselves from a PlacementTable instead of solving for the arc length
// on the spline. These tests hold the table to the exact placement it replaced: the
// curve's own PointAtDistance and TangentAtDistance, turned with the look-at the
// followers used before.
#include "platform/path/placement_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/path/path.h"
#include "platform/path/spline_curve.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// The exact placement: the curve's point, and its tangent turned to with world up kept
// up (+z up where the tangent is near vertical), reversed for the way back.
void Exact(const SplineCurve& curve, float d, float direction, glm::vec3& point, glm::quat& turn) {
  point = curve.PointAtDistance(d);
  const glm::vec3 forward = glm::normalize(curve.TangentAtDistance(d) * direction);
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  if (std::abs(glm::dot(forward, up)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
  turn = glm::quatLookAtLH(forward, up);
}

// Angle in degrees between two directions, in double so that tiny angles are not lost.
double DegreesBetween(glm::vec3 a, glm::vec3 b) {
  const glm::dvec3 x(a), y(b);
  return glm::degrees(std::atan2(glm::length(glm::cross(x, y)), glm::dot(x, y)));
}

struct Deviation {
  double position = 0.0;
  double heading = 0.0;  // degrees between the forward axes
  double turn = 0.0;     // degrees: the larger of the forward and up axes' angles
  void Add(glm::vec3 point, glm::quat turned, glm::vec3 exactPoint, glm::quat exactTurn) {
    position = std::max(position, static_cast<double>(glm::length(point - exactPoint)));
    const double forward = DegreesBetween(turned * glm::vec3(0, 0, 1), exactTurn * glm::vec3(0, 0, 1));
    heading = std::max(heading, forward);
    turn = std::max({turn, forward, DegreesBetween(turned * glm::vec3(0, 1, 0), exactTurn * glm::vec3(0, 1, 0))});
  }
};

// Both ways along the whole curve in small random steps (every part of every piece),
// through one cursor as a follower keeps it, and the two ends exactly.
Deviation Measure(const SplineCurve& curve, std::mt19937& random) {
  const PlacementTable table(curve);
  Deviation out;
  uint32_t cursor = 0;
  std::uniform_real_distribution<float> step(0.0f, 0.1f);
  std::vector<float> distances = {0.0f};
  for (float d = step(random); d < curve.Length(); d += step(random)) distances.push_back(d);
  distances.push_back(curve.Length());
  for (const float direction : {1.0f, -1.0f}) {
    for (const float d : distances) {
      glm::vec3 point, exactPoint;
      glm::quat turn, exactTurn;
      table.At(d, cursor, point, turn);
      if (direction < 0.0f) turn = TurnedBack(turn);
      Exact(curve, d, direction, exactPoint, exactTurn);
      out.Add(point, turn, exactPoint, exactTurn);
    }
    std::reverse(distances.begin(), distances.end());
  }
  return out;
}

class PlacementTableTest : public test::EngineFixture {};

TEST_F(PlacementTableTest, PlacesAsTheExactCurveDoesOnEveryPathOfTheLevels) {
  UseGameAssets();
  Log::SetEcho(false);
  ASSERT_TRUE(engine->LoadSceneNow("GamePlay"));
  Log::SetEcho(true);
  std::mt19937 random(17u);
  Deviation worst;
  size_t paths = 0, bytes = 0, largest = 0;
  std::string worstPath;
  double length = 0.0;
  for (const auto& object : engine->Objects()) {
    for (Path* path : object->GetComponents<Path>()) {
      SCOPED_TRACE(object->Path());
      const SplineCurve& curve = path->Curve();
      const Deviation d = Measure(curve, random);
      EXPECT_LE(d.position, 1e-3);
      EXPECT_LE(d.heading, 0.05);
      if (d.position > worst.position || d.heading > worst.heading) worstPath = object->Path();
      worst.position = std::max(worst.position, d.position);
      worst.heading = std::max(worst.heading, d.heading);
      worst.turn = std::max(worst.turn, d.turn);
      const size_t tableBytes = PlacementTable(curve).Bytes();
      bytes += tableBytes;
      largest = std::max(largest, tableBytes);
      length += curve.Length();
      ++paths;
    }
  }
  ASSERT_GT(paths, 100u);
  std::printf("%zu paths, %.0f units: worst %.2e units, heading %.2e deg, turn %.2e deg (last worst on %s); "
              "tables %zu bytes (largest %zu, %.1f bytes a unit)\n",
              paths, length, worst.position, worst.heading, worst.turn, worstPath.c_str(), bytes, largest,
              static_cast<double>(bytes) / length);
}

// Shapes the levels do not have: a closed loop (its seam), a single point, a zero-length
// curve, a vertical climb; and a cursor that jumps, runs back and is given nonsense.
TEST(PlacementTable, EdgesOfCurvesAndCursors) {
  struct Case {
    std::string name;
    std::vector<glm::vec3> points;
    bool closed;
  };
  const std::vector<Case> cases = {
      {"loop", {{0, 0, 0}, {40, 0, 0}, {40, 3, 30}, {0, 0, 30}}, true},
      {"hairpin", {{0, 0, 0}, {0, 0, 50}, {3, 0, 52}, {6, 0, 50}, {6, 0, 0}}, false},
      {"climb", {{0, 0, 0}, {0, 10, 0.001f}, {0, 20, 0.002f}}, false},
  };
  std::mt19937 random(5u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SplineCurve curve(c.points, c.closed);
    const Deviation d = Measure(curve, random);
    EXPECT_LE(d.position, 1e-3);
    EXPECT_LE(d.turn, 0.05);

    // The cursor gives the same as a fresh search wherever it was left.
    const PlacementTable table(curve);
    uint32_t cursor = 0;
    std::uniform_real_distribution<float> anywhere(-10.0f, curve.Length() + 10.0f);
    for (int i = 0; i < 200; ++i) {
      const float at = anywhere(random);
      uint32_t fresh = 0;
      glm::vec3 p0, p1;
      glm::quat q0, q1;
      table.At(at, cursor, p0, q0);
      table.At(at, fresh, p1, q1);
      ASSERT_EQ(p0, p1) << at;
      ASSERT_EQ(q0, q1) << at;
      // Off the ends: clamped to them.
      glm::vec3 exact;
      glm::quat exactTurn;
      Exact(curve, std::clamp(at, 0.0f, curve.Length()), 1.0f, exact, exactTurn);
      EXPECT_LE(glm::length(p0 - exact), 1e-3f) << at;
    }
    uint32_t wild = 1u << 30;
    glm::vec3 p;
    glm::quat q;
    table.At(std::nanf(""), wild, p, q);
    EXPECT_LE(glm::length(p - curve.PointAtDistance(0.0f)), 1e-5f);
  }

  // A single point (and a curve merged into one): that point, facing +z.
  for (const std::vector<glm::vec3>& points : {std::vector<glm::vec3>{{3, 4, 5}}, {{3, 4, 5}, {3, 4, 5.00001f}}}) {
    const PlacementTable table(SplineCurve(points, false));
    uint32_t cursor = 7;
    glm::vec3 p;
    glm::quat q;
    table.At(12.0f, cursor, p, q);
    EXPECT_EQ(p, glm::vec3(3, 4, 5));
    EXPECT_LE(DegreesBetween(q * glm::vec3(0, 0, 1), glm::vec3(0, 0, 1)), 1e-4);
    EXPECT_EQ(table.Length(), 0.0f);
  }
}

}  // namespace
}  // namespace ml
