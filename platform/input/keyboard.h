// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <set>

namespace ml {

// Which keyboard keys are held and which went down in this frame. Keys are named
// by their upper-case letter or digit ('G'). The desktop backend reports presses
// and releases between frames; headless and web builds report none, so every
// query there reads false. The engine forgets this frame's presses at its end.
// (Which key does what for the player is Engine::keys, the key bindings.)
class Keyboard {
 public:
  bool present = false;  // the build reports keys (set by the desktop backend)

  void Press(char key);
  void Release(char key);
  // Held now.
  bool Held(char key) const { return held.count(key) != 0; }
  // Went down since the end of the previous frame.
  bool WentDown(char key) const { return wentDown.count(key) != 0; }
  // The frame is over: its presses are no longer new.
  void EndFrame() { wentDown.clear(); }
  // Lets go of every key (the window lost focus).
  void ReleaseAll() { held.clear(); }

 private:
  std::set<char> held;
  std::set<char> wentDown;
};

}  // namespace ml
