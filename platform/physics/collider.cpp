// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Bit for bit: a value that only compares equal (0 and -0) could still make another shape.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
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

glm::vec3 Collider::OwnSize() const {
  if (kind == Kind::Box) return static_cast<const BoxCollider*>(this)->size;
  if (kind == Kind::Sphere) return {static_cast<const SphereCollider*>(this)->radius, 0.0f, 0.0f};
  return glm::vec3(0.0f);
}

const Collider::Shape& Collider::WorldShape() {
  // A root's pose is its own: read it without the walks over parents.
  const SceneObject& o = Owner();
  const SceneObject* parent = o.Parent();
  const uint64_t stamp = parent ? o.WorldPoseStamp() : o.PoseStamp();
  const glm::vec3 size = OwnSize();
  if (shapeKnown && stamp == shapeStamp && center == shapeCenter && size == shapeSize) return shape;
  shapeStamp = stamp;

  const glm::quat rotation = parent ? o.Rotation() : o.local.rotation;
  const glm::vec3 scale = glm::abs(parent ? o.LossyScale() : o.local.scale);
  if (shapeKnown && SameBits(rotation, shapeRotation) && SameBits(scale, shapeScale) &&
      SameBits(center, shapeCenter) && SameBits(size, shapeSize)) {
    // Only moved: the same turn and size reach as far as before, about the new centre.
    const glm::vec3 at =
        !parent && shapeAtPosition && Finite(o.local.position) ? o.local.position : Placed(o, center);
    const Aabb bounds{at - shapeReach, at + shapeReach};
    glm::vec3& placed = kind == Kind::Sphere ? shape.sphere.center : shape.box.center;
    if (!(placed == at && bounds.min == shape.bounds.min && bounds.max == shape.bounds.max)) ++shapeSerial;
    placed = at;
    shape.bounds = bounds;
    return shape;
  }
  const glm::vec3 at = Placed(o, center);
  shapeCenter = center;
  shapeSize = size;
  shapeRotation = rotation;
  shapeScale = scale;
  // What Placed checks of a root, but its position (the turn and scale are compared above).
  shapeAtPosition = center == glm::vec3(0.0f) && Finite(scale) && std::isfinite(rotation.x) &&
                    std::isfinite(rotation.y) && std::isfinite(rotation.z) && std::isfinite(rotation.w);

  Shape made;
  made.kind = kind;
  if (kind == Kind::Box) {
    made.box.center = at;
    made.box.rotation = rotation;
    made.box.halfExtents = glm::abs(size) * 0.5f * scale;
    shapeReach = ReachOf(made.box);
  } else if (kind == Kind::Sphere) {
    made.sphere.center = at;
    made.sphere.radius = std::fabs(size.x) * std::max(scale.x, std::max(scale.y, scale.z));
    shapeReach = glm::vec3(std::abs(made.sphere.radius));
  } else {
    made.box.center = at;
    made.box.halfExtents = glm::vec3(0.0f);
    shapeReach = ReachOf(made.box);
  }
  made.bounds = {at - shapeReach, at + shapeReach};
  // A parent's list of children changing, or a move there and back, makes the same shape.
  if (!shapeKnown || !Same(made, shape)) ++shapeSerial;
  shapeKnown = true;
  shape = made;
  return shape;
}

// Normally gone from the world already (it leaves when switched off); a hook that switches
// its object back on while the object is destroyed would leave it there, freed.
Collider::~Collider() {
  if (worldSlot < 0 || !Engine::HasCurrent()) return;
  if (auto* world = Engine::Current().Service<PhysicsWorld>()) world->Remove(*this);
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
