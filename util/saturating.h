// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <limits>

namespace ml {

// Cash and count arithmetic stops at the 32-bit limits instead of wrapping.
inline int32_t SaturatingAdd(int32_t a, int64_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

inline int32_t SaturatingMul(int32_t a, int32_t b) {
  return SaturatingAdd(0, static_cast<int64_t>(a) * static_cast<int64_t>(b));
}

}  // namespace ml
