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

// Feeds GLFW keys, the left mouse button and the first gamepad into the engine. Throttle is a held
// state: keyboard and gamepad write the same axis, each under its own source name. The other
// bindings act on the press alone: they look up the topmost drawn button that matches and click it
// through the UI. What is held is remembered between calls, so repeated events are harmless and a
// loss of focus can let go of it.
const char* ThrottleAxis = "Horizontal";

// The player's throttle key, the Up arrow always, and W unless W was given to another action.
bool IsThrottleKey(const KeyBindings& keys, int key) {
  // With boost on W, W fails here and reaches the boost branch in Key. A throttle bound to W still
  // passes, by the first test below.
  const bool wTaken = keys.boost == GLFW_KEY_W || keys.shield == GLFW_KEY_W || keys.pause == GLFW_KEY_W;
  return key == keys.throttle || key == GLFW_KEY_UP || (key == GLFW_KEY_W && !wTaken);
}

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
  // The order is walked from its end because what is drawn last lies on top.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Button* b = (*it)->GetComponent<Button>();
    if (b && b->IsActiveAndEnabled() && match(**it, *b)) return *it;
  }
  return nullptr;
}

}  // namespace

void DesktopInput::Key(int key, bool down) {
  KeyBindings& bindings = engine.keys;
  if (bindings.capturing) {
    // The options panel is waiting for a key to bind; Escape leaves the old one.
    if (!down) return;
    // -1 reports that no key was chosen. Capturing ends with this one press, so the same key's
    // release takes the normal path below.
    bindings.captured = key == GLFW_KEY_ESCAPE ? -1 : key;
    bindings.capturing = false;
    return;
  }
  // There is no return here: a letter can also be a binding, so B reaches both the keyboard and
  // the boost button.
  if (IsCharacterKey(key)) {
    if (down) engine.keyboard.Press(static_cast<char>(key));
    else engine.keyboard.Release(static_cast<char>(key));
  }
  if (IsThrottleKey(bindings, key)) {
    // A set rather than a flag, because several keys hold the throttle: with Space and Up down,
    // releasing Space leaves Up in the set and the axis at 1.
    if (down) throttleKeys.insert(key);
    else throttleKeys.erase(key);
    engine.axes.Set(ThrottleAxis, throttleKeys.empty() ? 0.0f : 1.0f, "keyboard");
    return;
  }
  if (!down) return;
  // The first match wins, so a key bound to both pause and boost only goes back.
  if (key == GLFW_KEY_ESCAPE || key == bindings.pause) PressControl(ShortcutButton("back"));
  else if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER) PressControl(DefaultButton());
  else if (key == bindings.boost) PressControl(ShortcutButton("boost"));
  else if (key == bindings.shield) PressControl(ShortcutButton("shield"));
}

void DesktopInput::MouseButton(bool down, const glm::vec2& position) {
  UiSystem* ui = engine.Service<UiSystem>();
  // Only a change of state passes. After ReleaseAll the real button release arrives with mouseDown
  // already false and is dropped, so the UI gets no second PointerUp.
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
    // A gamepad that vanishes with the throttle held would otherwise leave the axis at 1.
    if (gamepadThrottle) engine.axes.Set(ThrottleAxis, 0.0f, "gamepad");
    gamepadThrottle = false;
    return;
  }
  // GLFW's trigger axis runs from -1 at rest to 1, so -0.5 is a quarter of the way down.
  const bool throttle = state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] > -0.5f || state.buttons[GLFW_GAMEPAD_BUTTON_A];
  if (throttle != gamepadThrottle) engine.axes.Set(ThrottleAxis, throttle ? 1.0f : 0.0f, "gamepad");
  gamepadThrottle = throttle;
  // Each button presses its control as it goes down.
  const struct {
    int button;
    const char* shortcut;
  } presses[3] = {{GLFW_GAMEPAD_BUTTON_START, "back"},
                  {GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, "boost"},
                  {GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, "shield"}};
  for (int i = 0; i < 3; ++i) {
    const bool down = state.buttons[presses[i].button] == GLFW_PRESS;
    // Polling sees a held button every frame; comparing with the last poll makes it one press.
    if (down && !gamepadDown[i]) PressControl(ShortcutButton(presses[i].shortcut));
    gamepadDown[i] = down;
  }
}

void DesktopInput::ReleaseAll() {
  throttleKeys.clear();
  engine.axes.Set(ThrottleAxis, 0.0f, "keyboard");
  engine.keyboard.ReleaseAll();
  if (mouseDown) {
    // The point lies outside the framebuffer, so the pointer is not let go over a button.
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
  // A null control means no drawn button matched, and the key then does nothing.
  if (!ui || !control) return;
  if (!ui->Click(*control)) Log::Info("input: \"" + control->Path() + "\" cannot be pressed now");
}

}  // namespace ml
