// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/behaviour.h"

namespace ml {

// Turns its object about its own x axis as a wheel of `radius` rolling with its
// parent: each frame by the distance the object moved along the parent's forward
// axis (backwards turns it back). A jump of more than `maxStep` in one frame (a
// reset, a teleport) turns nothing. Hook: OnLateFrame, after followers moved.
class RollingWheel : public Behaviour {
 public:
  float radius = 0.5f;
  float maxStep = 20.0f;

  float Angle() const { return angle; }  // radians rolled so far
  void OnLateFrame() override;
  static void Reflect(TypeBuilder<RollingWheel>& b);

 private:
  bool placed = false;
  glm::vec3 last{0.0f};
  glm::quat rest{1.0f, 0.0f, 0.0f, 0.0f};
  float angle = 0.0f;
};

}  // namespace ml
