// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// What the renderer leaves out: spheres outside the camera's view, and a long
// track cut into cells that can be left out one by one.
#include <gtest/gtest.h>

#ifdef MAINLINE_HAS_DESKTOP

#include <algorithm>
#include <array>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/gles/frustum.h"
#include "platform/backend/gles/mesh_cells.h"

namespace ml {
namespace {

TEST(FrustumTest, KeepsWhatMayShowAndDropsWhatCannot) {
  // 60 degrees high, 16:9, from 0.3 to 100 units, at the origin looking along +z.
  const glm::mat4 viewProj = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f) *
                             glm::lookAt(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  const Frustum frustum(viewProj);
  struct Case {
    glm::vec3 centre;
    float radius;
    bool seen;
    const char* what;
  };
  // At 10 units ahead the view is 5.77 high and 10.26 wide each side of the axis.
  const Case cases[] = {
      {{0, 0, 10}, 1, true, "ahead"},
      {{0, 0, -10}, 1, false, "behind"},
      {{0, 0, -0.5f}, 1, true, "round the camera"},
      {{0, 0, 150}, 1, false, "past the far plane"},
      {{0, 0, 100.5f}, 1, true, "across the far plane"},
      {{30, 0, 10}, 1, false, "off to one side"},
      {{-30, 0, 10}, 1, false, "off to the other side"},
      {{11, 0, 10}, 1, true, "its edge inside the view"},
      {{0, 9, 10}, 1, false, "above"},
      {{0, -6.2f, 10}, 1, true, "just below the bottom edge, its top inside"},
      {{0, 0, 500}, 1000, true, "a level's ground, larger than the view"},
  };
  for (const Case& c : cases) EXPECT_EQ(frustum.Sees(c.centre, c.radius), c.seen) << c.what;
}

// A strip of quads along x from 0 to `length`, one unit each.
MeshData Strip(int length) {
  MeshData m;
  for (int i = 0; i < length; ++i) {
    const float x = static_cast<float>(i);
    m.AddQuad({x, 0, 0}, {x, 0, 1}, {x + 1, 0, 1}, {x + 1, 0, 0}, {0, 1, 0}, glm::vec4(x / length, 0, 0, 1));
  }
  return m;
}

// Every triangle as its three corners, sorted, to compare meshes by what they draw.
using Triangle = std::array<float, 9>;
std::vector<Triangle> Triangles(const MeshData& m) {
  std::vector<Triangle> out;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Triangle t;
    for (int k = 0; k < 3; ++k) {
      const glm::vec3& p = m.vertices[m.indices[i + static_cast<size_t>(k)]].position;
      t[static_cast<size_t>(k) * 3] = p.x;
      t[static_cast<size_t>(k) * 3 + 1] = p.y;
      t[static_cast<size_t>(k) * 3 + 2] = p.z;
    }
    out.push_back(t);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(MeshCellsTest, CellsHoldEveryTriangleOnceInsideTheirSpheres) {
  const MeshData strip = Strip(300);
  const std::vector<MeshCell> cells = SplitIntoCells(strip, 64.0f);
  ASSERT_EQ(cells.size(), 5u);  // 0-64, 64-128, 128-192, 192-256, 256-300
  MeshData joined;
  for (size_t c = 0; c < cells.size(); ++c) {
    const MeshCell& cell = cells[c];
    ASSERT_FALSE(cell.mesh.indices.empty());
    EXPECT_LE(cell.mesh.vertices.size(), cell.mesh.indices.size());
    for (const MeshVertex& v : cell.mesh.vertices) {
      EXPECT_LE(glm::length(v.position - cell.centre), cell.radius + 1e-3f) << "cell " << c;
      // Cells come in order along x and reach at most one quad past their edge.
      EXPECT_GE(v.position.x, 64.0f * static_cast<float>(c) - 1.0f) << "cell " << c;
      EXPECT_LE(v.position.x, 64.0f * static_cast<float>(c + 1) + 1.0f) << "cell " << c;
    }
    const uint32_t base = static_cast<uint32_t>(joined.vertices.size());
    joined.vertices.insert(joined.vertices.end(), cell.mesh.vertices.begin(), cell.mesh.vertices.end());
    for (uint32_t i : cell.mesh.indices) joined.indices.push_back(base + i);
  }
  EXPECT_EQ(Triangles(joined), Triangles(strip));
}

TEST(MeshCellsTest, NoCellSizeEmptyMeshesAndBadIndices) {
  const MeshData strip = Strip(10);
  const std::vector<MeshCell> one = SplitIntoCells(strip, 0.0f);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(Triangles(one[0].mesh), Triangles(strip));

  EXPECT_TRUE(SplitIntoCells(MeshData(), 64.0f).empty());

  MeshData broken = Strip(2);
  broken.indices.insert(broken.indices.end(), {0, 1, 99});  // a corner that is not there: left out
  const std::vector<MeshCell> cells = SplitIntoCells(broken, 64.0f);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].mesh.indices.size(), 12u);
}

}  // namespace
}  // namespace ml

#endif
