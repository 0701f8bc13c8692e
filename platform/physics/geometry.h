// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cmath>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <optional>

namespace ml {

// World-space shapes and the exact tests between them: overlap of boxes and spheres, and ray casts.
// Pure functions with no state; the collider components turn their local shape and their object's
// world transform into these shapes and call in here.
//
// Conventions shared by every test:
// - Touching counts: shapes whose surfaces meet (distance <= 0) overlap, and a ray that grazes a
//   surface hits it. Near-touching cases may go either way by float rounding.
// - Negative half extents or radii (mirrored scale) are taken as their magnitude.
// - A rotation that is not unit length is normalised; a zero rotation reads as no rotation.
// - Shapes or rays holding NaN never overlap and are never hit, so one bad transform stays inert.

// An oriented box: centre, rotation and half the size along each of its own axes, scale applied.
struct WorldBox {
  glm::vec3 center{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 halfExtents{0.5f};
};

struct WorldSphere {
  glm::vec3 center{0.0f};
  float radius = 0.5f;
};

// An axis-aligned box, min <= max on every axis when valid.
struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
};

// A ray from origin along direction. The direction may have any length: the casts normalise it and
// report distances in world units. A zero-length direction hits nothing.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// True when the boxes share at least one point (touching faces included). Inline: the broad phase
// and brute-force checks call it in their innermost loops.
inline bool Overlaps(const Aabb& a, const Aabb& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
         b.min.z <= a.max.z;
}
// The smallest box holding both.
Aabb Merge(const Aabb& a, const Aabb& b);
// The box grown by margin on every side (a negative margin shrinks it; it may then become invalid).
Aabb Expand(const Aabb& box, float margin);
// Bit for bit: a value that only compares equal (0 and -0) could still make another shape.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
inline bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// True when min <= max on every axis and all coordinates are finite (and the span fits a float).
inline bool IsValid(const Aabb& box) {
  // Any NaN or infinite coordinate makes the span NaN or infinite, and NaN fails every comparison.
  const glm::vec3 span = box.max - box.min;
  constexpr float Largest = std::numeric_limits<float>::max();
  return span.x >= 0.0f && span.y >= 0.0f && span.z >= 0.0f && span.x <= Largest && span.y <= Largest &&
         span.z <= Largest;
}

// The tight axis-aligned bounds of the shape: the centre less and plus its reach, which
// depends only on the rotation and the size (a shape that only moved keeps it).
glm::vec3 ReachOf(const WorldBox& box);
Aabb BoundsOf(const WorldBox& box);
Aabb BoundsOf(const WorldSphere& sphere);

// Oriented boxes by separating axes (3 + 3 face axes, 9 edge axes; edge axes of near-parallel edges
// are skipped because the face axes already decide those cases). Two unturned boxes (most of a
// level) go by their centres' distance on each world axis: the same sums the axes come to then,
// so the same answer to the last bit.
bool Overlaps(const WorldBox& a, const WorldBox& b);
// The separating-axes test for boxes at any turn, without that shortcut.
bool OverlapsTurned(const WorldBox& a, const WorldBox& b);
// Sphere against the nearest point of the box, found in the box's own frame.
bool Overlaps(const WorldBox& box, const WorldSphere& sphere);
inline bool Overlaps(const WorldSphere& sphere, const WorldBox& box) { return Overlaps(box, sphere); }
bool Overlaps(const WorldSphere& a, const WorldSphere& b);

// Distance along the ray to the first point of the shape, if it lies within maxDistance (inclusive).
// A ray starting inside or on the shape hits at 0. maxDistance may be infinite; negative or NaN
// means no hit; so does an invalid Aabb.
std::optional<float> Raycast(const Ray& ray, const WorldBox& box, float maxDistance);
std::optional<float> Raycast(const Ray& ray, const WorldSphere& sphere, float maxDistance);
std::optional<float> Raycast(const Ray& ray, const Aabb& box, float maxDistance);

}  // namespace ml
