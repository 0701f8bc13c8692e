// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/backend/glfw/desktop_input.h"

#include <vector>

#include <GLFW/glfw3.h>

#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

namespace {

const char* ThrottleAxis = "Horizontal";

bool IsThrottleKey(int key) { return key == GLFW_KEY_SPACE || key == GLFW_KEY_UP || key == GLFW_KEY_W; }

// GLFW codes letters and digits by their character.
bool IsCharacterKey(int key) {
  return (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) || (key >= GLFW_KEY_0 && key <= GLFW_KEY_9);
}

// The topmost drawn object with a button that `match` accepts.
template <class Match>
SceneObject* TopmostButton(Engine& engine, Match match) {
  UiSystem* ui = engine.Service<UiSystem>();
  if (!ui) return nullptr;
  const std::vector<SceneObject*> order = ui->DrawOrder(engine);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Button* b = (*it)->GetComponent<Button>();
    if (b && b->IsActiveAndEnabled() && match(**it, *b)) return *it;
  }
  return nullptr;
}

}  // namespace

void DesktopInput::Key(int key, bool down) {
  if (IsCharacterKey(key)) {
    if (down) engine.keys.Press(static_cast<char>(key));
    else engine.keys.Release(static_cast<char>(key));
  }
  if (IsThrottleKey(key)) {
    if (down) throttleKeys.insert(key);
    else throttleKeys.erase(key);
    engine.axes.Set(ThrottleAxis, throttleKeys.empty() ? 0.0f : 1.0f, "keyboard");
    return;
  }
  if (!down) return;
  switch (key) {
    case GLFW_KEY_ESCAPE: PressControl(ShortcutButton("Escape")); break;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER: PressControl(DefaultButton()); break;
    case GLFW_KEY_B: PressControl(ShortcutButton("B")); break;
    case GLFW_KEY_S: PressControl(ShortcutButton("S")); break;
    default: break;
  }
}

void DesktopInput::MouseButton(bool down, const glm::vec2& position) {
  UiSystem* ui = engine.Service<UiSystem>();
  if (!ui || down == mouseDown) return;
  mouseDown = down;
  if (down) ui->PointerDown(position);
  else ui->PointerUp(position);
}

void DesktopInput::MouseMove(const glm::vec2& position) {
  UiSystem* ui = engine.Service<UiSystem>();
  if (ui && mouseDown) ui->PointerMove(position);
}

void DesktopInput::PollGamepad() {
  GLFWgamepadstate state;
  if (!glfwJoystickIsGamepad(GLFW_JOYSTICK_1) || !glfwGetGamepadState(GLFW_JOYSTICK_1, &state)) {
    if (gamepadThrottle) engine.axes.Set(ThrottleAxis, 0.0f, "gamepad");
    gamepadThrottle = false;
    return;
  }
  const bool throttle = state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] > -0.5f || state.buttons[GLFW_GAMEPAD_BUTTON_A];
  if (throttle != gamepadThrottle) engine.axes.Set(ThrottleAxis, throttle ? 1.0f : 0.0f, "gamepad");
  gamepadThrottle = throttle;
  // Each button presses its control as it goes down.
  const struct {
    int button;
    const char* shortcut;
  } presses[3] = {{GLFW_GAMEPAD_BUTTON_START, "Escape"},
                  {GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, "B"},
                  {GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, "S"}};
  for (int i = 0; i < 3; ++i) {
    const bool down = state.buttons[presses[i].button] == GLFW_PRESS;
    if (down && !gamepadDown[i]) PressControl(ShortcutButton(presses[i].shortcut));
    gamepadDown[i] = down;
  }
}

void DesktopInput::ReleaseAll() {
  throttleKeys.clear();
  engine.axes.Set(ThrottleAxis, 0.0f, "keyboard");
  engine.keys.ReleaseAll();
  if (mouseDown) {
    if (UiSystem* ui = engine.Service<UiSystem>()) ui->PointerUp(glm::vec2(-1.0f));
    mouseDown = false;
  }
}

SceneObject* DesktopInput::ShortcutButton(const std::string& shortcut) const {
  return TopmostButton(engine, [&shortcut](SceneObject&, Button& b) { return b.shortcut == shortcut; });
}

SceneObject* DesktopInput::DefaultButton() const {
  return TopmostButton(engine, [](SceneObject&, Button& b) { return b.isDefault; });
}

void DesktopInput::PressControl(SceneObject* control) {
  UiSystem* ui = engine.Service<UiSystem>();
  if (!ui || !control) return;
  if (!ui->Click(*control)) Log::Info("input: \"" + control->Path() + "\" cannot be pressed now");
}

}  // namespace ml
