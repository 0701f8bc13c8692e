// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include "platform/object/engine.h"
#include "platform/object/slot_list.h"
#include "platform/path/path.h"

namespace ml {

class PathFollower;
class PathTrailer;

// The path service: steps every active and enabled path follower in the Advance phase
// by the frame's game time, in the order they became active. A follower whose
// movement a pause of every tween halts (TweenEngine::PauseAll) is skipped.
class PathSystem : public EngineService {
 public:
  void Advance(Engine& engine) override;
  void SceneUnloaded(Engine& engine) override;

  // Called by followers as they become active and enabled, and as they stop being so.
  void Add(PathFollower& follower);
  void Remove(PathFollower& follower);
  size_t FollowerCount() const { return followers.Live(); }
  // Trailers are placed after every follower has moved.
  void AddTrailer(PathTrailer& trailer);
  void RemoveTrailer(PathTrailer& trailer);

 private:
  SlotList<PathFollower, &PathFollower::registrySlot> followers;
  uint64_t pass = 0;
  std::vector<Ref<PathTrailer>> trailers;
};

}  // namespace ml
