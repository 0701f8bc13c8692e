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
// It also dresses the sky behind everything: a gradient from the main camera's
// clearColor (zenith) to `horizon` (alpha 0: a paler zenith), the sun's disc
// `sunSize` degrees across where the light comes from (0: none), clouds covering
// `clouds` (0 to 1) of the sky in `cloudColor`, and a far silhouette `hillHeight`
// degrees tall in `hillColor` (alpha 0: none), rolling hills or, with
// `skyline`, the blocks of a city.
class DirectionalLight : public Component {
 public:
  glm::vec3 color{1.0f, 0.97f, 0.9f};
  float intensity = 1.0f;
  glm::vec3 ambient{0.38f, 0.4f, 0.45f};
  float fogStart = 150.0f;
  float fogEnd = 600.0f;
  glm::vec4 horizon{0.0f};
  float sunSize = 0.0f;
  float clouds = 0.0f;
  glm::vec4 cloudColor{1.0f};
  glm::vec4 hillColor{0.0f};
  float hillHeight = 3.0f;
  bool skyline = false;
  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<DirectionalLight>& b);
};

}  // namespace ml
