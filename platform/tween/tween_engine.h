// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "platform/object/engine.h"

namespace ml {

class Image;
class SceneObject;

// Tweens on game time. Pausing every tween also halts every path follower, since
// path movement is a tween too. Several tweens of one property run together; the
// one started last wins where they overlap. A tween whose target has gone ends
// silently, without its completion callback.
class TweenEngine : public EngineService {
 public:
  void Advance(Engine& engine) override;
  void SceneUnloaded(Engine& engine) override;

  void PauseAll();
  void ResumeAll();
  bool Paused() const { return paused; }

  // Scales `object` from its current local scale to `to` over `seconds`.
  void ScaleTo(SceneObject& object, const glm::vec3& to, float seconds);
  // Fades the image's colour alpha to `to` over `seconds`, then calls `onComplete`.
  void FadeAlpha(Image& image, float to, float seconds, std::function<void()> onComplete = {});
  size_t ActiveCount() const;

 private:
  bool paused = false;
  struct Tween;
  std::vector<std::shared_ptr<Tween>> tweens;
};

}  // namespace ml
