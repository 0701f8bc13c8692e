// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/path/route_loop.h"

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace ml {
namespace {

// A tolerance of 0 asks for an exact match, and a NaN in either point fails because no comparison
// with NaN holds. A failure evaluates `a` again for the message.
#define EXPECT_VEC_NEAR(a, b, tol) EXPECT_LE(glm::length((a) - (b)), (tol)) << "got (" << (a).x << ", " << (a).y << ", " << (a).z << ")"

const std::vector<glm::vec3> Square{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};

TEST(RouteLoop, CumulativeDistancesIncludeTheWayBack) {
  struct Case {
    std::string name;
    std::vector<glm::vec3> waypoints;
    std::vector<float> cumulative;
  };
  // n waypoints give n + 1 entries: the distance to each waypoint, then the whole lap with the
  // closing leg. For the triangle that is 0, 3, 3 + 4 = 7 and 7 + 5 = 12, the 5 being the
  // hypotenuse back to the start.
  const std::vector<Case> cases{
      {"square", Square, {0, 10, 20, 30, 40}},
      {"3-4-5 triangle", {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, {0, 3, 7, 12}},
      {"repeated waypoint", {{0, 0, 0}, {5, 0, 0}, {5, 0, 0}}, {0, 5, 5, 10}},
      {"one waypoint", {{2, 2, 2}}, {0, 0}},
      {"no waypoints", {}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RouteLoop loop(c.waypoints);
    const std::vector<float>& got = loop.CumulativeDistances();
    // Has to stop the test on a mismatch, as the loop below indexes both lists by the size of one.
    ASSERT_EQ(got.size(), c.cumulative.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.cumulative[i], 1e-5f) << "entry " << i;
    EXPECT_FLOAT_EQ(loop.Length(), c.cumulative.back());
  }
}

TEST(RouteLoop, PointAtDistanceWrapsAndStaysOnTheStraights) {
  const RouteLoop loop(Square);
  struct Case {
    std::string name;
    float d;
    glm::vec3 expected;
    float tolerance;
  };
  // A lap of Square is 40, so -47.5 becomes 32.5 once two laps are added: 2.5 into the closing
  // side, at z = 10 - 2.5 = 7.5. Floats near 40000 are about 0.004 apart, hence the looser
  // tolerance of the thousand-lap rows.
  const std::vector<Case> cases{
      {"start", 0.0f, {0, 0, 0}, 1e-5f},
      {"a quarter along the first side", 2.5f, {2.5f, 0, 0}, 1e-5f},
      {"a corner", 10.0f, {10, 0, 0}, 1e-5f},
      {"middle of the second side", 15.0f, {10, 0, 5}, 1e-5f},
      {"on the way back to the start", 37.0f, {0, 0, 3}, 1e-5f},
      {"exactly one lap", 40.0f, {0, 0, 0}, 1e-5f},
      {"a lap and a bit", 45.0f, {5, 0, 0}, 1e-5f},
      {"just behind the start", -5.0f, {0, 0, 5}, 1e-5f},
      {"more than a lap behind", -47.5f, {0, 0, 7.5f}, 1e-5f},
      {"a thousand laps ahead", 40000.0f + 25.0f, {5, 0, 10}, 1e-2f},
      {"a thousand laps behind", -40000.0f - 15.0f, {5, 0, 10}, 1e-2f},
  };
  for (const Case& c : cases) EXPECT_VEC_NEAR(loop.PointAtDistance(c.d), c.expected, c.tolerance) << c.name;
}

TEST(RouteLoop, DegenerateRoutesStandStill) {
  const glm::vec3 p{4, 5, 6};
  EXPECT_VEC_NEAR(RouteLoop().PointAtDistance(12.0f), glm::vec3(0.0f), 0.0f);
  EXPECT_VEC_NEAR(RouteLoop(std::vector<glm::vec3>{}).PointAtDistance(-3.0f), glm::vec3(0.0f), 0.0f);
  EXPECT_VEC_NEAR(RouteLoop({p}).PointAtDistance(7.0f), p, 0.0f);
  EXPECT_VEC_NEAR(RouteLoop({p, p, p}).PointAtDistance(7.0f), p, 0.0f);
  EXPECT_VEC_NEAR(RouteLoop(Square).PointAtDistance(std::nanf("")), Square[0], 0.0f);

  // A broken waypoint keeps its place in the list so waypoint numbers still line up.
  Log::SetEcho(false);
  const RouteLoop broken({{0, 0, 0}, {10, 0, 0}, {INFINITY, 0, 0}, {10, 0, 10}});
  Log::SetEcho(true);
  EXPECT_TRUE(Log::Contains("waypoint 2 is not a finite position"));
  ASSERT_EQ(broken.CumulativeDistances().size(), 5u);
  // The infinite waypoint counts as standing on the one before it, (10, 0, 0): a leg of 0, then 10
  // to the last waypoint and the diagonal of a 10 by 10 square back to the start.
  EXPECT_NEAR(broken.Length(), 10.0f + 0.0f + 10.0f + std::sqrt(200.0f), 1e-4f);
}

}  // namespace
}  // namespace ml
