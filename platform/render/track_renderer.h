// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <glm/glm.hpp>

#include "platform/object/component.h"
#include "platform/render/line_side_mesh.h"
#include "platform/render/mesh_data.h"

namespace ml {

template <class T>
class TypeBuilder;

// Draws a railway along the Path on its own object: two rails `gauge` apart on
// sleepers every `sleeperSpacing`, on a ballast bed `ballastWidth` wide (0: none),
// all in world units. The mesh is rebuilt when the path or the look changes.
// Without a Path on the object it draws nothing. What stands along the line
// (LineSideStyle: poles and wires, hedges, walls, cuttings, rocks) is part of the
// same mesh, so it costs no draws of its own.
// The styles' fields are the component's data fields, so their defaults live in
// one place (TrackStyle, LineSideStyle).
class TrackRenderer : public Component, public TrackStyle, public LineSideStyle {
 public:
  const TrackStyle& Style() const { return *this; }
  const LineSideStyle& SideStyle() const { return *this; }
  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<TrackRenderer>& b);
};

}  // namespace ml
