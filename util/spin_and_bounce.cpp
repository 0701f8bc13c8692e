// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "util/spin_and_bounce.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

// Turns the object first, then adds a small signed step along its own y axis to its current
// position.
void SpinAndBounce::OnFrame() {
  const FrameTime& time = Engine::Current().time;
  SceneObject& o = Owner();
  const float degrees = spinRate * time.deltaTime;
  o.SetLocalRotation(o.LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)));
  // With the defaults the step peaks at 0.25 / 100 = 0.0025 units in a frame. No rest height is
  // stored: the object swings about wherever the steps have brought it.
  const float step = static_cast<float>(std::sin(time.gameTime * bounceSpeed)) * bounceAmount / 100.0f;
  o.SetPosition(o.Position() + o.Rotation() * glm::vec3(0.0f, step, 0.0f));
}

void SpinAndBounce::Reflect(TypeBuilder<SpinAndBounce>& b) {
  b.Field("spinRate", &SpinAndBounce::spinRate)
      .Field("bounceAmount", &SpinAndBounce::bounceAmount)
      .Field("bounceSpeed", &SpinAndBounce::bounceSpeed);
}

}  // namespace ml
