// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

// Removes its object `time` seconds of game time after it is asked to. No hooks.
class SetFalseOnDemand : public Behaviour {
 public:
  float time = 4.0f;  // seconds

  // Schedules "DestroyOnDemand" after `time` seconds; each call schedules one more.
  void SetFalseObject();
  // Removes this object at the end of the frame.
  void DestroyOnDemand();
  // Deactivates this object now.
  void SetFalse();

  static void Reflect(TypeBuilder<SetFalseOnDemand>& b);
};

}  // namespace ml
