// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <map>
#include <string>

namespace ml {

// Named axes in -1..1 ("Horizontal" is the throttle). Input sources set them
// (on-screen controls, keys, gamepad, scripts); behaviours read them by name.
// Each source writes its own value; the axis reads the one furthest from 0.
class VirtualAxes {
 public:
  float Get(const std::string& axis) const;
  // Sets the value `source` holds on `axis`, clamped to -1..1.
  void Set(const std::string& axis, float value, const std::string& source = "default");
  void Clear() { values.clear(); }

 private:
  std::map<std::string, std::map<std::string, float>> values;
};

}  // namespace ml
