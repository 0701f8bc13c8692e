// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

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
  };
  // The cells valid bounds cover (far coordinates are clamped, so any finite bounds work).
  static Range RangeOf(const Aabb& bounds);

  void Insert(uint32_t id, const Range& range);
  void Erase(uint32_t id, const Range& range);
  void Clear();
  // Calls f(id) for each id in each cell of the range; an id in several of them comes
  // once for each.
  template <class F>
  void ForEach(const Range& range, F&& f) const {
    if (used == 0) return;
    for (int32_t x = range.x0; x <= range.x1; ++x)
      for (int32_t z = range.z0; z <= range.z1; ++z) {
        const Slot* s = Find(Key(x, z));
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
  static uint64_t Key(int32_t x, int32_t z) {
    constexpr uint32_t Bias = 0x80000000u;
    return (static_cast<uint64_t>(static_cast<uint32_t>(x) ^ Bias) << 32) | (static_cast<uint32_t>(z) ^ Bias);
  }
  size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift); }
  const Slot* Find(uint64_t key) const;
  Slot& Make(uint64_t key);
  void Grow();

  std::vector<Slot> slots;
  std::vector<std::vector<uint32_t>> overflow;
  size_t used = 0;
  int shift = 64;
};

}  // namespace ml
