// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

// Spins its object about its own y axis on game time and bobs it along that
// axis: each frame it moves sin(time x bounceSpeed) x bounceAmount / 100, where
// time is the game time since start. The bob is a step per frame, not scaled by
// the frame time, so its height depends on the frame rate. Hook: OnFrame.
class SpinAndBounce : public Behaviour {
 public:
  float spinRate = 0.0f;      // degrees per second
  float bounceAmount = 0.25f;
  float bounceSpeed = 3.0f;   // radians per second

  void OnFrame() override;
  static void Reflect(TypeBuilder<SpinAndBounce>& b);
};

}  // namespace ml
