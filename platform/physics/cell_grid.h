// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/physics/geometry.h"

namespace ml {

// A uniform grid over the ground plane (x and z) of ids by the cells their bounds
// cover, kept between frames: a collider is put in when it joins and moved only when
// its bounds leave the cells they covered. Cells are 8 units: a level's colliders
// (a car, a gate, a coin) cover one to four. Bounds that would cover more than
// `MaxCells` cells are not put in; the caller keeps those on a short list of their own.
//
// The cells are an open-addressed table holding their first few ids in place, so a
// look-up is one probe into one array in the common case; a cell, once made, stays
// (a mover going back and forth reuses it).
class CellGrid {
 public:
  static constexpr float Cell = 8.0f;
  static constexpr int64_t MaxCells = 64;
  struct Range {
    int32_t x0 = 0, x1 = -1, z0 = 0, z1 = -1;  // inclusive; empty by default
    bool operator==(const Range&) const = default;
    int64_t Count() const {
      return x1 < x0 || z1 < z0 ? 0 : (int64_t{x1} - x0 + 1) * (int64_t{z1} - z0 + 1);
    }
    bool Holds(int32_t x, int32_t z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
  };
  // The cells valid bounds cover (far coordinates are clamped, so any finite bounds work).
  static Range RangeOf(const Aabb& bounds) {
    return {CellOf(bounds.min.x), CellOf(bounds.max.x), CellOf(bounds.min.z), CellOf(bounds.max.z)};
  }

  void Insert(uint32_t id, const Range& range);
  void Erase(uint32_t id, const Range& range);
  // Takes the id out of the cells it left and into those it reached.
  void Move(uint32_t id, const Range& from, const Range& to);
  void Clear();
  // Calls f(id) for each id in each cell of the range; an id in several of them comes
  // once for each.
  template <class F>
  void ForEach(const Range& range, F&& f) const {
    if (used == 0) return;
    for (int32_t x = range.x0; x <= range.x1; ++x)
      for (int32_t z = range.z0; z <= range.z1; ++z) {
        const uint64_t key = Key(x, z);
        if (!MayHold(key)) continue;
        const Slot* s = Find(key);
        if (!s) continue;
        const uint32_t inPlace = s->count < InPlace ? s->count : InPlace;
        for (uint32_t i = 0; i < inPlace; ++i) f(s->ids[i]);
        if (s->count > InPlace)
          for (uint32_t id : overflow[s->more]) f(id);
      }
  }

 private:
  static constexpr uint32_t InPlace = 4;
  static constexpr uint64_t Free = ~uint64_t{0};  // no cell's key: cells are clamped well inside 2^31
  struct Slot {
    uint64_t key = Free;
    uint32_t count = 0;
    uint32_t more = 0;  // the overflow list past the first InPlace ids
    uint32_t ids[InPlace] = {};
  };
  static int32_t CellOf(float v) {
    // Far beyond any level: every such coordinate shares the outermost cells.
    constexpr float Limit = 1.0e9f;
    // The floor without a branch: the clamped quotient fits an int and a whole float,
    // so truncating and stepping down below zero gives it exactly.
    const float q = std::min(std::max(v, -Limit), Limit) / Cell;
    const auto t = static_cast<int32_t>(q);
    return t - static_cast<int32_t>(q < static_cast<float>(t));
  }
  static uint64_t Key(int32_t x, int32_t z) {
    constexpr uint32_t Bias = 0x80000000u;
    return (static_cast<uint64_t>(static_cast<uint32_t>(x) ^ Bias) << 32) | (static_cast<uint32_t>(z) ^ Bias);
  }
  // Cells lie in blocks of 4 x 4 on consecutive slots: a block is hashed and a cell
  // takes its place within it, so a track's run of neighbouring cells reads a few cache
  // lines of a big table instead of one line per cell.
  static constexpr int BlockBits = 4;
  size_t Home(uint64_t key) const {
    const uint64_t block = key & ~((uint64_t{3} << 32) | 3u);
    const auto within = static_cast<size_t>(((key >> 30) & 12u) | (key & 3u));
    return static_cast<size_t>((block * 0x9E3779B97F4A7C15ull) >> (shift + BlockBits) << BlockBits) | within;
  }
  // A bit for each cell ever made, by another hash of its key, in a table small enough
  // to stay in the nearest cache: most cells a mover looks at were never made (no
  // trigger there), and the bit says so without a probe into the big table.
  static constexpr int MadeBits = 16;
  static size_t MadeBit(uint64_t key) { return static_cast<size_t>((key * 0xC2B2AE3D27D4EB4Full) >> (64 - MadeBits)); }
  bool MayHold(uint64_t key) const {
    const size_t bit = MadeBit(key);
    return (made[bit >> 6] >> (bit & 63)) & 1u;
  }
  const Slot* Find(uint64_t key) const {
    if (slots.empty()) return nullptr;
    const size_t mask = slots.size() - 1;
    for (size_t i = Home(key);; i = (i + 1) & mask) {
      const Slot& s = slots[i];
      if (s.key == key) return &s;
      if (s.key == Free) return nullptr;
    }
  }
  Slot& Make(uint64_t key);
  void InsertAt(uint32_t id, int32_t x, int32_t z);
  void EraseAt(uint32_t id, int32_t x, int32_t z);
  void Grow();

  std::vector<Slot> slots;
  std::vector<std::vector<uint32_t>> overflow;
  std::vector<uint64_t> made = std::vector<uint64_t>(size_t{1} << (MadeBits - 6), 0);
  size_t used = 0;
  int shift = 64;
};

}  // namespace ml
