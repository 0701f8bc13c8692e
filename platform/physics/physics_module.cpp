// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/engine_modules.h"
#include "platform/object/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void RegisterPhysicsTypes(TypeRegistry& r) {
  r.AddAbstract<Collider, Component>("Collider");
  r.Add<BoxCollider, Collider>("BoxCollider");
  r.Add<SphereCollider, Collider>("SphereCollider");
}

void AddPhysicsServices(Engine& engine) { engine.AddService<PhysicsWorld>(); }

}  // namespace ml
