// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include <glm/glm.hpp>

#include "platform/render/mesh_data.h"

namespace ml {

// Scenery that stands still, merged into one mesh per square cell of the ground,
// so that a level's hundreds of houses, trees and poles cost a few draws. Nothing
// is marked static by hand: a shape joins its cell once it has been offered
// unchanged (same mesh, placement and colour) for `JoinAfter` frames in a row, and
// leaves it as soon as it changes or is not offered (hidden, gone). One that left
// because it changed never joins again, so a lamp that blinks or a barrier that
// turns costs one rebuild of its cell, not one every time. Pure data: the renderer
// uploads a cell's mesh when its version changes.
class StaticBatch {
 public:
  static constexpr int JoinAfter = 30;

  struct Cell {
    MeshData mesh;  // world space, the shapes' colours multiplied into the vertices
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    uint64_t version = 0;  // grows with every rebuild
  };
  using CellKey = std::pair<long long, long long>;

  explicit StaticBatch(float cellSize = 256.0f) : cellSize(cellSize) {}

  // Offers one opaque shape for this frame: `key` names it from frame to frame,
  // `mesh` must outlive its membership, `centre` places it in a cell. True when
  // its cell draws it (the caller leaves it out). A tint that is not opaque is
  // never batched.
  bool Offer(const void* key, const MeshData& mesh, const glm::mat4& model, const glm::vec4& color,
             const glm::vec3& centre);
  // Ends the frame: shapes not offered since the last call leave their cells, and
  // every cell that changed is rebuilt (an emptied cell is removed).
  void EndFrame();

  const std::map<CellKey, Cell>& Cells() const { return cells; }
  size_t Members() const;
  void Clear();

 private:
  struct Entry {
    const MeshData* mesh = nullptr;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    int still = 0;
    bool inCell = false;
    bool restless = false;
    bool offered = false;
    CellKey cell{0, 0};
    uint64_t order = 0;  // when it joined: a cell keeps its shapes in joining order
  };

  void Leave(Entry& e);
  void Rebuild(const CellKey& key);

  float cellSize;
  std::unordered_map<const void*, Entry> entries;
  std::map<CellKey, std::map<uint64_t, const void*>> members;
  std::map<CellKey, Cell> cells;
  std::set<CellKey> dirty;
  uint64_t versions = 0;
  uint64_t joins = 0;
};

}  // namespace ml
