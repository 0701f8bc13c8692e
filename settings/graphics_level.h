// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/object/behaviour.h"

namespace ml {

class Button;
class Image;
class PaletteTint;

// One graphics-quality button of a row (low, medium, high). A click switches the
// platform quality level; every frame the button whose level is in force shows
// grey and the others their own image colour, whoever changed the level. The level
// is not stored. The current button also shows `currentMark` (a tick), so the
// choice never rests on colour alone; a PaletteTint on the button gives its own
// colour in the player's palette (the current one is grey in every palette).
// Hooks: OnCreate takes the button and its image colour; OnFrame greys the current one.
class GraphicsLevel : public Behaviour {
 public:
  // The quality a button selects; the value is the platform quality level index.
  // In data an integer 0..2 or "Low", "Medium", "High".
  enum class graphicsLevel : int32_t { Low = 0, Medium = 1, High = 2 };

  // The grey of the button for the level in force.
  static constexpr glm::vec4 CurrentLevelColor{0.458f, 0.458f, 0.458f, 1.0f};

  graphicsLevel _graphicsLevel = graphicsLevel::Low;
  Ref<SceneObject> currentMark;  // shown while this button's level is in force

  // Switches the platform quality level to this button's level at once.
  void OnClick();

  void OnCreate() override;
  void OnFrame() override;
  static void Reflect(TypeBuilder<GraphicsLevel>& b);

 private:
  Ref<Button> button;
  Ref<Image> image;
  Ref<PaletteTint> tint;
  glm::vec4 defButtonColor{1.0f};
};

}  // namespace ml
