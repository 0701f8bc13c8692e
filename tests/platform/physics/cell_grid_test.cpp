// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// The grid keeps neighbouring cells on neighbouring slots of one open-addressed table
// and keeps the table's size through a clear; this drives it through random inserts,
// moves and erases over thousands of cells (on both sides of zero, and far away),
// and compares every cell with a plain map of cell to ids.
#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/cell_grid.h"

namespace ml {
namespace {

using Cell = std::pair<int32_t, int32_t>;

struct Model {
  std::map<Cell, std::vector<uint32_t>> cells;
  void Insert(uint32_t id, const CellGrid::Range& r) {
    for (int32_t x = r.x0; x <= r.x1; ++x)
      for (int32_t z = r.z0; z <= r.z1; ++z) cells[{x, z}].push_back(id);
  }
  void Erase(uint32_t id, const CellGrid::Range& r) {
    for (int32_t x = r.x0; x <= r.x1; ++x)
      for (int32_t z = r.z0; z <= r.z1; ++z) {
        auto& ids = cells[{x, z}];
        ids.erase(std::find(ids.begin(), ids.end(), id));
      }
  }
};

std::vector<uint32_t> Sorted(std::vector<uint32_t> ids) {
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Every cell the model knows, and a band of cells around each, reads the same ids.
void ExpectSame(const CellGrid& grid, const Model& model) {
  for (const auto& [cell, ids] : model.cells) {
    std::vector<uint32_t> seen;
    grid.ForEach({cell.first, cell.first, cell.second, cell.second}, [&](uint32_t id) { seen.push_back(id); });
    ASSERT_EQ(Sorted(seen), Sorted(ids)) << "cell " << cell.first << ", " << cell.second;
  }
  for (int32_t x = -70; x <= 70; x += 7)
    for (int32_t z = -70; z <= 70; z += 5) {
      std::vector<uint32_t> seen;
      grid.ForEach({x, x, z, z}, [&](uint32_t id) { seen.push_back(id); });
      const auto at = model.cells.find({x, z});
      ASSERT_EQ(Sorted(seen), at == model.cells.end() ? std::vector<uint32_t>{} : Sorted(at->second))
          << "cell " << x << ", " << z;
    }
}

TEST(CellGridTest, EveryCellHoldsWhatAPlainMapHoldsThroughGrowthMovesAndClears) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> near(-60, 60), span(0, 2), far(-1000000, 1000000);
  CellGrid grid;
  Model model;
  std::vector<CellGrid::Range> placed;
  const auto someRange = [&] {
    // Mostly near the origin (many ids a cell, past the ids kept in place), some far.
    const bool isFar = random() % 8 == 0;
    const int32_t x = isFar ? far(random) : near(random), z = isFar ? far(random) : near(random);
    return CellGrid::Range{x, x + span(random), z, z + span(random)};
  };
  for (int round = 0; round < 3; ++round) {
    for (uint32_t id = 0; id < 3000; ++id) {
      placed.push_back(someRange());
      grid.Insert(id, placed.back());
      model.Insert(id, placed.back());
    }
    for (int step = 0; step < 4000; ++step) {
      const uint32_t id = static_cast<uint32_t>(random() % placed.size());
      if (placed[id].Count() == 0) continue;
      if (step % 5 == 0) {
        grid.Erase(id, placed[id]);
        model.Erase(id, placed[id]);
        placed[id] = {};
        continue;
      }
      // A short step to a neighbouring range, as a mover makes.
      CellGrid::Range to = placed[id];
      const int32_t dx = static_cast<int32_t>(random() % 3) - 1, dz = static_cast<int32_t>(random() % 3) - 1;
      to.x0 += dx, to.x1 += dx, to.z0 += dz, to.z1 += dz;
      grid.Move(id, placed[id], to);
      model.Erase(id, placed[id]);
      model.Insert(id, to);
      placed[id] = to;
    }
    ExpectSame(grid, model);
    grid.Clear();
    model.cells.clear();
    placed.clear();
    ExpectSame(grid, model);
  }
}

}  // namespace
}  // namespace ml
