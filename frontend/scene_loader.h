// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "platform/object/behaviour.h"

namespace ml {

// A button's way to another scene: OnScnLoad loads `scnName` at once (at the end
// of the frame), replacing the current scene. A name outside the build list is
// logged and the scene stays.
class SceneLoader : public Behaviour {
 public:
  std::string scnName;

  void OnScnLoad();
  static void Reflect(TypeBuilder<SceneLoader>& b);
};

}  // namespace ml
