// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <glm/glm.hpp>

#include "platform/object/behaviour.h"

namespace ml {

class Camera;

// A billboard: turns its object's forward axis towards `targetCamera` (world up as
// up), then by `offsetRotation` in its own frame. Unless `alwaysLookAt` is set it
// turns once and then disables itself. Hooks: OnFirstFrame falls back to the main
// camera; OnFrame turns. Without any camera it does nothing.
class LookAtCamera : public Behaviour {
 public:
  Ref<Camera> targetCamera;
  bool alwaysLookAt = false;
  glm::vec3 offsetRotation{0.0f};  // Euler degrees

  void OnFirstFrame() override;
  void OnFrame() override;
  static void Reflect(TypeBuilder<LookAtCamera>& b);
};

}  // namespace ml
