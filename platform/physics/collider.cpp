// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/object/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/type_builder.h"

namespace ml {

// A root's centre point is its position: the full matrix product gives the same value
// (its other columns meet zeros), so most colliders skip it; the values must be finite
// for that to hold.
glm::vec3 Collider::Placed(const SceneObject& o, const glm::vec3& local) {
  const glm::quat& r = o.local.rotation;
  if (!o.Parent() && local == glm::vec3(0.0f) && Finite(o.local.position) && Finite(o.local.scale) &&
      std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w))
    return o.local.position;
  return glm::vec3(o.WorldMatrix() * glm::vec4(local, 1.0f));
}

Collider::Shape Collider::WorldShape() const {
  Basis basis;
  bool atPosition = false;
  return MakeShape(basis, atPosition);
}

Collider::Shape Collider::MakeShape(Basis& basis, bool& atPosition) const {
  const SceneObject& o = Owner();
  const SceneObject* parent = o.Parent();
  const glm::quat rotation = parent ? o.Rotation() : o.local.rotation;
  const glm::vec3 scale = glm::abs(parent ? o.LossyScale() : o.local.scale);
  const glm::vec3 size = OwnSize();
  const glm::vec3 at = Placed(o, center);
  basis.center = center;
  basis.size = size;
  basis.rotation = rotation;
  basis.scale = scale;
  // What Placed checks of a root, but its position (the turn and scale are compared on a shift).
  atPosition = center == glm::vec3(0.0f) && Finite(scale) && std::isfinite(rotation.x) && std::isfinite(rotation.y) &&
               std::isfinite(rotation.z) && std::isfinite(rotation.w);

  Shape made;
  made.kind = kind;
  if (kind == Kind::Box) {
    made.box.center = at;
    made.box.rotation = rotation;
    made.box.halfExtents = glm::abs(size) * 0.5f * scale;
    basis.reach = ReachOf(made.box);
  } else if (kind == Kind::Sphere) {
    made.sphere.center = at;
    made.sphere.radius = std::fabs(size.x) * std::max(scale.x, std::max(scale.y, scale.z));
    basis.reach = glm::vec3(std::abs(made.sphere.radius));
  } else {
    made.box.center = at;
    made.box.halfExtents = glm::vec3(0.0f);
    basis.reach = ReachOf(made.box);
  }
  made.bounds = {at - basis.reach, at + basis.reach};
  return made;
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
