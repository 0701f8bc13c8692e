// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <functional>

namespace ml {

// Short vibrations (a crash, a coin, a station stop, a boost) on devices that have
// them. The backend sets `vibrator` where the device can vibrate (the web build on a
// phone); elsewhere a pulse is only counted.
class Haptics {
 public:
  bool enabled = true;
  std::function<void(int milliseconds)> vibrator;

  bool Supported() const { return static_cast<bool>(vibrator); }
  // Vibrates for `milliseconds` (clamped to 1..1000) when enabled.
  void Pulse(int milliseconds);
  int Pulses() const { return pulses; }
  int LastMilliseconds() const { return lastMilliseconds; }

 private:
  int pulses = 0;
  int lastMilliseconds = 0;
};

}  // namespace ml
