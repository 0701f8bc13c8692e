// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

// Keeps its object `ahead` units in front of the main camera along the camera's
// level heading, `side` units to its right and `height` units above it, so what
// appears there (the finish's fireworks on a moving train) is in the picture.
// Without a main camera it stays where it is. Hooks: OnLateFrame (after the camera
// has moved).
class StayAheadOfCamera : public Behaviour {
 public:
  float ahead = 90.0f;
  float side = 0.0f;
  float height = 0.0f;

  void OnLateFrame() override;
  static void Reflect(TypeBuilder<StayAheadOfCamera>& b);
};

}  // namespace ml
