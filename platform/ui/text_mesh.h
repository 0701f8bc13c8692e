// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/object/component.h"

namespace ml {

template <class T>
class TypeBuilder;
class Font;

// A label in the 3D world (names over stations, floating cash): `text` drawn at the
// object's pose, facing along its forward axis, `size` world units per line.
// Data only; the renderer draws it.
class TextMesh : public Component {
 public:
  std::string text;
  glm::vec4 color{1.0f};
  // A halo round the glyphs, to read against a bright sky or a busy scene; none while
  // its alpha is 0. It fades with the text's own alpha.
  glm::vec4 outline{0.0f};
  float size = 1.0f;
  int alignment = 1;  // 0 left, 1 centre, 2 right of the object's position
  const Font* font = nullptr;
  void SetText(const std::string& value) { text = value; }
  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<TextMesh>& b);
};

}  // namespace ml
