// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <glm/glm.hpp>

#include "platform/object/behaviour.h"

namespace ml {

// On a road vehicle's collision object: once the vehicle's crash animation has
// been set ("Crashed" above 0), the train's blow throws the object from where it
// was hit, on along the train's way (so it lands ahead of the engine, in view)
// and a little along its own, in an arc that lands after `seconds` of game time.
// Its rotation stays with the crash animation.
class CrashThrow : public Behaviour {
 public:
  float distance = 34.0f;  // world units along the train's way
  float aside = 3.0f;     // and along the vehicle's own way
  float rise = 6.0f;      // highest point of the arc
  float seconds = 1.0f;

  void OnFrame() override;
  static void Reflect(TypeBuilder<CrashThrow>& b);

 private:
  bool thrown = false;
  float clock = 0.0f;
  glm::vec3 start{0.0f};
  glm::vec3 push{0.0f};  // world units
  float lift = 0.0f;
};

}  // namespace ml
