// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/path/route_loop.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/log/log.h"

namespace ml {

RouteLoop::RouteLoop(std::vector<glm::vec3> points) : waypoints(std::move(points)) {
  for (std::size_t i = 0; i < waypoints.size(); ++i) {
    const glm::vec3 p = waypoints[i];
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) continue;
    Log::Warning("RouteLoop: waypoint " + std::to_string(i) + " is not a finite position; using the waypoint before it");
    waypoints[i] = i > 0 ? waypoints[i - 1] : glm::vec3(0.0f);
  }

  const std::size_t n = waypoints.size();
  cumulative.assign(1, 0.0f);
  cumulative.reserve(n + 1);
  // Summed in double so that the lap length does not depend on how many waypoints
  // the circuit is cut into.
  double total = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    total += glm::length(waypoints[(i + 1) % n] - waypoints[i]);
    cumulative.push_back(static_cast<float>(total));
  }
}

glm::vec3 RouteLoop::PointAtDistance(float d) const {
  if (waypoints.empty()) return glm::vec3(0.0f);
  const float length = Length();
  if (!(length > 0.0f) || !std::isfinite(d)) return waypoints.front();

  float r = std::fmod(d, length);
  if (r < 0.0f) r += length;
  if (!(r < length)) r = 0.0f;

  // The segment whose end lies beyond r; zero-length segments are skipped because
  // their end equals their start.
  const auto above = std::upper_bound(cumulative.begin(), cumulative.end(), r);
  const std::size_t n = waypoints.size();
  const std::size_t i = std::min(static_cast<std::size_t>(above - cumulative.begin()) - 1, n - 1);
  const float segment = cumulative[i + 1] - cumulative[i];
  const float t = segment > 0.0f ? std::clamp((r - cumulative[i]) / segment, 0.0f, 1.0f) : 0.0f;
  const glm::vec3 from = waypoints[i];
  const glm::vec3 to = waypoints[(i + 1) % n];
  return from + t * (to - from);
}

}  // namespace ml
