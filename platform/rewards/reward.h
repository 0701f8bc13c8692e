// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <string>

namespace ml {

// One entry of a reward table: what is given ("Coins") and how much.
struct Reward {
  std::string unit;
  int32_t amount = 0;
};

}  // namespace ml
