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

// The player's throttle key, the Up arrow always, and W unless W was given to another action.
bool IsThrottleKey(const KeyBindings& keys, int key) {
  const bool wTaken = keys.boost == GLFW_KEY_W || keys.shield == GLFW_KEY_W || keys.pause == GLFW_KEY_W;
  return key == keys.throttle || key == GLFW_KEY_UP || (key == GLFW_KEY_W && !wTaken);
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
  KeyBindings& keys = engine.keys;
  if (keys.capturing) {
    // The options panel is waiting for a key to bind; Escape leaves the old one.
    if (!down) return;
    keys.captured = key == GLFW_KEY_ESCAPE ? -1 : key;
    keys.capturing = false;
    return;
  }
  if (IsThrottleKey(keys, key)) {
    if (down) throttleKeys.insert(key);
    else throttleKeys.erase(key);
    engine.axes.Set(ThrottleAxis, throttleKeys.empty() ? 0.0f : 1.0f, "keyboard");
    return;
  }
  if (!down) return;
  if (key == GLFW_KEY_ESCAPE || key == keys.pause) PressControl(PauseControl());
  if (key == keys.boost) PressControl(ActionControl("Boost"));
  if (key == keys.shield) PressControl(ActionControl("Shield"));
  if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER) PressControl(DefaultButton());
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
  const bool start = state.buttons[GLFW_GAMEPAD_BUTTON_START] == GLFW_PRESS;
  if (start && !gamepadStartDown) PressControl(PauseControl());
  gamepadStartDown = start;
}

void DesktopInput::ReleaseAll() {
  throttleKeys.clear();
  engine.axes.Set(ThrottleAxis, 0.0f, "keyboard");
  if (mouseDown) {
    if (UiSystem* ui = engine.Service<UiSystem>()) ui->PointerUp(glm::vec2(-1.0f));
    mouseDown = false;
  }
}

SceneObject* DesktopInput::PauseControl() const {
  return TopmostButton(engine, [](SceneObject& o, Button&) { return o.name.find("Pause") != std::string::npos; });
}

SceneObject* DesktopInput::ActionControl(const char* name) const {
  // The HUD's boost or shield button that can be pressed now (the trial's own ones included).
  return TopmostButton(engine, [name](SceneObject& o, Button& b) {
    return b.interactable && o.name.rfind(name, 0) == 0 && o.name.find("Buy") == std::string::npos;
  });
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
