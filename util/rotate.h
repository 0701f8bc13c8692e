// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>

#include "platform/object/behaviour.h"

namespace ml {

// Spins its object about its own z axis on game time (still at time scale 0).
// Hook: OnFrame.
class Rotate : public Behaviour {
 public:
  int32_t speed = 5;  // degrees per second

  void OnFrame() override;
  static void Reflect(TypeBuilder<Rotate>& b);
};

}  // namespace ml
