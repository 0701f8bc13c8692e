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
  const float dt = engine.time.deltaTime;
  // A copy: stepping a follower places objects only, but stays safe if that changes.
  const std::vector<Ref<PathFollower>> now = followers;
  for (const Ref<PathFollower>& ref : now) {
    PathFollower* f = ref.Get();
    if (!f || !f->IsActiveAndEnabled()) continue;
    f->ResolveStartPath();
    if (tweens && tweens->Halts(f->TweenSequence())) continue;
    f->Advance(dt);
  }
  followers.erase(std::remove_if(followers.begin(), followers.end(), [](const auto& r) { return !r; }),
                  followers.end());
  for (const Ref<PathTrailer>& ref : trailers)
    if (PathTrailer* t = ref.Get(); t && t->IsActiveAndEnabled()) t->Follow();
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
  followers.erase(std::remove_if(followers.begin(), followers.end(), [](const auto& r) { return !r; }),
                  followers.end());
}

void PathSystem::Add(PathFollower& follower) {
  for (const Ref<PathFollower>& r : followers)
    if (r.Get() == &follower) return;
  followers.emplace_back(&follower);
}

void PathSystem::Remove(PathFollower& follower) {
  followers.erase(std::remove_if(followers.begin(), followers.end(),
                                 [&follower](const auto& r) { return !r || r.Get() == &follower; }),
                  followers.end());
}

}  // namespace ml
