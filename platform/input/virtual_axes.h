// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <map>
#include <string>

namespace ml {

// How the presses of an axis's sources become its value.
//   Hold   the value is held while a source holds it (the default);
//   Toggle a press (a source going from 0 to a value) switches the axis on at that
//          value, the next press switches it off; releases change nothing;
//   Cruise as Hold; a driver on a source of its own ("assist") keeps a level
//          between presses (see ThrottleCruise).
enum class AxisMode { Hold, Toggle, Cruise };

// Named axes in -1..1 ("Horizontal" is the throttle). Input sources set them
// (on-screen controls, keys, gamepad, scripts); behaviours read them by name.
// Each source writes its own value; the axis reads the one furthest from 0.
class VirtualAxes {
 public:
  float Get(const std::string& axis) const;
  // The axis as its sources other than `source` hold it, ignoring the mode: what the
  // player is pressing, for a driver that writes under `source`.
  float GetPressed(const std::string& axis, const std::string& except) const;
  // How many presses (a source going from 0 to a value) the axis has had from its
  // sources other than `except`: a press and release within one frame still counts.
  int Presses(const std::string& axis, const std::string& except) const;
  // Sets the value `source` holds on `axis`, clamped to -1..1.
  void Set(const std::string& axis, float value, const std::string& source = "default");
  // Changing the mode lets go of a toggled value.
  void SetMode(const std::string& axis, AxisMode mode);
  AxisMode Mode(const std::string& axis) const;
  void Clear() {
    values.clear();
    latched.clear();
    presses.clear();
  }

 private:
  std::map<std::string, std::map<std::string, float>> values;
  std::map<std::string, AxisMode> modes;
  std::map<std::string, float> latched;  // toggled value per axis
  std::map<std::string, std::map<std::string, int>> presses;
};

}  // namespace ml
