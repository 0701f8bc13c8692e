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

  void SetColor(const glm::vec4& value) { color = value; }
  static void Reflect(TypeBuilder<MeshRenderer>& b);
};

}  // namespace ml
