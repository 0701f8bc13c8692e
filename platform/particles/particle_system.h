// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/object/component.h"

namespace ml {

template <class T>
class TypeBuilder;

// A particle effect: emits for `duration` seconds (or for ever when looping); the
// renderer draws from the emission parameters and the live particle count. Once a
// non-looping emission has run out and its particles have died it is stopped.
class ParticleSystem : public Component {
 public:
  float duration = 1.0f;
  bool loop = false;
  bool playOnActivate = true;
  float rate = 20.0f;  // particles per second
  float lifetime = 1.0f;
  float speed = 2.0f;
  float size = 0.3f;
  float spread = 30.0f;  // cone half-angle in degrees
  glm::vec4 color{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float gravity = 0.0f;

  void Play();
  void Stop();
  bool IsPlaying() const { return emitting || alive > 0; }
  bool IsStopped() const { return !IsPlaying(); }
  int AliveCount() const { return alive; }
  float EmitTime() const { return emitTime; }

  void Advance(float deltaSeconds);
  void OnActivate() override;
  static void Reflect(TypeBuilder<ParticleSystem>& b);

 private:
  bool emitting = false;
  float emitTime = 0.0f;
  float carry = 0.0f;
  int alive = 0;
  std::vector<float> ages;
};

}  // namespace ml
