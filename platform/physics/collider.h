// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/object/component.h"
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
    Kind kind = Kind::Point;
    WorldBox box;  // a point is a box of no size
    WorldSphere sphere;
    Aabb bounds;
  };

  Collider() = default;
  ~Collider() override;
  bool isTrigger = false;
  glm::vec3 center{0.0f};  // in the object's local space

  // The collider in world space now. Kept from the last call while the object and its
  // parents have not moved and the collider's own values are the same.
  const Shape& WorldShape();

  // The physics world reads `center`, `isTrigger` and the size when the collider joins
  // and whenever its object moves; after changing them otherwise, call Refresh.
  void Refresh();

  // Only enabled colliders of active objects are in the world.
  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<Collider>& b);

  int32_t worldSlot = -1;  // place on the physics service's list, kept by the list
  // Rises each time the world shape changes.
  uint64_t ShapeSerial() const { return shapeSerial; }

 protected:
  explicit Collider(Kind k) : kind(k) {}

 private:
  glm::vec3 OwnSize() const;

  const Kind kind = Kind::Point;
  Shape shape;
  bool shapeKnown = false;
  uint64_t shapeStamp = 0;
  uint64_t shapeSerial = 0;
  // What the shape was made from: while these stay the same, a move only shifts it.
  glm::vec3 shapeCenter{0.0f};
  glm::vec3 shapeSize{0.0f};  // the box size, or the radius in x
  glm::quat shapeRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 shapeScale{0.0f};
  glm::vec3 shapeReach{0.0f};  // the bounds' half size about the shape's centre
  bool shapeAtPosition = false;  // on a root, the shape's centre is the object's position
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

// What a trigger contact hands to the components of both objects: the other
// collider, its object and its tag.
struct TriggerContact {
  Collider* other = nullptr;
  SceneObject* otherObject = nullptr;
  const std::string* otherTag = nullptr;
  Collider* self = nullptr;  // this object's collider that took part
};

}  // namespace ml
