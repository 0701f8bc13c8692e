// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "core/throttle_cruise.h"

#include "core/player_controls.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

namespace {
constexpr const char* Throttle = "Horizontal";
}

void ThrottleCruise::Hold(float value) { Engine::Current().axes.Set(Throttle, value, Source); }

void ThrottleCruise::OnFrame() {
  Engine& engine = Engine::Current();
  if (engine.axes.Mode(Throttle) != AxisMode::Cruise) {
    if (target != 0.0f || pressed) Hold(0.0f);
    target = 0.0f;
    pressed = false;
    return;
  }
  auto* controls = Owner().GetComponent<PlayerControls>();
  if (!controls) return;
  const bool down = engine.axes.GetPressed(Throttle, Source) >= 0.5f;
  const int count = engine.axes.Presses(Throttle, Source);
  // A press and release between two frames is a tap this frame never saw held.
  const bool unseenTap = count != presses && !down && !pressed;
  presses = count;
  if (unseenTap) {
    pressed = true;
    pressSeconds = 0.0f;
  }
  if (down) {
    if (!pressed) pressSeconds = 0.0f;
    pressSeconds += engine.time.deltaTime;
    pressed = true;
    Hold(0.0f);
    return;
  }
  if (pressed) {
    // A tap while cruising lets go; any other release keeps the level reached.
    const bool tap = pressSeconds < TapSeconds;
    target = tap && target > 0.0f ? 0.0f : controls->launched;
    pressed = false;
  }
  Hold(target > 0.0f && controls->launched < target ? 1.0f : 0.0f);
}

void ThrottleCruise::OnDeactivate() {
  if (Engine::HasCurrent()) Hold(0.0f);
  pressed = false;
}

void ThrottleCruise::Reflect(TypeBuilder<ThrottleCruise>& b) { b.Field("target", &ThrottleCruise::target); }

}  // namespace ml
