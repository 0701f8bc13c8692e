// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>

#include "platform/object/behaviour.h"

namespace ml {

// Sits on the content of the level strip and, each time it is activated, moves it
// (local position (x, 0, 0)) so that the player's current level is in view:
//   "LevelUnlocked"  4 or less  5..8  9..11  12 or more
//   x                1650       750   -420   -1250
// Hooks: OnActivate.
class SetScroll : public Behaviour {
 public:
  // The strip position for a stored level.
  static float StripX(int32_t levelUnlocked);

  void OnActivate() override;
  static void Reflect(TypeBuilder<SetScroll>& b);
};

}  // namespace ml
