// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/path/path_system.h"

#include "platform/path/path_trailer.h"

#include <algorithm>

#include "platform/path/path.h"
#include "platform/tween/tween_engine.h"

namespace ml {

PathSystem::~PathSystem() {
  // Followers still listed (an engine torn down in another order) keep their Motion.
  for (size_t i = 0; i < members.size(); ++i)
    if (PathFollower* f = members[i]) {
      f->own = motions[i];
      f->listedBy = nullptr;
      f->registrySlot = -1;
    }
}

void PathSystem::Advance(Engine& engine) {
  const TweenEngine* tweens = engine.Service<TweenEngine>();
  const TweenEngine* pause = tweens && tweens->Paused() ? tweens : nullptr;
  // A listed follower is active and enabled (it leaves in OnDeactivate); what is left
  // to ask is whether it was destroyed this frame, and only when something was.
  const bool askDestroyed = engine.ComponentsAwaitDestruction();
  const float dt = engine.time.deltaTime;
  const float step = std::max(dt, 0.0f);
  ++pass;
  // The path of the follower before, known live (nothing is destroyed during the
  // pass) and its table asked for in this pass.
  Ref<Path> known;
  const PlacementTable* knownTable = nullptr;
  // By index and up to the count at the start: a follower that joins during the pass
  // (a hook of a placed object) moves from the next one. Calls out to a follower may
  // add to the arrays, so a Motion is taken again after one.
  const size_t count = motions.size();
  for (size_t i = 0; i < count; ++i) {
    PathFollower::Motion* m = &motions[i];
    if (m->empty) continue;
    if (askDestroyed && members[i]->IsDestroyed()) continue;
    if (m->pendingStartPath) {
      members[i]->ResolvePendingStartPath();
      m = &motions[i];
      knownTable = nullptr;
    }
    if (pause && pause->Halts(members[i]->TweenSequence())) continue;
    if (m->finished) continue;
    if (!knownTable || !m->path.SameAs(known)) {
      Path* p = m->path.Get();
      if (!p) continue;
      known = m->path;
      knownTable = &p->TableForPass(pass);
    }
    const PlacementTable& table = *knownTable;
    // Most steps stay inside the path; an end (or a path that shrank) takes the long way.
    const float length = table.Length();
    const float remaining = m->speed * step;
    if (length >= PathFollower::MinLength && m->distance >= 0.0f && m->distance <= length &&
        !(remaining >= (m->direction > 0 ? length - m->distance : m->distance))) {
      if (remaining > 0.0f) m->distance += static_cast<float>(m->direction) * remaining;
      PathFollower::Place(*m, *m->object, table);
      continue;
    }
    members[i]->AdvanceFar(table, remaining);
    knownTable = nullptr;
  }
  Squeeze(false);
  for (const Ref<PathTrailer>& ref : trailers)
    if (PathTrailer* t = ref.Get(); t && t->IsActiveAndEnabled()) t->Follow(pass);
  trailers.erase(std::remove_if(trailers.begin(), trailers.end(), [](const auto& r) { return !r; }), trailers.end());
}

void PathSystem::Squeeze(bool always) {
  if (!always && holes * 2 <= members.size()) return;
  size_t kept = 0;
  for (size_t i = 0; i < members.size(); ++i) {
    PathFollower* f = members[i];
    if (!f) continue;
    f->registrySlot = static_cast<int32_t>(kept);
    motions[kept] = motions[i];
    members[kept++] = f;
  }
  motions.resize(kept);
  members.resize(kept);
  holes = 0;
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
  Squeeze(true);
}

void PathSystem::Add(PathFollower& follower) {
  if (follower.listedBy) return;
  follower.listedBy = this;
  follower.registrySlot = static_cast<int32_t>(members.size());
  motions.push_back(follower.own);
  motions.back().object = follower.OwnerPtr();
  members.push_back(&follower);
}

void PathSystem::Remove(PathFollower& follower) {
  if (follower.listedBy != this) return;
  const auto slot = static_cast<size_t>(follower.registrySlot);
  follower.own = motions[slot];
  follower.listedBy = nullptr;
  follower.registrySlot = -1;
  motions[slot] = PathFollower::Motion{};
  motions[slot].empty = true;
  members[slot] = nullptr;
  ++holes;
}

}  // namespace ml
