// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/object/behaviour.h"

namespace ml {

// Rides with the first object tagged `targetTag` (a clone that appears later, the
// train): after every frame's movement it takes that object's position moved by
// `offset` in the object's own axes, and its rotation turned by `offsetRotation`.
// The object found is kept until it goes. Hook: OnLateFrame. With none tagged so,
// it stays where it is.
class FollowTag : public Behaviour {
 public:
  std::string targetTag;
  glm::vec3 offset{0.0f};
  glm::vec3 offsetRotation{0.0f};  // Euler degrees

  void OnLateFrame() override;
  static void Reflect(TypeBuilder<FollowTag>& b);

 private:
  Ref<SceneObject> target;
};

}  // namespace ml
