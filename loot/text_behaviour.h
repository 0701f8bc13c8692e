// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <glm/glm.hpp>

#include "platform/object/behaviour.h"

namespace ml {

class SceneObject;

// The floating value text of a collected item: it drifts and turns towards its
// target (detached at the first frame so that it stays where it was spawned),
// stays `timeVisible` seconds, fades at `fadeSpeed` per second from full opacity,
// then removes itself and its target. Game time: at time scale 0 it waits.
class TextBehaviour : public Behaviour {
 public:
  glm::vec4 textColour{1.0f};
  Ref<SceneObject> targetTransform;
  float moveSpeed = 1.0f;
  float rotateSpeed = 1.0f;
  float timeVisible = 1.0f;
  float fadeSpeed = 1.0f;

  float Alpha() const { return alpha; }
  bool FadingOut() const { return fadeOut; }

  void OnFirstFrame() override;
  void OnFrame() override;
  static void Reflect(TypeBuilder<TextBehaviour>& b);

 private:
  void ApplyColour(float a);
  float alpha = 1.0f;
  bool fadeOut = false;
  Ref<SceneObject> lootFXContainer;
};

}  // namespace ml
