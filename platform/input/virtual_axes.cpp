// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/input/virtual_axes.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ml {

namespace {
// The strict comparison keeps the earlier source in name order on a tie: "a" at 1 and "b" at -1
// give 1. With no source left the result is 0.
float Furthest(const std::map<std::string, float>& sources, const std::string* except) {
  float best = 0.0f;
  for (const auto& [source, v] : sources)
    if ((except == nullptr || source != *except) && std::fabs(v) > std::fabs(best)) best = v;
  return best;
}
}  // namespace

float VirtualAxes::Get(const std::string& axis) const {
  if (Mode(axis) == AxisMode::Toggle) {
    auto it = latched.find(axis);
    return it == latched.end() ? 0.0f : it->second;
  }
  auto it = values.find(axis);
  return it == values.end() ? 0.0f : Furthest(it->second, nullptr);
}

float VirtualAxes::GetPressed(const std::string& axis, const std::string& except) const {
  auto it = values.find(axis);
  return it == values.end() ? 0.0f : Furthest(it->second, &except);
}

void VirtualAxes::Set(const std::string& axis, float value, const std::string& source) {
  // Clamping would let a NaN through, so a value that is not finite becomes 0 first and acts as a
  // release.
  if (!std::isfinite(value)) value = 0.0f;
  value = std::clamp(value, -1.0f, 1.0f);
  float& held = values[axis][source];
  // Only the step from 0 counts, so a source that repeats its value while held adds no press.
  if (held == 0.0f && value != 0.0f) {
    int& count = presses[axis][source];
    if (count < INT_MAX) ++count;
    if (Mode(axis) == AxisMode::Toggle) {
      // The latch is shared by the axis's sources: "a" pressing at 1 latches 1, then "b" pressing
      // at -1 gives 0, not -1.
      float& on = latched[axis];
      on = on != 0.0f ? 0.0f : value;
    }
  }
  // Stored last, since the press test above needs the previous value.
  held = value;
}

int VirtualAxes::Presses(const std::string& axis, const std::string& except) const {
  auto it = presses.find(axis);
  if (it == presses.end()) return 0;
  // A wider sum, because two counts near INT_MAX would overflow an int.
  long long sum = 0;
  for (const auto& [source, n] : it->second)
    if (source != except) sum += n;
  return static_cast<int>(std::min<long long>(sum, INT_MAX));
}

void VirtualAxes::SetMode(const std::string& axis, AxisMode mode) {
  if (Mode(axis) == mode) return;
  modes[axis] = mode;
  latched.erase(axis);
}

AxisMode VirtualAxes::Mode(const std::string& axis) const {
  auto it = modes.find(axis);
  return it == modes.end() ? AxisMode::Hold : it->second;
}

}  // namespace ml
