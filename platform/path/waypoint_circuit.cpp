// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/path/waypoint_circuit.h"

#include <algorithm>

#include "platform/object/scene_object.h"
#include "platform/reflect/type_builder.h"

namespace ml {

const RouteLoop& WaypointCircuit::Route() {
  if (!built) Rebuild();
  return route;
}

void WaypointCircuit::Rebuild() {
  std::vector<glm::vec3> world;
  if (!points.empty()) {
    const glm::mat4 m = OwnerPtr() ? Owner().WorldMatrix() : glm::mat4(1.0f);
    for (const glm::vec3& p : points) world.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
  } else if (OwnerPtr()) {
    for (const SceneObject* child : Owner().Children()) world.push_back(child->Position());
  }
  route = RouteLoop(std::move(world));
  built = true;
}

glm::vec3 WaypointCircuit::RouteDirection(float distance) {
  const RouteLoop& r = Route();
  // A short step either side, so the direction at a waypoint is that of the
  // segment leaving it; the step shrinks with the route.
  const float step = std::min(0.1f, r.Length() * 1e-3f);
  const glm::vec3 d = r.PointAtDistance(distance + step) - r.PointAtDistance(distance);
  const float len = glm::length(d);
  return len > 1e-6f ? d / len : glm::vec3(0.0f, 0.0f, 1.0f);
}

void WaypointCircuit::Reflect(TypeBuilder<WaypointCircuit>& b) {
  b.Field("points", &WaypointCircuit::points).Op("Rebuild", &WaypointCircuit::Rebuild);
}

}  // namespace ml
