// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <functional>

namespace ml {

// What the window or page can do for the game's own screen controls. The backend
// fills it in: the desktop window switches full screen as F11 does and can quit; the
// web page asks the browser for full screen (where it allows it) and cannot quit, as
// a page does not close itself. Headless builds can quit and have no full screen.
struct ScreenMode {
  // Switches full screen on or off; returns whether the request was made. Unset:
  // this build has no full screen.
  std::function<bool()> toggleFullscreen;
  bool canQuit = true;

  bool CanFullscreen() const { return static_cast<bool>(toggleFullscreen); }
};

}  // namespace ml
