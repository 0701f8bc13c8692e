// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/backend/gles/mesh_cells.h"

#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

namespace ml {

// Sorts triangles into grid cells and gives each cell a mesh of its own with a bounding sphere.
// One pass finds each triangle's cell through cellOf and copies its vertices, using that cell's
// remap table to turn mesh indices into cell indices. The cells are then moved out in key order
// and measured. A vertex shared by triangles in different cells is copied into each of them.
std::vector<MeshCell> SplitIntoCells(const MeshData& mesh, float cellSize) {
  std::map<std::pair<long long, long long>, size_t> cellOf;
  std::vector<MeshCell> cells;
  std::vector<std::unordered_map<uint32_t, uint32_t>> remap;
  const size_t triangles = mesh.indices.size() / 3;
  for (size_t t = 0; t < triangles; ++t) {
    const uint32_t* tri = &mesh.indices[t * 3];
    if (tri[0] >= mesh.vertices.size() || tri[1] >= mesh.vertices.size() || tri[2] >= mesh.vertices.size()) continue;
    std::pair<long long, long long> key{0, 0};
    if (cellSize > 0.0f) {
      // With cells 64 wide, a centre at x = -10, z = 70 gives key (-1, 1). Rounding down keeps -10
      // apart from +10, which a plain cast would put together in cell 0. A centre that is not
      // finite stays in cell (0, 0), since casting it would be undefined.
      const glm::vec3 c = (mesh.vertices[tri[0]].position + mesh.vertices[tri[1]].position +
                           mesh.vertices[tri[2]].position) / 3.0f;
      if (std::isfinite(c.x) && std::isfinite(c.z))
        key = {static_cast<long long>(std::floor(c.x / cellSize)), static_cast<long long>(std::floor(c.z / cellSize))};
    }
    auto [it, added] = cellOf.emplace(key, cells.size());
    if (added) {
      cells.emplace_back();
      remap.emplace_back();
    }
    MeshCell& cell = cells[it->second];
    auto& indexOf = remap[it->second];
    for (int k = 0; k < 3; ++k) {
      // The next free index is taken only if this cell has not met the vertex yet; otherwise the
      // stored one is reused.
      auto [v, fresh] = indexOf.emplace(tri[k], static_cast<uint32_t>(cell.mesh.vertices.size()));
      if (fresh) cell.mesh.vertices.push_back(mesh.vertices[tri[k]]);
      cell.mesh.indices.push_back(v->second);
    }
  }
  // Cells in key order, whatever order the triangles came in.
  std::vector<MeshCell> ordered;
  ordered.reserve(cells.size());
  for (const auto& [key, index] : cellOf) ordered.push_back(std::move(cells[index]));
  for (MeshCell& cell : ordered) {
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const MeshVertex& v : cell.mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    cell.centre = (lo + hi) * 0.5f;
    // Half the diagonal of the bounding box, so every vertex is inside: a 6 by 8 box with no depth
    // gives 5.
    cell.radius = glm::length(hi - lo) * 0.5f;
  }
  return ordered;
}

}  // namespace ml
