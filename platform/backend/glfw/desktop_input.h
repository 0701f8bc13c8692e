// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <set>
#include <string>

#include <glm/glm.hpp>

namespace ml {

class Engine;
class SceneObject;

// Turns desktop input into the game's touch input, axes and keys, with the
// player's key bindings (Engine::keys; defaults in brackets):
//   left mouse button   one touch pointer: press, drag and release through the UI
//   throttle [Space], Up hold the throttle ("Horizontal" at 1 from "keyboard"); so does
//                       W while no other action has it
//   Escape, pause [P]   presses the topmost drawn button whose shortcut is "back":
//                       the pause button, or over it the pause panel's resume, or
//                       an open dialog's close button
//   Enter               presses the topmost drawn button marked isDefault
//   boost [B], shield [S] press the topmost drawn "boost" / "shield" button
//   letters, digits     are also reported to the engine's keyboard (Engine::keyboard)
//   gamepad             right trigger or the south button hold the throttle
//                       ("gamepad"); start is "back"; the right and left shoulder
//                       buttons are boost and shield
// While the bindings are capturing, the next key press is the chosen key.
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

  // The topmost drawn button with this shortcut ("back", "boost", "shield"), or null.
  SceneObject* ShortcutButton(const std::string& shortcut) const;
  // The topmost drawn button that Enter would press, or null.
  SceneObject* DefaultButton() const;

 private:
  void PressControl(SceneObject* control);
  Engine& engine;
  std::set<int> throttleKeys;
  bool mouseDown = false;
  bool gamepadThrottle = false;
  // Gamepad buttons held at the last poll: start, right and left shoulder.
  bool gamepadDown[3] = {false, false, false};
};

}  // namespace ml
