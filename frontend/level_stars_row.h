// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <glm/glm.hpp>

#include "platform/object/behaviour.h"

namespace ml {

// Three star images under a level button (its object's children, in order: finished,
// no crash, every coin), lit for the level's best stars as stored. Read each time
// the button is shown.
class LevelStarsRow : public Behaviour {
 public:
  int32_t level = 0;
  glm::vec4 litColor{1.0f, 0.83f, 0.23f, 1.0f};
  glm::vec4 unlitColor{0.05f, 0.07f, 0.15f, 0.45f};

  void OnActivate() override;
  static void Reflect(TypeBuilder<LevelStarsRow>& b);
};

}  // namespace ml
