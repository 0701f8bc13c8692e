// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

// Keeps its object (a hint about keys) only where the build has a keyboard, the
// desktop: elsewhere it switches the object off each time it is activated.
// Hook: OnActivate.
class KeyboardOnly : public Behaviour {
 public:
  void OnActivate() override;
  static void Reflect(TypeBuilder<KeyboardOnly>& b);
};

}  // namespace ml
