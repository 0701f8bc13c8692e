// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/path/path_system.h"

#include "platform/path/path_trailer.h"

#include <algorithm>

#include "platform/path/path.h"
#include "platform/tween/tween_engine.h"

namespace ml {

void PathSystem::Advance(Engine& engine) {
  const TweenEngine* tweens = engine.Service<TweenEngine>();
  const TweenEngine* pause = tweens && tweens->Paused() ? tweens : nullptr;
  const float dt = engine.time.deltaTime;
  ++pass;
  // By index and up to the count at the start: a follower that joins during the pass
  // (a hook of a placed object) moves from the next one. A follower is on the list
  // only while it is active and enabled (it leaves in OnDeactivate), so what is left
  // to ask is whether it was destroyed this frame; its object, destroyed at the end of
  // the frame, is still active until then.
  const size_t count = followers.Entries().size();
  for (size_t i = 0; i < count; ++i) {
    PathFollower* f = followers.Entries()[i].Get();
    if (!f || f->IsDestroyed()) continue;
    f->ResolveStartPath();
    if (pause && pause->Halts(f->TweenSequence())) continue;
    f->Advance(dt, pass);
  }
  followers.Squeeze();
  for (const Ref<PathTrailer>& ref : trailers)
    if (PathTrailer* t = ref.Get(); t && t->IsActiveAndEnabled()) t->Follow(pass);
  trailers.erase(std::remove_if(trailers.begin(), trailers.end(), [](const auto& r) { return !r; }), trailers.end());
}

void PathSystem::AddTrailer(PathTrailer& trailer) {
  for (const Ref<PathTrailer>& r : trailers)
    if (r.Get() == &trailer) return;
  trailers.emplace_back(&trailer);
}

void PathSystem::RemoveTrailer(PathTrailer& trailer) {
  trailers.erase(std::remove_if(trailers.begin(), trailers.end(),
                                [&](const Ref<PathTrailer>& r) { return !r || r.Get() == &trailer; }),
                 trailers.end());
}

void PathSystem::SceneUnloaded(Engine&) {
  trailers.erase(std::remove_if(trailers.begin(), trailers.end(), [](const auto& r) { return !r; }), trailers.end());
  followers.Squeeze(true);
}

void PathSystem::Add(PathFollower& follower) { followers.Add(follower); }

void PathSystem::Remove(PathFollower& follower) { followers.Remove(follower); }

}  // namespace ml
