// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "platform/object/behaviour.h"

namespace ml {

// Lights the train's headlamps in a level that is played at dusk: whenever the
// level has a train it has not lit yet (the first spawn, or a new one), that
// train's child named `lights` is switched on. A train without one is left as it is.
// Hook: OnFrame.
class HeadlightSwitch : public Behaviour {
 public:
  std::string lights = "Headlights";

  void OnFrame() override;
  static void Reflect(TypeBuilder<HeadlightSwitch>& b);

 private:
  Ref<SceneObject> lit;
};

}  // namespace ml
