// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/input/virtual_axes.h"

#include <algorithm>
#include <cmath>

namespace ml {

float VirtualAxes::Get(const std::string& axis) const {
  auto it = values.find(axis);
  if (it == values.end()) return 0.0f;
  float best = 0.0f;
  for (const auto& [source, v] : it->second)
    if (std::fabs(v) > std::fabs(best)) best = v;
  return best;
}

void VirtualAxes::Set(const std::string& axis, float value, const std::string& source) {
  if (!std::isfinite(value)) value = 0.0f;
  values[axis][source] = std::clamp(value, -1.0f, 1.0f);
}

}  // namespace ml
