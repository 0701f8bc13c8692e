// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "util/rotate.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void Rotate::OnFrame() {
  const float degrees = static_cast<float>(speed) * Engine::Current().time.deltaTime;
  SceneObject& o = Owner();
  o.SetLocalRotation(o.LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}

void Rotate::Reflect(TypeBuilder<Rotate>& b) { b.Field("speed", &Rotate::speed); }

}  // namespace ml
