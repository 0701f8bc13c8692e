// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "platform/object/behaviour.h"

namespace ml {

// Writes the desktop keys in force into the label on its object, "SPACE drive   B
// boost   S shield   ESC pause", and rewrites it when the player binds another key.
// Escape always pauses; a pause key other than the usual P is named beside it.
// Hooks: OnActivate and OnFrame (only when a binding changed).
class KeyHintLabel : public Behaviour {
 public:
  // The hint for these bindings.
  static std::string HintFor(int throttle, int boost, int shield, int pause);

  void OnActivate() override;
  void OnFrame() override;
  static void Reflect(TypeBuilder<KeyHintLabel>& b);

 private:
  void Write();
  int shown[4] = {0, 0, 0, 0};
};

}  // namespace ml
