// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/object/component.h"

namespace ml {

template <class T>
class TypeBuilder;
class Model;

// Draws one built-in shape on its object: `primitive` is "box", "cylinder",
// "sphere", "plane" or "quad" (see BuildPrimitive), `size` world units across in
// the object's local axes (before its scale), shifted by `offset`, in `color`
// (alpha below 1 blends). With a `model` (a ".model.json" recipe) that model is
// drawn instead, `size` scaling it and `color` tinting its own colours. Data only:
// the renderer draws every active, enabled one; an unknown primitive is logged
// once by the renderer and drawn as nothing.
class MeshRenderer : public Component {
 public:
  std::string primitive = "box";
  const Model* model = nullptr;
  glm::vec4 color{1.0f};
  glm::vec3 size{1.0f};
  glm::vec3 offset{0.0f};
  // A glow along the shape's outline as seen from the camera (a bubble's rim): its
  // colour, and in alpha its strength (0: none). It shines by itself.
  glm::vec4 rim{0.0f};
  // Cycles a second the rim's glow swells and fades by a third (0: steady; held
  // steady while the player asks for calm motion).
  float pulse = 0.0f;

  void SetColor(const glm::vec4& value) { color = value; }
  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<MeshRenderer>& b);
};

}  // namespace ml
