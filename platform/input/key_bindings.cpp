// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/input/key_bindings.h"

namespace ml {

bool KeyBindings::Bindable(int code) {
  return (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') || code == Space || code == Tab ||
         (code >= Right && code <= Up);
}

std::string KeyBindings::Name(int code) {
  switch (code) {
    case Space: return "Space";
    case Tab: return "Tab";
    case Right: return "Right";
    case Left: return "Left";
    case Down: return "Down";
    case Up: return "Up";
    default: break;
  }
  if (Bindable(code)) return std::string(1, static_cast<char>(code));
  return "?";
}

}  // namespace ml
