// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/engine.h"

namespace ml {

class Image;
class Object;
class SceneObject;

// Tweens on game time, stepped in the Advance phase (so they stand still at time
// scale 0). Values change linearly from where they were when the tween started.
// Several tweens of one property run together, each writing in the order they were
// started, so the one started last wins where they overlap. A tween whose target
// (or owner) has gone ends silently, without its completion callback; a scene unload
// drops the tweens of the old scene. Deactivating a target does not stop its tween.
//
// PauseAll halts every tween running at that moment, path followers included (their
// movement is a tween too, see PathFollower); tweens and paths started after it run.
// ResumeAll lets every halted one go on from where it stopped.
class TweenEngine : public EngineService {
 public:
  void Advance(Engine& engine) override;
  void SceneUnloaded(Engine& engine) override;

  // Halts every tween and path movement started before this call.
  void PauseAll();
  // Lets every halted tween and path movement go on.
  void ResumeAll();
  // True between a PauseAll and the next ResumeAll.
  bool Paused() const { return pausedBefore != 0; }

  // A number for a tween (or path movement) starting now; later starts get larger ones.
  uint64_t NextSequence() { return nextSequence++; }
  // Whether a tween started with `sequence` is halted by a pause now.
  bool Halts(uint64_t sequence) const { return sequence < pausedBefore; }

  // Scales `object` from its current local scale to `to` over `seconds` of game
  // time; 0 or less (or not finite) sets it at the next Advance.
  void ScaleTo(SceneObject& object, const glm::vec3& to, float seconds);
  // Fades the image's colour alpha from its current value to `to` over `seconds`,
  // then calls `onComplete` once, after every tween of that frame has written. When
  // `owner` is given, the fade ends silently once the owner is destroyed (give the
  // component whose `this` the callback uses).
  void FadeAlpha(Image& image, float to, float seconds, std::function<void()> onComplete = {},
                 Object* owner = nullptr);
  // Tweens whose targets are still there, halted ones included; path movement is not counted.
  size_t ActiveCount() const;

 private:
  struct Tween;
  void Prune();

  std::vector<std::shared_ptr<Tween>> tweens;
  uint64_t nextSequence = 1;
  uint64_t pausedBefore = 0;  // tweens with a smaller sequence are halted; 0: no pause
};

}  // namespace ml
