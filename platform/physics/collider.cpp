// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/physics/collider.h"

#include "platform/object/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/type_builder.h"

namespace ml {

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
