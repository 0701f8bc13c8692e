// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics/geometry.h"

namespace ml {

// Which pairs a collider takes part in. Two Passive colliders are never paired; every other
// combination is. Triggers go in as Active and solid colliders as Passive, since two solid
// colliders touching raises nothing, and most of a level is solid scenery touching other scenery.
enum class PairRole : uint8_t { Active, Passive };

// Finds which colliders may touch, from their axis-aligned bounds, so the exact tests run only on
// those. Built from scratch every physics step: Clear, Add every enabled collider, then FindPairs
// and any ray or bounds queries. Storage is kept between steps, so a rebuild allocates nothing once
// the level has been seen once.
//
// It sorts the bounds along the axis on which the colliders are most spread out (along the track,
// for a level) and sweeps that list; the other two axes are compared directly. Levels are long and
// thin, so each collider meets only its few neighbours along the sweep. The order found in one
// step is the starting guess for the next, so a level that mostly stands still sorts in one pass.
//
// Every result is sorted by id, so it does not depend on the order of Add calls.
class BroadPhase {
 public:
  // Forgets every collider; keeps the storage and the last order.
  void Clear();
  // Adds a collider under the caller's id. Bounds that are invalid (NaN, infinite, min > max) are
  // refused and false is returned. Adding an id twice makes it one collider with both bounds.
  bool Add(uint32_t id, const Aabb& bounds, PairRole role = PairRole::Active);
  // Number of bounds accepted since the last Clear.
  std::size_t Size() const { return entries_.size(); }

  // Replaces out with every pair of ids whose bounds overlap (touching included) and whose roles
  // are not both Passive, each once as (smaller, larger), sorted.
  void FindPairs(std::vector<std::pair<uint32_t, uint32_t>>& out);
  // Replaces out with the ids, of either role, whose bounds the segment origin .. origin +
  // unit(direction) * maxDistance may touch, sorted. A superset: bounds within about a centimetre
  // of the segment are included. Zero direction, NaN, or a negative maxDistance give none;
  // maxDistance may be infinite.
  void QueryRay(const Ray& ray, float maxDistance, std::vector<uint32_t>& out);
  // Replaces out with the ids, of either role, whose bounds overlap the given bounds (touching
  // included), sorted.
  void QueryBounds(const Aabb& bounds, std::vector<uint32_t>& out);

 private:
  struct Entry {
    Aabb bounds;
    uint32_t id;
    PairRole role;
  };
  // One collider as the sweep reads it: its interval on the sweep axis, then the other two axes.
  struct Body {
    float lo;
    float hi;
    float min1;
    float max1;
    float min2;
    float max2;
    uint32_t id;
  };
  using Bodies = std::vector<Body>;

  // Chooses the sweep axis and sorts the bodies along it; once per rebuild.
  void Prepare();
  void SortKeys();
  // Tests a against the run of bodies from begin that start no later than a ends; appends the
  // overlapping pairs to pairKeys_.
  void TestRun(const Body& a, const Bodies& run, std::size_t begin);
  Aabb BoundsOfBody(const Body& body) const;
  // Index range of bodies whose sweep interval may overlap lo..hi.
  std::pair<std::size_t, std::size_t> SweepRange(const Bodies& bodies, float lo, float hi) const;

  std::vector<Entry> entries_;
  std::vector<uint64_t> keys_;
  std::vector<uint64_t> scratch_;
  // Add indices in sorted order from the last rebuild, and the axis they were sorted on.
  std::vector<uint32_t> lastOrder_;
  int lastAxis_ = -1;
  Bodies active_;
  Bodies passive_;
  // Pair keys: smaller id << idBits_ | larger id.
  std::vector<uint64_t> pairKeys_;
  std::size_t pairCount_ = 0;
  int idBits_ = 32;
  int axis_ = 2;
  // Longest sweep interval of any body, so a query knows how far back to look.
  double longest_ = 0.0;
  bool prepared_ = false;
};

}  // namespace ml
