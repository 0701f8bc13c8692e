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

template <typename T>
void SortUnique(std::vector<T>& values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

}  // namespace

void BroadPhase::Clear() {
  ids_.clear();
  bounds_.clear();
  prepared_ = false;
}

bool BroadPhase::Add(uint32_t id, const Aabb& bounds) {
  if (!IsValid(bounds)) return false;
  ids_.push_back(id);
  bounds_.push_back(bounds);
  prepared_ = false;
  return true;
}

void BroadPhase::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  const std::size_t count = bounds_.size();

  // Sweep along the axis where the centres vary most: along the track for a level.
  glm::dvec3 sum(0.0);
  glm::dvec3 sumSquares(0.0);
  for (const Aabb& box : bounds_) {
    const glm::dvec3 center = (glm::dvec3(box.min) + glm::dvec3(box.max)) * 0.5;
    sum += center;
    sumSquares += center * center;
  }
  axis_ = 2;
  if (count > 0) {
    const glm::dvec3 mean = sum / static_cast<double>(count);
    const glm::dvec3 variance = sumSquares / static_cast<double>(count) - mean * mean;
    if (variance.x > variance[axis_]) axis_ = 0;
    if (variance.y > variance[axis_]) axis_ = 1;
  }
  const int axis1 = (axis_ + 1) % 3;
  const int axis2 = (axis_ + 2) % 3;

  // The index in the low half keeps equal keys in Add order, so the sort is repeatable.
  keys_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    keys_.push_back(static_cast<uint64_t>(OrderedBits(bounds_[i].min[axis_])) << 32 | i);
  }
  std::sort(keys_.begin(), keys_.end());

  bodies_.clear();
  longest_ = 0.0;
  for (const uint64_t key : keys_) {
    const std::size_t i = static_cast<std::size_t>(key & 0xffffffffu);
    const Aabb& box = bounds_[i];
    bodies_.push_back({box.min[axis_], box.max[axis_], box.min[axis1], box.max[axis1], box.min[axis2],
                       box.max[axis2], ids_[i]});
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

std::pair<std::size_t, std::size_t> BroadPhase::SweepRange(float lo, float hi) const {
  // A body can only overlap lo..hi if it starts no later than hi and no earlier than lo minus the
  // longest body. Worked in double with a little slack so rounding never drops a body.
  const double reach = longest_;
  const double from = static_cast<double>(lo) - reach - 1e-9 * (std::abs(static_cast<double>(lo)) + reach);
  const auto first = std::lower_bound(
      bodies_.begin(), bodies_.end(), from,
      [](const Body& body, double value) { return static_cast<double>(body.lo) < value; });
  const auto last = std::upper_bound(first, bodies_.end(), hi,
                                     [](float value, const Body& body) { return value < body.lo; });
  return {static_cast<std::size_t>(first - bodies_.begin()),
          static_cast<std::size_t>(last - bodies_.begin())};
}

void BroadPhase::FindPairs(std::vector<std::pair<uint32_t, uint32_t>>& out) {
  out.clear();
  Prepare();
  const std::size_t count = bodies_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Body& a = bodies_[i];
    for (std::size_t j = i + 1; j < count && bodies_[j].lo <= a.hi; ++j) {
      const Body& b = bodies_[j];
      if (b.min1 <= a.max1 && a.min1 <= b.max1 && b.min2 <= a.max2 && a.min2 <= b.max2 &&
          a.id != b.id) {
        out.emplace_back(std::min(a.id, b.id), std::max(a.id, b.id));
      }
    }
  }
  SortUnique(out);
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
  const auto [first, last] =
      SweepRange(std::min(start, end) - RayMargin, std::max(start, end) + RayMargin);
  for (std::size_t i = first; i < last; ++i) {
    if (Raycast(ray, Expand(BoundsOfBody(bodies_[i]), RayMargin), maxDistance)) {
      out.push_back(bodies_[i].id);
    }
  }
  SortUnique(out);
}

void BroadPhase::QueryBounds(const Aabb& bounds, std::vector<uint32_t>& out) {
  out.clear();
  if (!IsValid(bounds)) return;
  Prepare();
  const auto [first, last] = SweepRange(bounds.min[axis_], bounds.max[axis_]);
  for (std::size_t i = first; i < last; ++i) {
    if (Overlaps(BoundsOfBody(bodies_[i]), bounds)) out.push_back(bodies_[i].id);
  }
  SortUnique(out);
}

}  // namespace ml
