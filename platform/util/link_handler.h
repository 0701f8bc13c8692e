// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <functional>
#include <string>

namespace ml {

// Opens web addresses with the system's handler. Only http:// and https://
// addresses without spaces or control characters are passed on, and never through
// a shell; anything else is refused with a log line. The backend sets `opener`
// (the desktop starts the desktop's URL opener, the web page opens a new tab);
// without one, as in headless builds, nothing opens and Open says so in the log.
class LinkHandler {
 public:
  // Hands the address to the opener. False, with a log line, when the address is
  // refused, there is no opener or the opener failed to start.
  bool Open(const std::string& url);
  static bool IsAllowed(const std::string& url);
  // Starts opening `url`; false when that failed (the opener logs why).
  std::function<bool(const std::string&)> opener;
  // The last address the opener accepted.
  std::string lastOpened;
};

}  // namespace ml
