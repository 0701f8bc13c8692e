// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

// Removes its object once the particle system on it has stopped. A looping effect
// never stops, so it is never removed this way.
class DestroyParticleSystem : public Behaviour {
 public:
  void OnFrame() override;
  static void Reflect(TypeBuilder<DestroyParticleSystem>&) {}
};

}  // namespace ml
