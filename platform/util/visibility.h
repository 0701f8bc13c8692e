// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <functional>

namespace ml {

// Whether the game can be seen: the window loop (or the web page) reports focus
// loss, minimising and hiding through NotifyVisibility; whoever must react (the
// social layer, the pause logic) sets the hook. One hook for the process, since
// there is one window.
inline std::function<void(bool visible)>& VisibilityHook() {
  static std::function<void(bool visible)> hook;
  return hook;
}

// Calls the hook, when one is set.
inline void NotifyVisibility(bool visible) {
  if (auto& hook = VisibilityHook()) hook(visible);
}

}  // namespace ml
