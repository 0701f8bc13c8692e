// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace ml {

// Opens web addresses with the desktop's URL opener (`xdg-open`, from xdg-utils),
// started directly with the address as its one argument: no shell ever sees the
// address. The opener runs on by itself; Reap, once a frame, collects the ones that
// have finished and logs each that failed (not installed, no browser, a refused
// address), so a failure is a log line and never silent.
class DesktopLinkOpener {
 public:
  explicit DesktopLinkOpener(std::string program = "xdg-open") : program(std::move(program)) {}
  ~DesktopLinkOpener();
  DesktopLinkOpener(const DesktopLinkOpener&) = delete;
  DesktopLinkOpener& operator=(const DesktopLinkOpener&) = delete;

  // Starts the opener for `url` (searched on PATH); false, logged, when it cannot start.
  bool Open(const std::string& url);
  // Collects finished openers without waiting; logs a failed one.
  void Reap();
  // Openers started and not yet collected.
  size_t Running() const { return running.size(); }

 private:
  struct Child {
    pid_t pid;
    std::string url;
  };
  std::string program;
  std::vector<Child> running;
};

}  // namespace ml
