// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/path/spline_curve.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace ml {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

#define EXPECT_VEC_NEAR(a, b, tol) EXPECT_LE(glm::length((a) - (b)), (tol)) << "got (" << (a).x << ", " << (a).y << ", " << (a).z << ")"

// Points at equal angles from (radius, 0, 0) towards +z. The start is not repeated at the end, so
// the curve has to be built as closed to get its last span.
std::vector<glm::vec3> Circle(float radius, int count) {
  std::vector<glm::vec3> pts;
  for (int i = 0; i < count; ++i) {
    const float a = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(count);
    pts.push_back({radius * std::cos(a), 0.0f, radius * std::sin(a)});
  }
  return pts;
}

struct CurveCase {
  std::string name;
  std::vector<glm::vec3> points;
  bool closed;
};

// Shapes the game uses: long uneven tracks with hills, short roads, loops, and
// points bunched right next to long straights (where a badly parameterised
// curve overshoots or loops).
std::vector<CurveCase> Curves() {
  return {
      {"road of two points", {{0, 0, 0}, {0, 0, 40}}, false},
      {"road with a sharp turn", {{0, 0, 0}, {0, 0, 30}, {2, 0, 31}, {30, 0, 31}}, false},
      {"uneven hilly track",
       {{0, 0, 0}, {50, 2, 10}, {60, 5, 80}, {61, 5, 82}, {200, 0, 90}, {350, -3, 20}, {420, 0, 300}},
       false},
      {"bunched points", {{0, 0, 0}, {1, 0, 0}, {1.2f, 0, 0.1f}, {100, 0, 0}, {100, 0, 100}}, false},
      {"closed loop", {{0, 0, 0}, {100, 0, 0}, {120, 4, 60}, {40, 0, 90}, {-20, 0, 50}}, true},
      {"circle", Circle(100.0f, 24), true},
  };
}

class CurveShapes : public ::testing::TestWithParam<CurveCase> {};

// Goes from point to distance and back to the point, which ties DistanceOfClosestPoint and
// PointAtDistance to each other. The distances must also rise strictly from one control point to
// the next; on a closed curve the first point therefore has to come back as the start of the lap
// and not as its end, or the second point would fail.
TEST_P(CurveShapes, PassesThroughEveryControlPointInOrder) {
  const CurveCase& c = GetParam();
  const SplineCurve curve(c.points, c.closed);
  // Below any valid distance, so that the first control point may lie at 0.
  float previous = -1.0f;
  for (std::size_t i = 0; i < c.points.size(); ++i) {
    const float d = curve.DistanceOfClosestPoint(c.points[i]);
    EXPECT_VEC_NEAR(curve.PointAtDistance(d), c.points[i], 1e-2f) << "control point " << i;
    EXPECT_GT(d, previous) << "control point " << i << " comes before the one ahead of it";
    previous = d;
  }
  if (!c.closed) {
    EXPECT_NEAR(previous, curve.Length(), 1e-2f);
  }
}

// Small equal steps in distance must be equal steps in space, and the tangent must
// point the way the points move.
TEST_P(CurveShapes, EqualDistancesAreEqualStepsAlongTheCurve) {
  const CurveCase& c = GetParam();
  const SplineCurve curve(c.points, c.closed);
  // i stops at 1999, so d + step reaches the end of the curve but does not go past it. The chord
  // between two samples is slightly shorter than the arc where the curve bends, which the 1%
  // tolerance allows for. ASSERT ends the walk at the first bad sample instead of reporting up to
  // 2000 of them.
  const float step = curve.Length() / 2000.0f;
  for (int i = 1; i < 2000; ++i) {
    const float d = step * static_cast<float>(i);
    const glm::vec3 here = curve.PointAtDistance(d);
    ASSERT_NEAR(glm::length(curve.PointAtDistance(d + step) - here), step, 0.01f * step + 1e-4f) << "at d = " << d;
    // A short probe either side: the tight kink among the bunched points turns fast.
    const glm::vec3 moved = curve.PointAtDistance(d + 0.01f) - curve.PointAtDistance(d - 0.01f);
    const glm::vec3 tangent = curve.TangentAtDistance(d);
    ASSERT_NEAR(glm::length(tangent), 1.0f, 1e-4f);
    ASSERT_GT(glm::dot(tangent, glm::normalize(moved)), 0.999f) << "at d = " << d;
  }
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique
// within the suite. Only spaces are replaced here ("closed loop" becomes "closed_loop"), so a case
// name with a hyphen or a comma would not do.
std::string CaseName(const ::testing::TestParamInfo<CurveCase>& row) {
  std::string name = row.param.name;
  for (char& ch : name) {
    if (ch == ' ') ch = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(SplineCurve, CurveShapes, ::testing::ValuesIn(Curves()), CaseName);

TEST(SplineCurve, StraightLineWithUnevenSpacingIsMeasuredExactly) {
  // Uneven spacing makes a uniformly parameterised curve run past a point and back.
  const glm::vec3 dir = glm::normalize(glm::vec3(1, 0.5f, 2));
  // Distances from the first point in units of the unit vector `dir`, with gaps of 1, 9, 1 and 19.
  // The last one, 30, is thus the length expected below.
  const std::vector<float> along{0, 1, 10, 11, 30};
  std::vector<glm::vec3> pts;
  for (float a : along) pts.push_back(glm::vec3(5, 0, -3) + a * dir);
  const SplineCurve curve(pts);

  EXPECT_NEAR(curve.Length(), 30.0f, 1e-3f);
  // 0.25 is exact in binary, so d reaches 30 without rounding and the end of the line is checked
  // too.
  for (float d = 0.0f; d <= 30.0f; d += 0.25f) {
    EXPECT_VEC_NEAR(curve.PointAtDistance(d), pts[0] + d * dir, 1e-3f);
    EXPECT_VEC_NEAR(curve.TangentAtDistance(d), dir, 1e-4f);
  }
}

TEST(SplineCurve, CircleThroughTwentyFourPointsHasTheCircleLength) {
  constexpr float R = 100.0f;
  const SplineCurve curve(Circle(R, 24), true);
  // Half a percent of about 628.3 units, a slack of about 3.1: the spline only approximates the
  // circle between its points.
  EXPECT_NEAR(curve.Length(), 2.0f * Pi * R, 0.005f * 2.0f * Pi * R);

  // Equal arcs of a circle are equal chords at equal radius.
  constexpr int Steps = 96;
  const float step = curve.Length() / Steps;
  // The chord of an arc of angle t is 2R sin(t / 2). Here t is 2 Pi / 96, which gives about 6.54.
  // In the last round of the loop the far end is a full lap, so it relies on the closed curve
  // ending where it began.
  const float chord = 2.0f * R * std::sin(Pi / Steps);
  for (int i = 0; i < Steps; ++i) {
    const glm::vec3 p = curve.PointAtDistance(step * static_cast<float>(i));
    EXPECT_NEAR(glm::length(p), R, 0.005f * R);
    EXPECT_NEAR(glm::length(curve.PointAtDistance(step * static_cast<float>(i + 1)) - p), chord, 0.005f * chord);
  }

  // A point outside the circle at 60 degrees is nearest the curve a sixth of the way round.
  const glm::vec3 outside{150.0f * std::cos(Pi / 3.0f), 7.0f, 150.0f * std::sin(Pi / 3.0f)};
  // The height of 7 and the extra 50 units of radius do not change which point is nearest: 60 of
  // 360 degrees is a sixth of the length.
  EXPECT_NEAR(curve.DistanceOfClosestPoint(outside), curve.Length() / 6.0f, 0.002f * curve.Length());
}

TEST(SplineCurve, OpenCurveClampsAtItsEnds) {
  const std::vector<glm::vec3> pts{{0, 0, 0}, {10, 0, 5}, {20, 3, 0}};
  const SplineCurve curve(pts);
  const float length = curve.Length();
  EXPECT_VEC_NEAR(curve.PointAtDistance(-5.0f), pts.front(), 1e-4f);
  EXPECT_VEC_NEAR(curve.PointAtDistance(length + 5.0f), pts.back(), 1e-3f);
  // Past an end the tangent stays that of the end itself; it does not drop to zero.
  EXPECT_VEC_NEAR(curve.TangentAtDistance(-5.0f), curve.TangentAtDistance(0.0f), 1e-6f);
  EXPECT_VEC_NEAR(curve.TangentAtDistance(length + 5.0f), curve.TangentAtDistance(length), 1e-6f);
  // Far off the end, the nearest curve point is the end point.
  EXPECT_NEAR(curve.DistanceOfClosestPoint({-50, 0, -50}), 0.0f, 1e-4f);
  EXPECT_NEAR(curve.DistanceOfClosestPoint({80, 3, 0}), length, 1e-3f);
}

TEST(SplineCurve, ClosedCurveWrapsRoundTheSeam) {
  const SplineCurve curve({{0, 0, 0}, {100, 0, 0}, {120, 4, 60}, {40, 0, 90}, {-20, 0, 50}}, true);
  const float length = curve.Length();
  const float x = 12.5f;
  EXPECT_VEC_NEAR(curve.PointAtDistance(length + x), curve.PointAtDistance(x), 1e-2f);
  EXPECT_VEC_NEAR(curve.PointAtDistance(-x), curve.PointAtDistance(length - x), 1e-2f);
  // The tolerance is wider than for a single lap, because the rounding error of a float distance
  // grows with its size.
  EXPECT_VEC_NEAR(curve.PointAtDistance(7.0f * length + x), curve.PointAtDistance(x), 5e-2f);
  EXPECT_VEC_NEAR(curve.PointAtDistance(length), curve.PointAtDistance(0.0f), 1e-3f);
  // No kink where the last span joins the first.
  EXPECT_GT(glm::dot(curve.TangentAtDistance(-0.01f), curve.TangentAtDistance(0.01f)), 0.9999f);
  const float nearStart = curve.DistanceOfClosestPoint({0, 0, 0});
  // The start point lies both at 0 and at a full lap. The answer must be in the half-open range
  // from 0 up to but not including the length, so the seam has one distance only.
  EXPECT_GE(nearStart, 0.0f);
  EXPECT_LT(nearStart, length);
}

struct DegenerateCase {
  std::string name;
  std::vector<glm::vec3> points;
  bool closed;
  // Expected length; a negative value means that it is not checked, only that it is finite.
  float length;
  glm::vec3 start;
};

TEST(SplineCurve, DegenerateInputGivesFiniteAnswers) {
  const glm::vec3 a{3, 1, 4};
  const glm::vec3 b{3, 1, 14};
  const float nan = std::nanf("");
  // Repeated points add no length: a, a, b, b is the 10 units from a to b. Two points closed are
  // measured out and back, 10 + 10 = 20. The NaN point is left out of the curve, so its neighbours
  // join directly over 10 units.
  const std::vector<DegenerateCase> cases{
      {"no points", {}, false, 0.0f, {0, 0, 0}},
      {"no points, closed", {}, true, 0.0f, {0, 0, 0}},
      {"one point", {a}, false, 0.0f, a},
      {"one point, closed", {a}, true, 0.0f, a},
      {"the same point three times", {a, a, a}, true, 0.0f, a},
      {"repeated points on a road", {a, a, b, b}, false, 10.0f, a},
      {"two points closed", {a, b}, true, 20.0f, a},
      {"closed with the first point repeated at the end", {a, b, {10, 1, 9}, a}, true, -1.0f, a},
      {"a non-finite point", {a, {nan, 0, 0}, b}, false, 10.0f, a},
  };
  // Log::Contains still finds what is logged while echo is off. The loop below uses EXPECT
  // throughout: an ASSERT would return from the test before echo is turned on again.
  Log::SetEcho(false);
  for (const DegenerateCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SplineCurve curve(c.points, c.closed);
    EXPECT_TRUE(std::isfinite(curve.Length()));
    if (c.length >= 0.0f) {
      EXPECT_NEAR(curve.Length(), c.length, 1e-3f);
    }
    EXPECT_VEC_NEAR(curve.PointAtDistance(0.0f), c.start, 1e-4f);
    // Before the start, inside, past the end of the shorter curves, and not finite at all. Even a
    // curve of no length must give a tangent of length 1, so that callers can take a heading from
    // it without a check for zero.
    for (float d : {-3.0f, 0.0f, 0.5f, 5.0f, 10.0f, 25.0f, nan, INFINITY}) {
      EXPECT_TRUE(Finite(curve.PointAtDistance(d))) << "d = " << d;
      EXPECT_NEAR(glm::length(curve.TangentAtDistance(d)), 1.0f, 1e-4f) << "d = " << d;
    }
    const float closest = curve.DistanceOfClosestPoint({1, 2, 3});
    EXPECT_TRUE(std::isfinite(closest));
    EXPECT_TRUE(std::isfinite(curve.DistanceOfClosestPoint({nan, 0, 0})));
  }
  Log::SetEcho(true);
  // The number is the zero-based index in the list passed in: the NaN point is the second of
  // three.
  EXPECT_TRUE(Log::Contains("control point 1 is not a finite position"));

  // With no direction to take from the points, the tangent is exactly +z, both for no points and
  // for a single one.
  EXPECT_VEC_NEAR(SplineCurve().TangentAtDistance(0.0f), glm::vec3(0, 0, 1), 0.0f);
  EXPECT_VEC_NEAR(SplineCurve({a}).TangentAtDistance(0.0f), glm::vec3(0, 0, 1), 0.0f);
}

}  // namespace
}  // namespace ml
