// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/physics/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ml {
namespace {

// Edge pairs whose directions are closer to parallel than this (|cos| above 1 - eps) have no
// useful cross axis; its length would be rounding noise.
constexpr float ParallelCosine = 1.0f - 1e-6f;

// Box axes as the columns of a rotation matrix.
glm::mat3 AxesOf(const WorldBox& box) { return glm::mat3_cast(glm::normalize(box.rotation)); }

bool AllFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// No turn at all: the rotation matrix is the identity to the last bit (zeros of either sign).
bool Unturned(const glm::quat& q) { return (q.w == 1.0f || q.w == -1.0f) && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f; }

// Clips the ray o + d*t, t in [tMin, tMax], against the slab lo <= o + d*t <= hi of one axis.
// Returns false once the interval is empty.
bool ClipSlab(float o, float d, float lo, float hi, float& tMin, float& tMax) {
  if (std::abs(d) < 1e-12f) {
    return o >= lo && o <= hi;
  }
  const float inv = 1.0f / d;
  float t1 = (lo - o) * inv;
  float t2 = (hi - o) * inv;
  if (t1 > t2) std::swap(t1, t2);
  if (t1 > tMin) tMin = t1;
  if (t2 < tMax) tMax = t2;
  return tMin <= tMax;
}

// Shared slab test for a ray already in the box's frame, box spanning lo..hi.
std::optional<float> CastLocal(glm::vec3 origin, glm::vec3 direction, glm::vec3 lo, glm::vec3 hi, float maxDistance) {
  if (!AllFinite(origin) || !AllFinite(direction) || !AllFinite(lo) || !AllFinite(hi) ||
      glm::any(glm::greaterThan(lo, hi))) {
    return std::nullopt;
  }
  float tMin = 0.0f;
  float tMax = maxDistance;
  for (int i = 0; i < 3; ++i) {
    if (!ClipSlab(origin[i], direction[i], lo[i], hi[i], tMin, tMax)) return std::nullopt;
  }
  return tMin;
}

// The unit direction of the ray, or nothing when it has no usable direction or the range is bad.
std::optional<glm::vec3> UnitDirection(const Ray& ray, float maxDistance) {
  if (!(maxDistance >= 0.0f)) return std::nullopt;
  const float length = glm::length(ray.direction);
  if (!(length > 1e-12f) || !std::isfinite(length)) return std::nullopt;
  return ray.direction / length;
}

}  // namespace

Aabb Merge(const Aabb& a, const Aabb& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

Aabb Expand(const Aabb& box, float margin) { return {box.min - glm::vec3(margin), box.max + glm::vec3(margin)}; }

glm::vec3 ReachOf(const WorldBox& box) {
  const glm::mat3 axes = AxesOf(box);
  const glm::vec3 half = glm::abs(box.halfExtents);
  // Each world axis reaches as far as the box's axes project onto it.
  glm::vec3 reach(0.0f);
  for (int column = 0; column < 3; ++column) reach += glm::abs(axes[column]) * half[column];
  return reach;
}

Aabb BoundsOf(const WorldBox& box) {
  const glm::vec3 reach = ReachOf(box);
  return {box.center - reach, box.center + reach};
}

Aabb BoundsOf(const WorldSphere& sphere) {
  const glm::vec3 reach(std::abs(sphere.radius));
  return {sphere.center - reach, sphere.center + reach};
}

bool Overlaps(const WorldBox& a, const WorldBox& b) {
  if (Unturned(a.rotation) && Unturned(b.rotation) && AllFinite(a.center) && AllFinite(b.center) &&
      AllFinite(a.halfExtents) && AllFinite(b.halfExtents)) {
    // The axes are the world's exactly, so every projection is one coordinate (the others
    // meet zeros) and the edge axes repeat the face axes.
    const glm::vec3 offset = b.center - a.center;
    if (AllFinite(offset)) {
      const glm::vec3 radii = glm::abs(a.halfExtents) + glm::abs(b.halfExtents);
      return std::abs(offset.x) <= radii.x && std::abs(offset.y) <= radii.y && std::abs(offset.z) <= radii.z;
    }
  }
  return OverlapsTurned(a, b);
}

bool OverlapsTurned(const WorldBox& a, const WorldBox& b) {
  const glm::mat3 axesA = AxesOf(a);
  const glm::mat3 axesB = AxesOf(b);
  const glm::vec3 ea = glm::abs(a.halfExtents);
  const glm::vec3 eb = glm::abs(b.halfExtents);

  // B's axes and the centre offset expressed in A's frame: r[i][j] = dot(a_i, b_j).
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(axesA[i], axesB[j]);
      absR[i][j] = std::abs(r[i][j]);
    }
  }
  const glm::vec3 offset = b.center - a.center;
  const float t[3] = {glm::dot(offset, axesA[0]), glm::dot(offset, axesA[1]), glm::dot(offset, axesA[2])};

  // Separated when the centres' distance along an axis exceeds the two projected radii. The
  // comparison is written as !(<=) so NaN counts as separated.
  const auto separated = [](float distance, float radii) { return !(std::abs(distance) <= radii); };

  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (separated(t[i], ea[i] + rb)) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (separated(distance, ra + eb[j])) return false;
  }
  // Axis a_i x b_j, left unnormalised: both sides of the comparison carry the same length.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      if (absR[i][j] > ParallelCosine) continue;
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const float distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (separated(distance, ra + rb)) return false;
    }
  }
  return true;
}

bool Overlaps(const WorldBox& box, const WorldSphere& sphere) {
  const glm::mat3 axes = AxesOf(box);
  const glm::vec3 half = glm::abs(box.halfExtents);
  const glm::vec3 local = glm::transpose(axes) * (sphere.center - box.center);
  const glm::vec3 nearest = glm::clamp(local, -half, half);
  const glm::vec3 gap = local - nearest;
  return glm::dot(gap, gap) <= sphere.radius * sphere.radius;
}

bool Overlaps(const WorldSphere& a, const WorldSphere& b) {
  const glm::vec3 offset = b.center - a.center;
  const float reach = std::abs(a.radius) + std::abs(b.radius);
  return glm::dot(offset, offset) <= reach * reach;
}

std::optional<float> Raycast(const Ray& ray, const WorldBox& box, float maxDistance) {
  const std::optional<glm::vec3> direction = UnitDirection(ray, maxDistance);
  if (!direction) return std::nullopt;
  const glm::mat3 toLocal = glm::transpose(AxesOf(box));
  const glm::vec3 half = glm::abs(box.halfExtents);
  return CastLocal(toLocal * (ray.origin - box.center), toLocal * *direction, -half, half, maxDistance);
}

std::optional<float> Raycast(const Ray& ray, const WorldSphere& sphere, float maxDistance) {
  const std::optional<glm::vec3> direction = UnitDirection(ray, maxDistance);
  if (!direction) return std::nullopt;
  const glm::vec3 fromCenter = ray.origin - sphere.center;
  const float radiusSquared = sphere.radius * sphere.radius;
  const float c = glm::dot(fromCenter, fromCenter) - radiusSquared;
  if (c <= 0.0f) return 0.0f;  // starts inside or on the surface
  const float b = glm::dot(fromCenter, *direction);
  if (!(b < 0.0f)) return std::nullopt;  // outside and pointing away (or NaN)
  const float discriminant = b * b - c;
  if (!(discriminant >= 0.0f)) return std::nullopt;  // misses (or NaN radius)
  const float distance = std::max(0.0f, -b - std::sqrt(discriminant));
  if (!(distance <= maxDistance)) return std::nullopt;
  return distance;
}

std::optional<float> Raycast(const Ray& ray, const Aabb& box, float maxDistance) {
  const std::optional<glm::vec3> direction = UnitDirection(ray, maxDistance);
  if (!direction) return std::nullopt;
  return CastLocal(ray.origin, *direction, box.min, box.max, maxDistance);
}

}  // namespace ml
