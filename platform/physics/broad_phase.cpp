// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/physics/broad_phase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ml {
namespace {

// Ray queries widen every bounds by this much, so a ray that grazes a collider's surface is not lost
// to rounding between the bounds and the exact shape. World units (metres).
constexpr float RayMargin = 0.01f;

// Maps a float to an unsigned integer with the same order, so sorting needs no float compares.
uint32_t OrderedBits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

// Stable least-significant-digit radix sort of keys on their bits fromBit and up, 11 bits a pass.
// Digits that are the same in every key are skipped, so small ids cost few passes. scratch is
// reused storage.
void RadixSort(uint64_t* keys, std::size_t count, std::vector<uint64_t>& scratch, int fromBit) {
  constexpr int DigitBits = 11;
  constexpr std::size_t Buckets = std::size_t{1} << DigitBits;
  const uint64_t mask = ~uint64_t{0} << fromBit;
  if (count < 64) {
    // Short lists: insertion sort, stable too and without the passes' fixed cost.
    for (std::size_t i = 1; i < count; ++i) {
      const uint64_t key = keys[i];
      std::size_t j = i;
      for (; j > 0 && (keys[j - 1] & mask) > (key & mask); --j) keys[j] = keys[j - 1];
      keys[j] = key;
    }
    return;
  }
  uint64_t anySet = 0;
  uint64_t allSet = ~uint64_t{0};
  for (std::size_t i = 0; i < count; ++i) {
    anySet |= keys[i];
    allSet &= keys[i];
  }
  const uint64_t varying = (anySet ^ allSet) & mask;
  if (scratch.size() < count) scratch.resize(count);
  uint64_t* from = keys;
  uint64_t* to = scratch.data();
  uint32_t offsets[Buckets];
  for (int shift = fromBit; shift < 64; shift += DigitBits) {
    if (((varying >> shift) & (Buckets - 1)) == 0) continue;
    std::fill(std::begin(offsets), std::end(offsets), 0u);
    for (std::size_t i = 0; i < count; ++i) ++offsets[(from[i] >> shift) & (Buckets - 1)];
    uint32_t offset = 0;
    for (uint32_t& bucket : offsets) {
      const uint32_t size = bucket;
      bucket = offset;
      offset += size;
    }
    for (std::size_t i = 0; i < count; ++i) to[offsets[(from[i] >> shift) & (Buckets - 1)]++] = from[i];
    std::swap(from, to);
  }
  if (from != keys) std::copy(from, from + count, keys);
}

// Insertion sort, which is linear on an almost sorted list; gives up (returning false, keys still
// a permutation) once it has moved more than budget keys.
bool SortAlmostSorted(uint64_t* keys, std::size_t count, std::size_t budget) {
  std::size_t moves = 0;
  for (std::size_t i = 1; i < count; ++i) {
    const uint64_t key = keys[i];
    std::size_t j = i;
    while (j > 0 && keys[j - 1] > key) {
      keys[j] = keys[j - 1];
      --j;
      if (++moves > budget) {
        keys[j] = key;
        return false;
      }
    }
    keys[j] = key;
  }
  return true;
}

void SortUnique(std::vector<uint32_t>& values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

}  // namespace

void BroadPhase::Clear() {
  entries_.clear();
  prepared_ = false;
}

bool BroadPhase::Add(uint32_t id, const Aabb& bounds, PairRole role) {
  if (!IsValid(bounds)) return false;
  entries_.push_back({bounds, id, role});
  prepared_ = false;
  return true;
}

void BroadPhase::SortKeys() {
  // Key: the start on the sweep axis in the high half, the Add index in the low half, so equal
  // starts sort by Add index whichever way the keys get sorted.
  const std::size_t count = entries_.size();
  const auto keyOf = [this](std::size_t index) {
    return static_cast<uint64_t>(OrderedBits(entries_[index].bounds.min[axis_])) << 32 | index;
  };
  keys_.clear();
  if (lastAxis_ == axis_ && lastOrder_.size() == count) {
    // Last step's order; any index mix-up from a changed Add order only costs time.
    for (const uint32_t index : lastOrder_) keys_.push_back(keyOf(index));
    if (SortAlmostSorted(keys_.data(), count, 4 * count + 64)) return;
    keys_.clear();
  }
  for (std::size_t i = 0; i < count; ++i) keys_.push_back(keyOf(i));
  // The index half is already in order and the sort is stable.
  RadixSort(keys_.data(), count, scratch_, 32);
}

void BroadPhase::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  const std::size_t count = entries_.size();

  // Sweep along the axis where the centres vary most: along the track for a level.
  glm::dvec3 sum(0.0);
  glm::dvec3 sumSquares(0.0);
  uint32_t largestId = 0;
  for (const Entry& entry : entries_) {
    largestId = std::max(largestId, entry.id);
    const glm::dvec3 center = (glm::dvec3(entry.bounds.min) + glm::dvec3(entry.bounds.max)) * 0.5;
    sum += center;
    sumSquares += center * center;
  }
  axis_ = 2;
  if (count > 0) {
    const glm::dvec3 mean = sum / static_cast<double>(count);
    const glm::dvec3 variance = sumSquares / static_cast<double>(count) - mean * mean;
    if (variance.x > variance[axis_]) axis_ = 0;
    if (variance.y > variance[axis_]) axis_ = 1;
    // Keep last step's axis unless another is clearly better, so a near tie does not throw away
    // the last order every other step.
    if (lastAxis_ >= 0 && variance[lastAxis_] * 1.25 >= variance[axis_]) axis_ = lastAxis_;
  }
  // Pair keys hold the smaller id above the larger in just enough bits, so sorting them is short.
  idBits_ = 1;
  while (idBits_ < 32 && (largestId >> idBits_) != 0) ++idBits_;
  const int axis1 = (axis_ + 1) % 3;
  const int axis2 = (axis_ + 2) % 3;

  SortKeys();
  lastAxis_ = axis_;
  lastOrder_.clear();
  active_.clear();
  passive_.clear();
  longest_ = 0.0;
  for (const uint64_t key : keys_) {
    const uint32_t index = static_cast<uint32_t>(key & 0xffffffffu);
    lastOrder_.push_back(index);
    const Entry& entry = entries_[index];
    const Aabb& box = entry.bounds;
    (entry.role == PairRole::Active ? active_ : passive_)
        .push_back(
            {box.min[axis_], box.max[axis_], box.min[axis1], box.max[axis1], box.min[axis2], box.max[axis2], entry.id});
    longest_ = std::max(longest_, static_cast<double>(box.max[axis_]) - box.min[axis_]);
  }
}

Aabb BroadPhase::BoundsOfBody(const Body& body) const {
  Aabb box;
  box.min[axis_] = body.lo;
  box.max[axis_] = body.hi;
  box.min[(axis_ + 1) % 3] = body.min1;
  box.max[(axis_ + 1) % 3] = body.max1;
  box.min[(axis_ + 2) % 3] = body.min2;
  box.max[(axis_ + 2) % 3] = body.max2;
  return box;
}

std::pair<std::size_t, std::size_t> BroadPhase::SweepRange(const Bodies& bodies, float lo, float hi) const {
  // A body can only overlap lo..hi if it starts no later than hi and no earlier than lo minus the
  // longest body. Worked in double with a little slack so rounding never drops a body.
  const double from = static_cast<double>(lo) - longest_ - 1e-9 * (std::abs(static_cast<double>(lo)) + longest_);
  const auto first = std::lower_bound(bodies.begin(), bodies.end(), from, [](const Body& body, double value) {
    return static_cast<double>(body.lo) < value;
  });
  const auto last =
      std::upper_bound(first, bodies.end(), hi, [](float value, const Body& body) { return value < body.lo; });
  return {static_cast<std::size_t>(first - bodies.begin()), static_cast<std::size_t>(last - bodies.begin())};
}

void BroadPhase::TestRun(const Body& a, const Bodies& run, std::size_t begin) {
  const Body* bodies = run.data();
  std::size_t end = begin;
  while (end < run.size() && bodies[end].lo <= a.hi) ++end;
  // Every candidate is written and kept only if it overlaps: no branch to mispredict per pair.
  std::size_t found = pairCount_;
  if (pairKeys_.size() < found + (end - begin)) pairKeys_.resize(2 * (found + (end - begin)));
  uint64_t* keys = pairKeys_.data();
  for (std::size_t j = begin; j < end; ++j) {
    const Body& b = bodies[j];
    const bool overlaps =
        (b.min1 <= a.max1) & (a.min1 <= b.max1) & (b.min2 <= a.max2) & (a.min2 <= b.max2) & (a.id != b.id);
    keys[found] = static_cast<uint64_t>(std::min(a.id, b.id)) << idBits_ | std::max(a.id, b.id);
    found += overlaps ? 1 : 0;
  }
  pairCount_ = found;
}

void BroadPhase::FindPairs(std::vector<std::pair<uint32_t, uint32_t>>& out) {
  out.clear();
  Prepare();
  pairCount_ = 0;
  // Active with active: each body against those starting at or after it.
  for (std::size_t i = 0; i < active_.size(); ++i) TestRun(active_[i], active_, i + 1);
  // Active with passive: each pair from whichever of the two starts first (the active one on a tie),
  // found with two cursors that only move forward.
  std::size_t from = 0;
  for (const Body& a : active_) {
    while (from < passive_.size() && passive_[from].lo < a.lo) ++from;
    TestRun(a, passive_, from);
  }
  from = 0;
  for (const Body& p : passive_) {
    while (from < active_.size() && active_[from].lo <= p.lo) ++from;
    TestRun(p, active_, from);
  }

  // pairKeys_ keeps its size between steps so it is not refilled with zeros every time.
  RadixSort(pairKeys_.data(), pairCount_, scratch_, 0);
  out.reserve(pairCount_);
  const uint64_t lowMask = (uint64_t{1} << idBits_) - 1;
  for (std::size_t i = 0; i < pairCount_; ++i) {
    if (i > 0 && pairKeys_[i] == pairKeys_[i - 1]) continue;  // an id added twice
    out.emplace_back(static_cast<uint32_t>(pairKeys_[i] >> idBits_), static_cast<uint32_t>(pairKeys_[i] & lowMask));
  }
}

void BroadPhase::QueryRay(const Ray& ray, float maxDistance, std::vector<uint32_t>& out) {
  out.clear();
  if (!(maxDistance >= 0.0f)) return;
  const float length = glm::length(ray.direction);
  if (!(length > 1e-12f) || !std::isfinite(length)) return;
  Prepare();

  // The segment's reach along the sweep axis; an axis it does not move along stays put, even for
  // an infinite range.
  const float start = ray.origin[axis_];
  const float step = ray.direction[axis_] / length;
  const float end = step == 0.0f ? start : start + step * maxDistance;
  for (const Bodies* bodies : {&active_, &passive_}) {
    const auto [first, last] = SweepRange(*bodies, std::min(start, end) - RayMargin, std::max(start, end) + RayMargin);
    for (std::size_t i = first; i < last; ++i) {
      if (Raycast(ray, Expand(BoundsOfBody((*bodies)[i]), RayMargin), maxDistance)) out.push_back((*bodies)[i].id);
    }
  }
  SortUnique(out);
}

void BroadPhase::QueryBounds(const Aabb& bounds, std::vector<uint32_t>& out) {
  out.clear();
  if (!IsValid(bounds)) return;
  Prepare();
  for (const Bodies* bodies : {&active_, &passive_}) {
    const auto [first, last] = SweepRange(*bodies, bounds.min[axis_], bounds.max[axis_]);
    for (std::size_t i = first; i < last; ++i) {
      if (Overlaps(BoundsOfBody((*bodies)[i]), bounds)) out.push_back((*bodies)[i].id);
    }
  }
  SortUnique(out);
}

}  // namespace ml
