// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "loot/destroy_particle_system.h"

#include "platform/object/engine.h"
#include "platform/particles/particle_system.h"

namespace ml {

void DestroyParticleSystem::OnFrame() {
  const ParticleSystem* particles = Owner().GetComponent<ParticleSystem>();
  if (particles && particles->IsStopped()) Engine::Current().Destroy(&Owner());
}

}  // namespace ml
