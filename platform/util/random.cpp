// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/util/random.h"

namespace ml {
namespace {

// Expands one 64-bit seed into two state words, which Next then steps; integers and floats draw
// from that same state, so an added or reordered draw changes the later results.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void Random::Seed(uint64_t seed) {
  state[0] = SplitMix(seed);
  state[1] = SplitMix(seed);
}

uint64_t Random::Next() {
  // xorshift128+
  uint64_t s1 = state[0];
  const uint64_t s0 = state[1];
  state[0] = s0;
  s1 ^= s1 << 23;
  state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return state[1] + s0;
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range draws nothing, so the sequence does not advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first, as INT_MIN to INT_MAX spans 4294967295, too much for an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

// 53 bits fit a double exactly; all ones gives 1.0.
float Random::Value() { return static_cast<float>(static_cast<double>(Next() >> 11) / static_cast<double>((1ull << 53) - 1)); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace ml
