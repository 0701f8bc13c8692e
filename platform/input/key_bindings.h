// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

namespace ml {

// The desktop's keys for the four actions a player may remap. Codes are the
// window system's key codes: printable keys are their upper-case character code
// (Space 32, 'B' 66), the named keys below. The Up arrow also drives and Escape
// also pauses, whatever the player chose, so a bad choice never locks anyone out.
struct KeyBindings {
  static constexpr int Space = 32;
  static constexpr int Escape = 256;
  static constexpr int Enter = 257;
  static constexpr int Tab = 258;
  static constexpr int Right = 262;
  static constexpr int Left = 263;
  static constexpr int Down = 264;
  static constexpr int Up = 265;

  int throttle = Space;
  int boost = 'B';
  int shield = 'S';
  int pause = 'P';

  // Rebinding: while `capturing` the window gives its next key press to `captured`
  // (a code, or -1 for a key that cannot be bound) instead of the game.
  bool capturing = false;
  int captured = 0;

  // A code a player may bind: a letter, a digit, Space, Tab or an arrow key.
  static bool Bindable(int code);
  // "Space", "B", "Left", ...; "?" for a code that is not bindable.
  static std::string Name(int code);
};

}  // namespace ml
