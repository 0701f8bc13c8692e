// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/object/component.h"
#include "platform/path/route_loop.h"

namespace ml {

template <class T>
class TypeBuilder;

// A closed route through ordered waypoints for objects that drive laps on their
// own: the world positions of `points` (in this object's local space) or, when
// `points` is empty, of this object's children in order (inactive ones too). The
// route is taken on first use and kept; Rebuild takes it again after waypoints
// moved. Straight segments, the last waypoint leading back to the first (see
// RouteLoop for fewer than two waypoints and bad positions).
class WaypointCircuit : public Component {
 public:
  std::vector<glm::vec3> points;

  // Length of one lap, world units; 0 below two distinct waypoints.
  float Length() { return Route().Length(); }
  // World positions, in order.
  const std::vector<glm::vec3>& Waypoints() { return Route().Waypoints(); }
  // Waypoint count + 1 entries: 0, the distance to each waypoint, then the lap length.
  const std::vector<float>& CumulativeDistances() { return Route().CumulativeDistances(); }
  // The point `distance` units round the route from the first waypoint; any
  // distance wraps into one lap (beyond the length and negative alike).
  glm::vec3 RoutePoint(float distance) { return Route().PointAtDistance(distance); }
  // The direction of travel there (unit length; +z on a route standing still).
  glm::vec3 RouteDirection(float distance);

  const RouteLoop& Route();
  // Takes the waypoints again now.
  void Rebuild();
  static void Reflect(TypeBuilder<WaypointCircuit>& b);

 private:
  RouteLoop route;
  bool built = false;
};

}  // namespace ml
