// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "util/stay_ahead_of_camera.h"

#include <glm/geometric.hpp>

#include "platform/camera/camera.h"
#include "platform/object/scene_object.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void StayAheadOfCamera::OnLateFrame() {
  const Camera* camera = Camera::Main();
  if (!camera) return;
  const SceneObject& eye = camera->Owner();
  glm::vec3 forward = eye.Forward();
  forward.y = 0.0f;
  // Looking straight down or up there is no heading: keep the last place.
  if (glm::length(forward) < 1e-4f) return;
  forward = glm::normalize(forward);
  const glm::vec3 right(forward.z, 0.0f, -forward.x);
  Owner().SetPosition(eye.Position() + forward * ahead + right * side + glm::vec3(0.0f, height, 0.0f));
}

void StayAheadOfCamera::Reflect(TypeBuilder<StayAheadOfCamera>& b) {
  b.Field("ahead", &StayAheadOfCamera::ahead)
      .Field("side", &StayAheadOfCamera::side)
      .Field("height", &StayAheadOfCamera::height);
}

}  // namespace ml
