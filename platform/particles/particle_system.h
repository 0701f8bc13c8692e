// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/object/component.h"
#include "platform/util/random.h"

namespace ml {

template <class T>
class TypeBuilder;

// One live particle, in world space.
struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0.0f;  // seconds since it was emitted
};

// A particle effect. Playing, it emits `burst` particles at once (after `delay`)
// and then `rate` per second for `duration` seconds of game time (for ever when looping), each
// from the object's position into a cone of `spread` degrees round its forward
// axis at `speed`, living `lifetime` seconds. At most `maxParticles` live at once;
// emission beyond that is dropped. A non-looping emission that has run out and
// whose particles have all died is stopped; a looping one never stops by itself.
// Random directions come from the system's own seeded source, so effects are the
// same on every run and draw nothing from the game's random sequence. Positions
// are world space, or the object's own with `localSpace`.
//
// Hooks: OnActivate joins the animation service and plays when `playOnActivate`;
// OnDeactivate leaves it and clears every particle. Disabled, it stands still.
class ParticleSystem : public Component {
 public:
  float duration = 1.0f;  // seconds of emission per play (per cycle when looping)
  bool loop = false;
  bool playOnActivate = true;
  float rate = 20.0f;  // particles per second
  int burst = 0;       // particles emitted at once on Play
  float lifetime = 1.0f;
  float speed = 2.0f;   // world units per second
  float size = 0.3f;    // world units, for the renderer
  float endSize = -1.0f;  // at the end of a particle's life (below 0: `size` throughout)
  float spread = 30.0f;  // cone half-angle in degrees
  glm::vec4 color{1.0f};                      // at emission
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};  // at the end of a particle's life
  float gravity = 0.0f;  // world units per second squared, downwards
  int maxParticles = 100;
  // Emitted from a random point of a ring across the forward axis, between these
  // radii (0, 0: the object's position).
  float radius = 0.0f;
  float innerRadius = 0.0f;
  // Particles kept in the object's own space: they move with it (the train's
  // speed lines), their directions turn with it.
  bool localSpace = false;
  // Drawn as a streak from each particle back along its motion over this many
  // seconds (0: a round spot).
  float stretch = 0.0f;
  // Adds its light to what is behind it (sparks, glows) instead of covering it.
  bool additive = false;
  // The rate the effect runs at while the player asks for calm motion (Engine::reduceMotion).
  float calmSpeed = 1.0f;
  // Seconds from Play to the first emission (the burst too).
  float delay = 0.0f;
  // With `fullSpeed` above 0 the emission follows the object's own speed (world
  // units per second, from its motion): none up to `minSpeed`, rising to `rate` at
  // `fullSpeed` (dust thrown up by wheels).
  float minSpeed = 0.0f;
  float fullSpeed = 0.0f;

  // Starts emitting from the beginning; particles still alive stay. Playing
  // again while emitting restarts the emission.
  void Play();
  // Ends emission; live particles run out their lifetimes.
  void Stop();
  // Ends emission and removes every particle at once.
  void Clear();
  bool IsEmitting() const { return emitting; }
  bool IsPlaying() const { return emitting || !particles.empty(); }
  bool IsStopped() const { return !IsPlaying(); }
  int AliveCount() const { return static_cast<int>(particles.size()); }
  // Seconds since Play (wrapped per cycle when looping).
  float EmitTime() const { return emitTime; }
  // The live particles, for the renderer (in the object's space with `localSpace`).
  const std::vector<Particle>& Particles() const { return particles; }

  // Ages and moves the particles and emits (the animation service calls it).
  void Advance(float deltaSeconds);
  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<ParticleSystem>& b);

 private:
  void Emit(int count);
  bool emitting = false;
  float waiting = 0.0f;  // of `delay`, still to run
  float emitTime = 0.0f;
  glm::vec3 lastPosition{0.0f};
  bool moved = false;  // lastPosition holds a position of an earlier frame
  float carry = 0.0f;  // the fraction of a particle owed to the next frame
  unsigned plays = 0;
  std::vector<Particle> particles;
  Random random;
};

}  // namespace ml
