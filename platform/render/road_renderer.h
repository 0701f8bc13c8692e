// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <glm/glm.hpp>

#include "platform/object/component.h"
#include "platform/render/mesh_data.h"

namespace ml {

template <class T>
class TypeBuilder;

// Draws a road along the Path on its own object: a flat strip `width` wide, raised
// `lift` above the path, with a centre line `lineWidth` wide (0: none). Without a
// Path on the object it draws nothing. Its paint (dashes, edge lines, stop lines
// at a railway) is RoadMarks.
class RoadRenderer : public Component, public RoadMarks {
 public:
  const RoadMarks& Marks() const { return *this; }
  float width = 6.0f;
  glm::vec4 color{0.26f, 0.26f, 0.28f, 1.0f};
  float lineWidth = 0.15f;
  glm::vec4 lineColor{0.95f, 0.95f, 0.9f, 1.0f};
  float lift = 0.02f;
  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<RoadRenderer>& b);
};

}  // namespace ml
