// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cmath>
#include <cstring>
#include <string>

#include <glm/glm.hpp>

#include "platform/object/component.h"
#include "platform/object/scene_object.h"
#include "platform/physics/geometry.h"

namespace ml {

template <class T>
class TypeBuilder;
class SceneObject;

// Base of the colliders. A trigger collider reports every collider that starts to
// overlap it; disabled colliders and inactive objects take no part.
class Collider : public Component {
 public:
  enum class Kind : uint8_t { Point, Box, Sphere };
  struct Shape {
    // What a move changes (bounds and centres) comes first, within the first 64 bytes.
    Kind kind = Kind::Point;
    Aabb bounds;
    WorldSphere sphere;
    WorldBox box;  // a point is a box of no size
  };

  // What a shape was made from: while the object's turn and scale and the collider's
  // centre and size stay the same to the bit, a move only shifts the shape.
  struct Basis {
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{0.0f};
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};   // the box size, or the radius in x
    glm::vec3 reach{0.0f};  // the bounds' half size about the shape's centre
  };

  Collider() = default;
  ~Collider() override;
  bool isTrigger = false;
  glm::vec3 center{0.0f};  // in the object's local space

  // The collider in world space now, made afresh. The physics world keeps each of its
  // colliders' shapes between moves (PhysicsWorld::KeptShape).
  Shape WorldShape() const;
  // The shape made afresh, and what it was made from. `atPosition`: the shape's centre
  // is the object's own position (a root's collider without an offset, finite values).
  Shape MakeShape(Basis& basis, bool& atPosition) const;
  // Moves `shape`, made from `basis`, to where the collider is now; false, leaving it
  // as it was, when the turn, scale, centre or size differ from the basis.
  bool ShiftShape(const Basis& basis, bool atPosition, Shape& shape) const;

  // The physics world reads `center`, `isTrigger` and the size when the collider joins
  // and on Refresh: after changing them on a collider in the world, call Refresh (a
  // move of the object alone only shifts the shape it holds).
  void Refresh();

  // Only enabled colliders of active objects are in the world.
  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<Collider>& b);

  int32_t worldSlot = -1;  // place on the physics service's list, kept by the list

 protected:
  explicit Collider(Kind k) : kind(k) {}

 private:
  // The box size, or the radius in x.
  glm::vec3 OwnSize() const;
  // The world point of `local` on `o`.
  static glm::vec3 Placed(const SceneObject& o, const glm::vec3& local);

  const Kind kind = Kind::Point;
};

// An oriented box: `center` and `size` in the object's local space, turned and
// scaled with the object.
class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Kind::Box) {}
  glm::vec3 size{1.0f};
  static void Reflect(TypeBuilder<BoxCollider>& b);
};

// A sphere of `radius` (scaled by the object's largest scale axis).
class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Kind::Sphere) {}
  float radius = 0.5f;
  static void Reflect(TypeBuilder<SphereCollider>& b);
};

// Inline with ShiftShape: the contacts phase asks both for every collider that moved.
inline glm::vec3 Collider::OwnSize() const {
  if (kind == Kind::Box) return static_cast<const BoxCollider*>(this)->size;
  if (kind == Kind::Sphere) return {static_cast<const SphereCollider*>(this)->radius, 0.0f, 0.0f};
  return glm::vec3(0.0f);
}

inline bool Collider::ShiftShape(const Basis& basis, bool atPosition, Shape& shape) const {
  // A root's pose is its own: read it without the walks over parents.
  const SceneObject& o = Owner();
  const SceneObject* parent = o.Parent();
  if (!SameBits(center, basis.center) || !SameBits(OwnSize(), basis.size)) return false;
  if (parent) {
    if (!SameBits(glm::abs(o.LossyScale()), basis.scale) || !SameBits(o.Rotation(), basis.rotation)) return false;
  } else if (!SameBits(glm::abs(o.local.scale), basis.scale) || !SameBits(o.local.rotation, basis.rotation)) {
    return false;
  }
  // Only moved: the same turn and size reach as far as before, about the new centre.
  const glm::vec3 at = !parent && atPosition && Finite(o.local.position) ? o.local.position : Placed(o, center);
  (kind == Kind::Sphere ? shape.sphere.center : shape.box.center) = at;
  shape.bounds = {at - basis.reach, at + basis.reach};
  return true;
}

// What a trigger contact hands to the components of both objects: the other
// collider, its object and its tag.
struct TriggerContact {
  Collider* other = nullptr;
  SceneObject* otherObject = nullptr;
  const std::string* otherTag = nullptr;
  Collider* self = nullptr;  // this object's collider that took part
};

}  // namespace ml
