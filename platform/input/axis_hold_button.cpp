// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/input/axis_hold_button.h"

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void AxisHoldButton::OnPointerDown(const PointerData&) {
  if (!Engine::HasCurrent()) return;
  if (heldBy++ > 0) return;  // a second finger changes nothing
  // Kept so that a rename or a change of `axis` while held still releases what was set.
  source = "touch:" + Owner().Path();
  heldAxis = axis;
  Engine::Current().axes.Set(heldAxis, value, source);
}

void AxisHoldButton::OnPointerUp(const PointerData&) {
  if (heldBy == 0) return;
  if (--heldBy == 0) Release();
}

void AxisHoldButton::OnDeactivate() {
  if (heldBy == 0) return;
  heldBy = 0;
  Release();
}

void AxisHoldButton::Release() {
  if (Engine::HasCurrent()) Engine::Current().axes.Set(heldAxis, 0.0f, source);
}

void AxisHoldButton::Reflect(TypeBuilder<AxisHoldButton>& b) {
  b.Field("axis", &AxisHoldButton::axis).Field("value", &AxisHoldButton::value);
}

}  // namespace ml
