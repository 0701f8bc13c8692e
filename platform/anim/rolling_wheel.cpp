// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/anim/rolling_wheel.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/reflect/type_builder.h"

namespace ml {

void RollingWheel::OnLateFrame() {
  SceneObject& o = Owner();
  const glm::vec3 now = o.Position();
  if (!placed) {
    placed = true;
    rest = o.LocalRotation();
    last = now;
    return;
  }
  const glm::vec3 moved = now - last;
  last = now;
  if (!(radius > 1e-4f) || !(glm::length(moved) <= maxStep)) return;
  const glm::vec3 forward = o.Parent() ? o.Parent()->Forward() : glm::vec3(0.0f, 0.0f, 1.0f);
  // Rolling forward (+z) over the ground turns the top forward: positive about +x.
  angle = std::fmod(angle + glm::dot(moved, forward) / radius, glm::two_pi<float>());
  o.SetLocalRotation(rest * glm::angleAxis(angle, glm::vec3(1.0f, 0.0f, 0.0f)));
}

void RollingWheel::Reflect(TypeBuilder<RollingWheel>& b) {
  b.Field("radius", &RollingWheel::radius).Field("maxStep", &RollingWheel::maxStep);
}

}  // namespace ml
