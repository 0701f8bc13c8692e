// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/object/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/type_builder.h"

namespace ml {

namespace {

bool Same(const Collider::Shape& a, const Collider::Shape& b) {
  return a.kind == b.kind && a.box.center == b.box.center && a.box.rotation == b.box.rotation &&
         a.box.halfExtents == b.box.halfExtents && a.sphere.center == b.sphere.center &&
         a.sphere.radius == b.sphere.radius && a.bounds.min == b.bounds.min && a.bounds.max == b.bounds.max;
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The world point of `local` on `o`. A root's centre point is its position: the full
// matrix product gives the same value (its other columns meet zeros), so most colliders
// skip it; the values must be finite for that to hold.
glm::vec3 Placed(const SceneObject& o, const glm::vec3& local) {
  const glm::quat& r = o.local.rotation;
  if (!o.Parent() && local == glm::vec3(0.0f) && Finite(o.local.position) && Finite(o.local.scale) &&
      std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w))
    return o.local.position;
  return glm::vec3(o.WorldMatrix() * glm::vec4(local, 1.0f));
}

}  // namespace

const Collider::Shape& Collider::WorldShape() {
  const SceneObject& o = Owner();
  const uint64_t stamp = o.WorldPoseStamp();
  glm::vec3 size(0.0f);
  if (kind == Kind::Box) size = static_cast<const BoxCollider*>(this)->size;
  if (kind == Kind::Sphere) size.x = static_cast<const SphereCollider*>(this)->radius;
  if (shapeKnown && stamp == shapeStamp && center == shapeCenter && size == shapeSize) return shape;
  shapeStamp = stamp;
  shapeCenter = center;
  shapeSize = size;

  Shape made;
  made.kind = kind;
  const glm::vec3 scale = glm::abs(o.LossyScale());
  const glm::vec3 at = Placed(o, center);
  if (kind == Kind::Box) {
    made.box.center = at;
    made.box.rotation = o.Rotation();
    made.box.halfExtents = glm::abs(size) * 0.5f * scale;
    made.bounds = BoundsOf(made.box);
  } else if (kind == Kind::Sphere) {
    made.sphere.center = at;
    made.sphere.radius = std::fabs(size.x) * std::max(scale.x, std::max(scale.y, scale.z));
    made.bounds = BoundsOf(made.sphere);
  } else {
    made.box.center = at;
    made.box.halfExtents = glm::vec3(0.0f);
    made.bounds = BoundsOf(made.box);
  }
  // A parent's list of children changing, or a move there and back, makes the same shape.
  if (!shapeKnown || !Same(made, shape)) ++shapeSerial;
  shapeKnown = true;
  shape = made;
  return shape;
}

void Collider::OnActivate() {
  if (auto* world = Engine::Current().Service<PhysicsWorld>()) world->Add(*this);
}

void Collider::OnDeactivate() {
  if (auto* world = Engine::Current().Service<PhysicsWorld>()) world->Remove(*this);
}

void Collider::Refresh() {
  if (worldSlot < 0 || !Engine::HasCurrent()) return;
  if (auto* world = Engine::Current().Service<PhysicsWorld>()) world->Refresh(*this);
}

void Collider::Reflect(TypeBuilder<Collider>& b) {
  b.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& b) { b.Field("size", &BoxCollider::size); }

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& b) { b.Field("radius", &SphereCollider::radius); }

}  // namespace ml
