// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <functional>
#include <string>

namespace ml {

// Opens web addresses with the system's handler. Only http:// and https://
// addresses without control characters are passed on, and never through a shell;
// anything else is refused with a log line. Headless builds only log.
class LinkHandler {
 public:
  // Returns false when the address was refused.
  bool Open(const std::string& url);
  static bool IsAllowed(const std::string& url);
  // The backend's opener (the desktop spawns the desktop's opener directly, the web opens a tab).
  std::function<void(const std::string&)> opener;
  std::string lastOpened;
};

}  // namespace ml
