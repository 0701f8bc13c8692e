// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <glm/glm.hpp>

#include "platform/object/component.h"

namespace ml {

template <class T>
class TypeBuilder;

// The sun: light travels along its object's forward axis in `color` x
// `intensity`, with `ambient` everywhere. Distance fog runs from `fogStart` to
// `fogEnd` world units from the camera towards the sky's horizon colour (fogEnd
// at or below fogStart: no fog). The first active one lights the scene; without
// one the renderer uses a sun from the upper left behind the camera.
class DirectionalLight : public Component {
 public:
  glm::vec3 color{1.0f, 0.97f, 0.9f};
  float intensity = 1.0f;
  glm::vec3 ambient{0.38f, 0.4f, 0.45f};
  float fogStart = 150.0f;
  float fogEnd = 600.0f;
  static void Reflect(TypeBuilder<DirectionalLight>& b);
};

}  // namespace ml
