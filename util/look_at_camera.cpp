// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "util/look_at_camera.h"

#include "platform/camera/camera.h"
#include "platform/reflect/type_builder.h"

namespace ml {

// Picks a camera once, then aims at its position from OnFrame. A one-time turn is used up only
// after it has happened: with no camera, OnFrame returns before SetEnabled and tries again next
// frame.
void LookAtCamera::OnFirstFrame() {
  if (!targetCamera) targetCamera = Camera::Main();
}

void LookAtCamera::OnFrame() {
  const Camera* camera = targetCamera.Get();
  if (!camera) return;
  SceneObject& o = Owner();
  o.LookAt(camera->Owner().Position());
  // LookAt has just set the rotation afresh, so the offset does not build up from frame to frame.
  o.SetRotation(o.Rotation() * QuatFromEulerDegrees(offsetRotation));
  if (!alwaysLookAt) SetEnabled(false);
}

void LookAtCamera::Reflect(TypeBuilder<LookAtCamera>& b) {
  b.Field("targetCamera", &LookAtCamera::targetCamera)
      .Field("alwaysLookAt", &LookAtCamera::alwaysLookAt)
      .Field("offsetRotation", &LookAtCamera::offsetRotation);
}

}  // namespace ml
