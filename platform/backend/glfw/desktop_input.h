// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <set>

#include <glm/glm.hpp>

namespace ml {

class Engine;
class SceneObject;

// Turns desktop input into the game's touch input and axes:
//   left mouse button   one touch pointer: press, drag and release through the UI
//   Space, Up, W        hold the throttle ("Horizontal" at 1 from "keyboard"); the
//                       player may bind another key in place of Space (Engine::keys)
//   Escape, P           press the pause control: the topmost drawn button whose
//                       object's name contains "Pause" (P, or the player's key)
//   B, S                press the topmost pressable button named Boost / Shield
//                       (or the player's keys)
//   any key             while the options panel waits for one (Engine::keys.capturing):
//                       bound instead of acting; Escape leaves the old binding
//   Enter               presses the topmost drawn button marked isDefault
//   gamepad             right trigger or the south button hold the throttle
//                       ("gamepad"); start presses the pause control
// Presses go through the UI's pointer routing (a click at the button's centre),
// so a covered or hidden button is not pressed. Positions are framebuffer pixels
// from the top left. Keys are GLFW key codes.
class DesktopInput {
 public:
  explicit DesktopInput(Engine& engine) : engine(engine) {}

  void Key(int key, bool down);
  void MouseButton(bool down, const glm::vec2& position);
  void MouseMove(const glm::vec2& position);
  // Reads the first gamepad, when one is connected; once per frame.
  void PollGamepad();
  // Lets go of everything held (the window lost focus).
  void ReleaseAll();

  // The topmost drawn button that Escape or Enter would press, or null.
  SceneObject* PauseControl() const;
  SceneObject* DefaultButton() const;
  // The topmost pressable button whose name begins with `name` ("Boost", "Shield").
  SceneObject* ActionControl(const char* name) const;

 private:
  void PressControl(SceneObject* control);
  Engine& engine;
  std::set<int> throttleKeys;
  bool mouseDown = false;
  bool gamepadStartDown = false;
  bool gamepadThrottle = false;
};

}  // namespace ml
