// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include "platform/object/engine.h"

namespace ml {

class Animator;
class ParticleSystem;

// Advances every active, enabled animator and particle system by the frame's game
// time, in the order they became active. Components join in OnActivate and leave
// in OnDeactivate; one that goes or leaves during the pass is skipped, one that
// joins during the pass starts on the next frame.
class AnimationService : public EngineService {
 public:
  void Advance(Engine& engine) override;

  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Add(ParticleSystem& particles);
  void Remove(ParticleSystem& particles);

  // The current engine's service, or null when the engine has none (bare tests).
  static AnimationService* Find();

 private:
  std::vector<Ref<Animator>> animators;
  std::vector<Ref<ParticleSystem>> particleSystems;
};

}  // namespace ml
