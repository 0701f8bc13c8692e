// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <glm/glm.hpp>

#include "platform/object/component.h"
#include "platform/render/mesh_data.h"

namespace ml {

template <class T>
class TypeBuilder;

// Draws a railway along the Path on its own object: two rails `gauge` apart on
// sleepers every `sleeperSpacing`, on a ballast bed `ballastWidth` wide (0: none),
// all in world units. The mesh is rebuilt when the path or the look changes.
// Without a Path on the object it draws nothing.
class TrackRenderer : public Component {
 public:
  float gauge = 1.5f;
  float railWidth = 0.12f;
  float railHeight = 0.15f;
  float sleeperSpacing = 0.8f;
  float sleeperLength = 2.6f;
  float sleeperWidth = 0.3f;
  float sleeperHeight = 0.12f;
  float ballastWidth = 3.4f;
  glm::vec4 railColor{0.55f, 0.57f, 0.6f, 1.0f};
  glm::vec4 sleeperColor{0.36f, 0.25f, 0.2f, 1.0f};
  glm::vec4 ballastColor{0.45f, 0.43f, 0.4f, 1.0f};

  TrackStyle Style() const;
  static void Reflect(TypeBuilder<TrackRenderer>& b);
};

}  // namespace ml
