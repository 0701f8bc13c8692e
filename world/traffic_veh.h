// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "core/train_crash_listener.h"
#include "platform/object/behaviour.h"

namespace ml {

// On a road vehicle's collision object (tagged "Traffic"), a child of the
// vehicle's root. The train calls CrashAnim, as its crash listener, when it
// hits the vehicle unshielded.
class TrafficVeh : public Behaviour, public TrainCrashListener {
 public:
  // Sets "Crashed" to 1 or 2, with equal chance, on this object's state machine.
  void CrashAnim();
  void OnTrainCrash() override { CrashAnim(); }
  static void Reflect(TypeBuilder<TrafficVeh>& b);
};

}  // namespace ml
