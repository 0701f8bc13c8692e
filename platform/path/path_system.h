// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include "platform/object/engine.h"
#include "platform/path/path.h"

namespace ml {

class PathFollower;
class PathTrailer;

// The path service: steps every active and enabled path follower in the Advance phase
// by the frame's game time, in the order they became active. A follower whose
// movement a pause of every tween halts (TweenEngine::PauseAll) is skipped.
//
// It keeps each listed follower's Motion itself, in list order, so that a frame walks
// one dense array and the poses it writes, not the followers.
class PathSystem : public EngineService {
 public:
  ~PathSystem() override;
  void Advance(Engine& engine) override;
  void SceneUnloaded(Engine& engine) override;

  // Called by followers as they become active and enabled, and as they stop being so
  // (or are freed).
  void Add(PathFollower& follower);
  void Remove(PathFollower& follower);
  size_t FollowerCount() const { return members.size() - holes; }
  // Trailers are placed after every follower has moved.
  void AddTrailer(PathTrailer& trailer);
  void RemoveTrailer(PathTrailer& trailer);

 private:
  friend class PathFollower;
  // Drops the places followers left (when they are half the list, or always), keeping
  // the order.
  void Squeeze(bool always);

  // Side by side: a listed follower's Motion and the follower; a place a follower left
  // holds an empty Motion and null until the next squeeze.
  std::vector<PathFollower::Motion> motions;
  std::vector<PathFollower*> members;
  size_t holes = 0;
  uint64_t pass = 0;
  std::vector<Ref<PathTrailer>> trailers;
};

}  // namespace ml
