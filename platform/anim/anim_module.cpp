// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/anim/animation_service.h"
#include "platform/anim/animator.h"
#include "platform/anim/rolling_wheel.h"
#include "platform/engine_modules.h"
#include "platform/object/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void RegisterAnimationTypes(TypeRegistry& r) {
  r.Add<Animator, Component>("Animator");
  r.Add<ParticleSystem, Component>("ParticleSystem");
  r.Add<RollingWheel, Behaviour>("RollingWheel");
}

void AddAnimationServices(Engine& engine) { engine.AddService<AnimationService>(); }

}  // namespace ml
