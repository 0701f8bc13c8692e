// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>

namespace ml {

// The game's one random source: seedable, and the same sequence on every platform.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1].
  float Value();
  uint64_t Next();

 private:
  uint64_t state[2] = {0, 0};
};

}  // namespace ml
