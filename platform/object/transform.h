// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ml {

// Euler angles in degrees, applied as yaw (y), then pitch (x), then roll (z): the
// convention of the scene data and of every "rotation angles" read or write.
glm::quat QuatFromEulerDegrees(const glm::vec3& degrees);
glm::vec3 EulerDegreesFromQuat(const glm::quat& rotation);

// A local transform: position, rotation and scale relative to the parent.
struct Transform {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};

  glm::mat4 Matrix() const;
};

}  // namespace ml
