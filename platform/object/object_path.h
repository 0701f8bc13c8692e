// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>
#include <vector>

namespace ml {

// The names of an object path ("/Canvas/HUD/Boost" -> Canvas, HUD, Boost); empty
// parts (doubled or trailing slashes) are dropped.
inline std::vector<std::string> SplitObjectPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace ml
