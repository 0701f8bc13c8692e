// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/input/keyboard.h"

namespace ml {

void Keyboard::Press(char key) {
  // A key held down does not go down again until it is released.
  if (held.insert(key).second) wentDown.insert(key);
}

void Keyboard::Release(char key) { held.erase(key); }

}  // namespace ml
