// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <set>
#include <string>

#include <glm/glm.hpp>

namespace ml {

class Engine;
class SceneObject;

// Turns desktop input into the game's touch input, axes and keys:
//   left mouse button   one touch pointer: press, drag and release through the UI
//   Space, Up, W        hold the throttle ("Horizontal" at 1 from "keyboard")
//   Escape              presses the topmost drawn button whose shortcut is "Escape":
//                       the pause button, or over it the pause panel's resume, or
//                       an open dialog's close button
//   Enter               presses the topmost drawn button marked isDefault
//   B, S                press the topmost drawn button with shortcut "B" (boost) / "S" (shield)
//   letters, digits     are also reported to the engine's keyboard (Engine::keys)
//   gamepad             right trigger or the south button hold the throttle
//                       ("gamepad"); start is Escape; the right and left shoulder
//                       buttons are B and S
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

  // The topmost drawn button with this shortcut ("Escape", "B", "S"), or null.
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
