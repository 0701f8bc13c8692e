// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "platform/object/behaviour.h"

namespace ml {

// Keeps its object (a hint that belongs to one of the player's options) only
// while the stored on/off option `option` is on: it switches the object off each
// time it is activated with the option off. Hook: OnActivate.
class ShownWithOption : public Behaviour {
 public:
  std::string option;  // a stored key read as on when it holds 1

  void OnActivate() override;
  static void Reflect(TypeBuilder<ShownWithOption>& b);
};

}  // namespace ml
