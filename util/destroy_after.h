// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

// Removes its object `time` seconds of game time after its first frame (0: at the
// end of that frame). Hook: OnFirstFrame schedules "Destroy".
class DestroyAfter : public Behaviour {
 public:
  float time = 0.0f;  // seconds

  // Removes this object at the end of the frame.
  void Destroy();

  void OnFirstFrame() override;
  static void Reflect(TypeBuilder<DestroyAfter>& b);
};

}  // namespace ml
