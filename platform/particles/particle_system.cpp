// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/particles/particle_system.h"

#include "platform/render/draw_registry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "platform/anim/animation_service.h"
#include "platform/object/engine.h"
#include "platform/object/scene_object.h"
#include "platform/reflect/type_builder.h"

namespace ml {

namespace {

// Simulates one particle effect on the CPU. Play reseeds the random source and restarts the
// emission clock; each Advance then ages, moves and drops the live particles before working out
// how many new ones are due, and Emit appends them within the cap. Activation joins the draw set
// and the animation service before it may Play, and deactivation leaves both and clears the
// particles. The settings are read afresh at each step, so a change to one takes effect while the
// effect runs.
constexpr int ParticleCeiling = 10000;  // guards against a runaway maxParticles in data

// NaN, infinity and negatives all become 0, so an infinite `lifetime` gives no particles rather
// than immortal ones.
float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

// FNV-1a: the same effect at the same place in the scene draws the same directions.
uint64_t Hash(const std::string& text, uint64_t salt) {
  uint64_t h = 1469598103934665603ull ^ salt;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace

void ParticleSystem::Play() {
  // The play count salts the seed, so replays differ from one another while the sequence of plays
  // repeats from run to run.
  random.Seed(Hash(OwnerPtr() ? Owner().Path() : std::string(), plays++));
  emitting = true;
  emitTime = 0.0f;
  carry = 0.0f;
  waiting = NonNegative(delay);
  // Without a delay the burst exists as soon as Play returns; otherwise Advance emits it when
  // `waiting` runs out.
  if (waiting <= 0.0f) Emit(burst);
}

void ParticleSystem::Stop() { emitting = false; }

void ParticleSystem::Clear() {
  emitting = false;
  particles.clear();
}

void ParticleSystem::OnActivate() {
  JoinDrawSet(&DrawRegistry::particles, this, true);
  if (AnimationService* s = AnimationService::Find()) s->Add(*this);
  if (playOnActivate) Play();
}

void ParticleSystem::OnDeactivate() {
  JoinDrawSet(&DrawRegistry::particles, this, false);
  if (AnimationService* s = AnimationService::Find()) s->Remove(*this);
  Clear();
  // Forgets the last position, so a move made while inactive is not read as a burst of speed on
  // the next activation.
  moved = false;
}

void ParticleSystem::Advance(float deltaSeconds) {
  // Also keeps the division by deltaSeconds below valid.
  if (!std::isfinite(deltaSeconds) || deltaSeconds <= 0.0f) return;
  float speedShare = 1.0f;
  if (fullSpeed > 0.0f && OwnerPtr()) {
    // The object's own speed over the real step, before calm motion slows the effect.
    const glm::vec3 at = Owner().Position();
    const float moving = moved ? glm::length(at - lastPosition) / deltaSeconds : 0.0f;
    lastPosition = at;
    moved = true;
    // With minSpeed 2 and fullSpeed 6, moving at 3 gives a share of 0.25. A fullSpeed not above
    // minSpeed turns the ramp into a switch at minSpeed.
    speedShare = fullSpeed > minSpeed ? std::clamp((moving - minSpeed) / (fullSpeed - minSpeed), 0.0f, 1.0f)
                                      : (moving > minSpeed ? 1.0f : 0.0f);
  }
  if (calmSpeed != 1.0f && Engine::HasCurrent() && Engine::Current().reduceMotion)
    deltaSeconds *= NonNegative(calmSpeed);
  // A calmSpeed of 0 freezes the effect here, after lastPosition has been brought up to date.
  if (deltaSeconds <= 0.0f) return;
  const float life = NonNegative(lifetime);
  const float fall = std::isfinite(gravity) ? gravity : 0.0f;
  for (Particle& p : particles) {
    p.age += deltaSeconds;
    p.velocity.y -= fall * deltaSeconds;
    p.position += p.velocity * deltaSeconds;
  }
  // Dead particles go before Emit runs, which frees their room under the cap in the same step.
  particles.erase(std::remove_if(particles.begin(), particles.end(), [life](const Particle& p) { return p.age >= life; }),
                  particles.end());

  if (!emitting) return;
  if (waiting > 0.0f) {
    waiting -= deltaSeconds;
    if (waiting > 0.0f) return;
    waiting = 0.0f;
    Emit(burst);
  }
  const float length = NonNegative(duration);
  float window = deltaSeconds;
  if (loop) {
    // Only the clock wraps; `window` stays the full step, so no emission is lost at the seam. A
    // looping effect of zero duration still emits.
    emitTime = length > 0.0f ? std::fmod(emitTime + deltaSeconds, length) : 0.0f;
  } else {
    const float before = emitTime;
    emitTime = std::min(emitTime + deltaSeconds, length);
    // Within a hair of the end counts as the end, so 60 steps of 1/60 s emit for 1 s.
    if (emitTime + 1e-5f >= length) {
      emitTime = length;
      emitting = false;
    }
    // The last step counts only up to the end: at 0.95 s of a 1 s duration, a step of 0.1 s emits
    // for 0.05 s.
    window = emitTime - before;
  }
  // Fractions carry over: a rate of 20 with steps of 0.02 s adds 0.4 each time, so the third step
  // reaches 1.2, emits one and keeps 0.2.
  carry += NonNegative(rate) * speedShare * window;
  const float whole = std::floor(carry);
  carry -= whole;
  // Capped before the cast, because converting a float too large for an int is undefined.
  Emit(static_cast<int>(std::min(whole, static_cast<float>(ParticleCeiling))));
}

void ParticleSystem::Emit(int count) {
  const int cap = std::clamp(maxParticles, 0, ParticleCeiling);
  // Goes negative when maxParticles was lowered below the number alive; the next test then emits
  // nothing.
  count = std::min(count, cap - AliveCount());
  if (count <= 0 || !(NonNegative(lifetime) > 0.0f) || !OwnerPtr()) return;
  const glm::vec3 origin = localSpace ? glm::vec3(0.0f) : Owner().Position();
  const glm::vec3 forward = localSpace ? glm::vec3(0.0f, 0.0f, 1.0f) : Owner().Forward();
  // Two axes across the forward one span the cone.
  const glm::vec3 helper = std::abs(forward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  // The helper switches to x when forward is within about 26 degrees of vertical, where a cross
  // product with y would shrink towards zero and normalise badly.
  const glm::vec3 across = glm::normalize(glm::cross(helper, forward));
  const glm::vec3 across2 = glm::cross(forward, across);
  const float cosSpread = std::cos(glm::radians(std::clamp(std::isfinite(spread) ? spread : 0.0f, 0.0f, 180.0f)));
  const float launch = std::isfinite(speed) ? speed : 0.0f;
  // Holding inner to outer keeps the value under the square root below from going negative.
  const float outer = NonNegative(radius), inner = std::min(NonNegative(innerRadius), outer);
  for (int i = 0; i < count; ++i) {
    glm::vec3 from = origin;
    if (outer > 0.0f) {
      // Uniform over the ring's area.
      const float r = std::sqrt(inner * inner + (outer * outer - inner * inner) * random.Value());
      const float a = glm::two_pi<float>() * random.Value();
      from += (across * std::cos(a) + across2 * std::sin(a)) * r;
    }
    // Uniform over the cone's cap of the unit sphere.
    const float cosTheta = 1.0f + (cosSpread - 1.0f) * random.Value();
    // Rounding can push the squared cosine just past 1, and the root of a negative would be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = glm::two_pi<float>() * random.Value();
    const glm::vec3 dir = forward * cosTheta + (across * std::cos(phi) + across2 * std::sin(phi)) * sinTheta;
    particles.push_back({from, dir * launch, 0.0f});
  }
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& b) {
  b.Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnActivate", &ParticleSystem::playOnActivate)
      .Field("rate", &ParticleSystem::rate)
      .Field("burst", &ParticleSystem::burst)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("speed", &ParticleSystem::speed)
      .Field("size", &ParticleSystem::size)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("spread", &ParticleSystem::spread)
      .Field("color", &ParticleSystem::color)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("radius", &ParticleSystem::radius)
      .Field("innerRadius", &ParticleSystem::innerRadius)
      .Field("localSpace", &ParticleSystem::localSpace)
      .Field("stretch", &ParticleSystem::stretch)
      .Field("additive", &ParticleSystem::additive)
      .Field("calmSpeed", &ParticleSystem::calmSpeed)
      .Field("delay", &ParticleSystem::delay)
      .Field("minSpeed", &ParticleSystem::minSpeed)
      .Field("fullSpeed", &ParticleSystem::fullSpeed)
      .Op("Play", &ParticleSystem::Play)
      .Op("Stop", &ParticleSystem::Stop)
      .Op("Clear", &ParticleSystem::Clear)
      .Op("SetEnabled", &Component::SetEnabled);
}

}  // namespace ml
