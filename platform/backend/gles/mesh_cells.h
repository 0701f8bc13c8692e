// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/mesh_data.h"

namespace ml {

// A part of a mesh with the sphere that holds it.
struct MeshCell {
  MeshData mesh;
  glm::vec3 centre{0.0f};
  float radius = 0.0f;
};

// Cuts a mesh (a whole level's track, a road) into square cells `cellSize` wide
// in x and z, each triangle going to the cell of its centre, so that the renderer
// can skip the cells out of view. Cells come in a fixed order (by cell, x then
// z); a cellSize of 0 or less gives one cell. An empty mesh gives none.
std::vector<MeshCell> SplitIntoCells(const MeshData& mesh, float cellSize);

}  // namespace ml
