// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

// Cruise throttle, for players who would rather not hold the pedal: while the
// throttle axis is in cruise mode, letting go keeps the throttle level the train
// had reached (it is held there through stations too), and a short tap while
// cruising lets the train coast. It drives the same axis under its own source
// "assist", pressing and releasing it so the train's own throttle rules (the half
// threshold, the rise and fall rates) do the rest. Sits on the train's root next to
// PlayerControls; in any other mode it holds nothing. Hooks: OnFrame (game time),
// OnDeactivate lets go of the axis.
class ThrottleCruise : public Behaviour {
 public:
  static constexpr const char* Source = "assist";
  static constexpr float TapSeconds = 0.3f;  // a press shorter than this is a tap

  float target = 0.0f;  // the throttle level kept between presses; 0: coasting

  void OnFrame() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<ThrottleCruise>& b);

 private:
  void Hold(float value);
  bool pressed = false;
  float pressSeconds = 0.0f;
  int presses = 0;  // the axis's press count last frame
};

}  // namespace ml
