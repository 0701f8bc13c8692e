// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// Scenery that stands still is merged into cells; what moves, hides or is faded is
// drawn on its own, and a cell always holds exactly the shapes that still belong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh_data.h"
#include "platform/render/static_batch.h"

namespace ml {
namespace {

// One upward quad at the origin, one unit across, with a lamp corner (alpha 3: shines, opaque).
MeshData Tile() {
  MeshData m;
  m.AddQuad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0}, {0.5f, 0.5f, 0.5f, 1});
  m.vertices[0].color.w = 3.0f;
  return m;
}

// Shapes are named by their id, as the renderer names them by their component.
const void* Key(int id) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(id + 1)); }

// Offers each shape once a frame for `frames` frames; the answers of the last.
struct Shape {
  int id;
  glm::mat4 model;
  glm::vec4 color{1.0f};
};
std::vector<bool> Frames(StaticBatch& batch, const MeshData& mesh, std::vector<Shape>& shapes, int frames) {
  std::vector<bool> drawnByCell;
  for (int f = 0; f < frames; ++f) {
    drawnByCell.clear();
    for (Shape& s : shapes)
      drawnByCell.push_back(batch.Offer(Key(s.id), mesh, s.model, s.color, glm::vec3(s.model[3])));
    batch.EndFrame();
  }
  return drawnByCell;
}

TEST(StaticBatchTest, StillShapesJoinTheirCellPlacedAndTinted) {
  const MeshData tile = Tile();
  StaticBatch batch(256.0f);
  // Turned a quarter about x (its normal +y now points along +z), moved, doubled.
  const glm::mat4 turned = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), {10, 0, 20}), glm::radians(90.0f),
                                                  glm::vec3(1, 0, 0)),
                                      glm::vec3(2.0f));
  std::vector<Shape> shapes = {{0, turned, {1.0f, 0.5f, 0.0f, 1.0f}}, {1, glm::translate(glm::mat4(1.0f), {300, 0, 5})}};

  std::vector<bool> drawn = Frames(batch, tile, shapes, StaticBatch::JoinAfter - 1);
  EXPECT_EQ(drawn, (std::vector<bool>{false, false})) << "not yet still long enough";
  EXPECT_TRUE(batch.Cells().empty());
  drawn = Frames(batch, tile, shapes, 1);
  EXPECT_EQ(drawn, (std::vector<bool>{true, true}));
  ASSERT_EQ(batch.Cells().size(), 2u) << "x 10 and x 300 lie in different cells";

  const StaticBatch::Cell& cell = batch.Cells().at({0, 0});
  ASSERT_EQ(cell.mesh.vertices.size(), 4u);
  ASSERT_EQ(cell.mesh.indices.size(), 6u);
  for (size_t i = 0; i < 4; ++i) {
    const MeshVertex& v = cell.mesh.vertices[i];
    const glm::vec3 expected = glm::vec3(turned * glm::vec4(tile.vertices[i].position, 1.0f));
    EXPECT_NEAR(glm::length(v.position - expected), 0.0f, 1e-4f) << i;
    EXPECT_NEAR(glm::length(v.normal - glm::vec3(0, 0, 1)), 0.0f, 1e-4f) << "unit length, turned with the shape";
    EXPECT_NEAR(v.color.x, 0.5f, 1e-6f);
    EXPECT_NEAR(v.color.y, 0.25f, 1e-6f);
    EXPECT_NEAR(v.color.z, 0.0f, 1e-6f);
    EXPECT_EQ(v.color.w, i == 0 ? 3.0f : 1.0f) << "a lamp corner still shines";
  }
  EXPECT_NEAR(cell.centre.x, 10.0f, 1e-4f);
  EXPECT_NEAR(cell.centre.z, 20.0f, 1e-4f);
  EXPECT_NEAR(cell.radius, std::sqrt(8.0f) * 0.5f, 1e-3f);  // a 2 x 2 square
}

TEST(StaticBatchTest, ShapesThatMoveHideOrFadeLeaveTheirCell) {
  const MeshData tile = Tile();
  StaticBatch batch(256.0f);
  const glm::mat4 at = glm::translate(glm::mat4(1.0f), {5, 0, 5});
  std::vector<Shape> shapes = {{0, at}, {1, glm::translate(at, {2, 0, 0})}, {2, glm::translate(at, {4, 0, 0})}};
  Frames(batch, tile, shapes, StaticBatch::JoinAfter);
  ASSERT_EQ(batch.Members(), 3u);
  const uint64_t built = batch.Cells().at({0, 0}).version;

  // The first moves: drawn on its own from that frame, and the cell rebuilt without it.
  shapes[0].model = glm::translate(at, {0, 1, 0});
  std::vector<bool> drawn = Frames(batch, tile, shapes, 1);
  EXPECT_EQ(drawn, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(batch.Members(), 2u);
  EXPECT_GT(batch.Cells().at({0, 0}).version, built);
  EXPECT_EQ(batch.Cells().at({0, 0}).mesh.vertices.size(), 8u);
  // Standing still again does not bring it back: a shape that moved once may move again.
  drawn = Frames(batch, tile, shapes, StaticBatch::JoinAfter * 3);
  EXPECT_FALSE(drawn[0]);

  // The second is hidden (not offered): it leaves at the end of that frame.
  std::vector<Shape> rest = {shapes[0], shapes[2]};
  Frames(batch, tile, rest, 1);
  EXPECT_EQ(batch.Members(), 1u);
  EXPECT_EQ(batch.Cells().at({0, 0}).mesh.vertices.size(), 4u);
  // Shown again where it was, it is a new shape: it joins after standing still.
  rest.push_back(shapes[1]);
  EXPECT_EQ(Frames(batch, tile, rest, StaticBatch::JoinAfter), (std::vector<bool>{false, true, true}));

  // A faded tint is never merged; the last one fading leaves an empty cell, which goes.
  std::vector<Shape> faded = {{3, at, {1, 1, 1, 0.5f}}};
  EXPECT_EQ(Frames(batch, tile, faded, StaticBatch::JoinAfter * 2), (std::vector<bool>{false}));
  EXPECT_TRUE(batch.Cells().empty());
  EXPECT_EQ(batch.Members(), 0u);
}

TEST(StaticBatchTest, ColourChangesAndBadPlacesStayOut) {
  const MeshData tile = Tile();
  StaticBatch batch(256.0f);
  std::vector<Shape> shapes = {{0, glm::mat4(1.0f)}, {1, glm::translate(glm::mat4(1.0f), {NAN, 0, 0})}};
  Frames(batch, tile, shapes, StaticBatch::JoinAfter);
  EXPECT_EQ(batch.Members(), 1u) << "a shape at no real place stays out";
  // A blinking lamp: a new colour is a change like a move.
  shapes[0].color = {1, 0, 0, 1};
  EXPECT_EQ(Frames(batch, tile, shapes, 1), (std::vector<bool>{false, false}));
  EXPECT_TRUE(batch.Cells().empty());
  // Negative positions fall in the cells below zero.
  std::vector<Shape> west = {{2, glm::translate(glm::mat4(1.0f), {-1, 0, -300})}};
  Frames(batch, tile, west, StaticBatch::JoinAfter);
  ASSERT_EQ(batch.Cells().size(), 1u);
  EXPECT_EQ(batch.Cells().begin()->first, (StaticBatch::CellKey{-1, -2}));
}

TEST(MeshData, SplitSeeThroughKeepsEveryTriangleOnItsSide) {
  MeshData m;
  m.AddQuad({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, -1}, {1, 0, 0, 1});     // opaque
  m.AddQuad({0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}, {0, 0, -1}, {0, 0, 0, 1});     // a shadow: a corner of both halves fades
  m.vertices[4].color.w = 0.0f;
  m.AddQuad({0, 0, 2}, {0, 1, 2}, {1, 1, 2}, {1, 0, 2}, {0, 0, -1}, {1, 1, 0, 3});     // a lamp: opaque
  m.AddQuad({0, 0, 3}, {0, 1, 3}, {1, 1, 3}, {1, 0, 3}, {0, 0, -1}, {1, 1, 0, 2.4f});  // a headlight's glow: see-through
  m.indices.insert(m.indices.end(), {0, 1, 77});                                      // a corner that is not there
  MeshData opaque, clear;
  SplitSeeThrough(m, opaque, clear);
  ASSERT_EQ(opaque.indices.size(), 12u);
  ASSERT_EQ(clear.indices.size(), 12u);
  EXPECT_EQ(opaque.vertices.size(), 8u);
  EXPECT_EQ(clear.vertices.size(), 8u);
  for (uint32_t i : opaque.indices) EXPECT_TRUE(opaque.vertices[i].position.z == 0.0f || opaque.vertices[i].position.z == 2.0f);
  for (uint32_t i : clear.indices) EXPECT_TRUE(clear.vertices[i].position.z == 1.0f || clear.vertices[i].position.z == 3.0f);
  // Winding kept: the first opaque triangle is the mesh's first.
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(opaque.vertices[opaque.indices[k]].position, m.vertices[m.indices[k]].position);
}

}  // namespace
}  // namespace ml
