// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/behaviour.h"

namespace ml {

class Engine;

// Paints the picture, the label or the shapes on its object in the colour of its
// `role` in the engine's palette set in use (the authored alpha stays, so a faint
// halo stays faint). In the base set, or for a role the set does not name, each
// keeps the colour its scene gave it. Hooks: OnCreate notes the authored colours,
// OnActivate paints; RepaintAll repaints every tagged object after a switch of set.
class PaletteTint : public Behaviour {
 public:
  std::string role;

  // The colour the object's picture has from its role now: the set's, else the authored one.
  glm::vec4 ImageColour() const;
  void Repaint();
  static void RepaintAll(Engine& engine);

  void OnCreate() override;
  void OnActivate() override;
  static void Reflect(TypeBuilder<PaletteTint>& b);

 private:
  glm::vec4 Painted(const glm::vec4& authored) const;
  bool noted = false;
  glm::vec4 imageColour{1.0f};
  glm::vec4 textColour{1.0f};
  std::vector<glm::vec4> meshColours;
};

}  // namespace ml
