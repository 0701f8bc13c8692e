// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

namespace ml {

// A closed circuit through ordered waypoints, joined by straight segments and run
// at constant speed: the route a waypoint follower drives lap after lap. Distances
// are straight-line distances between waypoints, the last waypoint leading back to
// the first, and positions between waypoints are linear so that they agree with
// those distances exactly. Pure maths: no objects, no hooks, no state after
// construction.
//
// No waypoints is a route standing still at the origin; one waypoint (or all equal)
// stands still there. Repeated waypoints are zero-length segments and are passed
// over. A non-finite waypoint is replaced by the one before it (the origin for the
// first) with a warning, so waypoint numbers still match the scene's list.
class RouteLoop {
 public:
  // A route standing still at the origin.
  RouteLoop() = default;
  explicit RouteLoop(std::vector<glm::vec3> waypoints);

  // Distance round one lap in world units, last->first included; 0 below two
  // distinct waypoints.
  float Length() const { return cumulative.back(); }
  // Waypoint count + 1 entries: 0, distance to waypoint 1, ..., distance back to
  // waypoint 0 after a whole lap (= Length). {0} when there are no waypoints.
  const std::vector<float>& CumulativeDistances() const { return cumulative; }
  const std::vector<glm::vec3>& Waypoints() const { return waypoints; }

  // Point `d` units round the route from waypoint 0, wrapped into one lap (negative
  // and many laps ahead included). Non-finite `d` counts as 0.
  glm::vec3 PointAtDistance(float d) const;

 private:
  std::vector<glm::vec3> waypoints;
  std::vector<float> cumulative{0.0f};
};

}  // namespace ml
