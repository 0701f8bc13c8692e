// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/anim/animation_service.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/particles/particle_system.h"

namespace ml {

namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
  for (const Ref<T>& r : list)
    if (r.Get() == &item) return;
  list.emplace_back(&item);
}

// Only cleared here: the pass may be walking the list.
template <class T>
void Clear(std::vector<Ref<T>>& list, T& item) {
  for (Ref<T>& r : list)
    if (r.Get() == &item) r.Reset();
}

// `delta(item)` gives the seconds that item moves on this frame.
template <class T, class Delta>
void Step(std::vector<Ref<T>>& list, Delta delta) {
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i)
    if (T* t = list[i].Get(); t && t->IsActiveAndEnabled()) t->Advance(delta(*t));
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}

}  // namespace

void AnimationService::Advance(Engine& engine) {
  const float dt = engine.time.deltaTime;
  const float realDt = engine.time.realDeltaTime;
  Step(animators, [dt, realDt](const Animator& a) { return a.realTime ? realDt : dt; });
  Step(particleSystems, [dt](const ParticleSystem&) { return dt; });
}

void AnimationService::Add(Animator& animator) { AddOnce(animators, animator); }
void AnimationService::Remove(Animator& animator) { Clear(animators, animator); }
void AnimationService::Add(ParticleSystem& particles) { AddOnce(particleSystems, particles); }
void AnimationService::Remove(ParticleSystem& particles) { Clear(particleSystems, particles); }

AnimationService* AnimationService::Find() {
  return Engine::HasCurrent() ? Engine::Current().Service<AnimationService>() : nullptr;
}

}  // namespace ml
