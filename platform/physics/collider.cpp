// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/object/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/type_builder.h"

namespace ml {

const Collider::Shape& Collider::WorldShape() {
  const SceneObject& o = Owner();
  const uint64_t stamp = o.WorldPoseStamp();
  glm::vec3 size(0.0f);
  if (kind == Kind::Box) size = static_cast<const BoxCollider*>(this)->size;
  if (kind == Kind::Sphere) size.x = static_cast<const SphereCollider*>(this)->radius;
  if (shapeKnown && stamp == shapeStamp && center == shapeCenter && size == shapeSize) return shape;
  shapeKnown = true;
  ++shapeSerial;
  shapeStamp = stamp;
  shapeCenter = center;
  shapeSize = size;

  shape = Shape{};
  shape.kind = kind;
  const glm::vec3 scale = glm::abs(o.LossyScale());
  const glm::vec3 at = glm::vec3(o.WorldMatrix() * glm::vec4(center, 1.0f));
  if (kind == Kind::Box) {
    shape.box.center = at;
    shape.box.rotation = o.Rotation();
    shape.box.halfExtents = glm::abs(size) * 0.5f * scale;
    shape.bounds = BoundsOf(shape.box);
  } else if (kind == Kind::Sphere) {
    shape.sphere.center = at;
    shape.sphere.radius = std::fabs(size.x) * std::max(scale.x, std::max(scale.y, scale.z));
    shape.bounds = BoundsOf(shape.sphere);
  } else {
    shape.box.center = at;
    shape.box.halfExtents = glm::vec3(0.0f);
    shape.bounds = BoundsOf(shape.box);
  }
  return shape;
}

void Collider::OnActivate() {
  if (auto* world = Engine::Current().Service<PhysicsWorld>()) world->Add(*this);
}

void Collider::OnDeactivate() {
  if (auto* world = Engine::Current().Service<PhysicsWorld>()) world->Remove(*this);
}

void Collider::Reflect(TypeBuilder<Collider>& b) {
  b.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& b) { b.Field("size", &BoxCollider::size); }

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& b) { b.Field("radius", &SphereCollider::radius); }

}  // namespace ml
