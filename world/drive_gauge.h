// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <glm/glm.hpp>

#include "platform/object/behaviour.h"

namespace ml {

class Text;
class RectTransform;

// What the throttle is doing, on the HUD: the train's speed as a number, its top
// speed (raised while a boost runs), and a lever knob that slides from `released`
// to `full` (its rectangle's position) with the throttle level, `launched`.
class DriveGauge : public Behaviour {
 public:
  Ref<Text> speedText;
  Ref<Text> topText;
  Ref<RectTransform> knob;
  glm::vec2 released{0.0f, 70.0f};
  glm::vec2 full{0.0f, -70.0f};
  glm::vec4 topColor{0.79f, 0.84f, 0.87f, 1.0f};
  glm::vec4 boostColor{1.0f, 0.82f, 0.4f, 1.0f};

  void OnFrame() override;
  static void Reflect(TypeBuilder<DriveGauge>& b);
};

}  // namespace ml
