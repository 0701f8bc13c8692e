// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

// For pause (0) and resume (1) buttons: ties the time scale and the master volume
// together. No hooks.
class SetTimeVolume : public Behaviour {
 public:
  // Time scale = `time` (below 0 or not a number counts as 0), listener volume =
  // `time`, and the listener is un-paused.
  void SetTimeScale(float time);
  static void Reflect(TypeBuilder<SetTimeVolume>& b);
};

}  // namespace ml
