// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "platform/object/component.h"
#include "platform/ui/pointer_handlers.h"

namespace ml {

template <class T>
class TypeBuilder;

// An on-screen control that holds a virtual axis (the throttle pedal holds
// "Horizontal" at 1) while a pointer that went down on it stays down, wherever the
// pointer goes, and lets it go to 0 when the last such pointer is released or the
// control is switched off or destroyed. It writes under its own source,
// "touch:<object path>", so keys and other controls on the same axis are not
// overwritten. Needs a RectTransform to be hit (it is a pointer handler).
class AxisHoldButton : public Component, public PointerHandler {
 public:
  std::string axis = "Horizontal";
  float value = 1.0f;  // held value, -1..1

  bool IsHeld() const { return heldBy > 0; }

  void OnPointerDown(const PointerData&) override;
  void OnPointerUp(const PointerData&) override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<AxisHoldButton>& b);

 private:
  void Release();
  int heldBy = 0;      // pointers down on it
  std::string source;  // the source and axis written at the press, released the same
  std::string heldAxis;
};

}  // namespace ml
