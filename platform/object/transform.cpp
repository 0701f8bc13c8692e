// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/object/transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace ml {

glm::quat QuatFromEulerDegrees(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat yaw = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat pitch = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat roll = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(yaw * pitch * roll);
}

glm::vec3 EulerDegreesFromQuat(const glm::quat& q) {
  // Inverse of yaw * pitch * roll (Y, X, Z intrinsic).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m = Ry * Rx * Rz; m[2][1] (column 2, row 1) = -sin(pitch)
  const float sp = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float pitch = std::asin(sp);
  float yaw, roll;
  if (std::abs(sp) < 0.99999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(pitch, yaw, roll));
  for (int i = 0; i < 3; ++i)
    if (deg[i] < 0.0f) deg[i] += 360.0f;  // angles read back in 0..360
  for (int i = 0; i < 3; ++i)
    if (deg[i] >= 359.9995f) deg[i] = 0.0f;
  return deg;
}

glm::mat4 Transform::Matrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
  m *= glm::mat4_cast(rotation);
  return glm::scale(m, scale);
}

}  // namespace ml
