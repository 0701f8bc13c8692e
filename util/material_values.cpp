// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "util/material_values.h"

namespace ml {

float MaterialValues::GetFloat(const std::string& name) const {
  auto it = values.find(name);
  return it == values.end() ? 0.0f : it->second;
}

}  // namespace ml
