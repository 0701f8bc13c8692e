// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

// Hides its object `time` seconds of game time after each activation; switching
// the object off first cancels the pending hide, and the next activation starts a
// new delay. Hook: OnActivate schedules "SetFalse".
class SetFalseMe : public Behaviour {
 public:
  float time = 2.0f;  // seconds

  // Deactivates this object now.
  void SetFalse();

  void OnActivate() override;
  static void Reflect(TypeBuilder<SetFalseMe>& b);
};

}  // namespace ml
