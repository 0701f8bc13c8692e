// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "platform/anim/animation_service.h"
#include "platform/object/scene_object.h"
#include "platform/reflect/type_builder.h"

namespace ml {

namespace {

constexpr int ParticleCeiling = 10000;  // guards against a runaway maxParticles in data

float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

// FNV-1a: the same effect at the same place in the scene draws the same directions.
uint64_t Hash(const std::string& text, uint64_t salt) {
  uint64_t h = 1469598103934665603ull ^ salt;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace

void ParticleSystem::Play() {
  random.Seed(Hash(OwnerPtr() ? Owner().Path() : std::string(), plays++));
  emitting = true;
  emitTime = 0.0f;
  carry = 0.0f;
  Emit(burst);
}

void ParticleSystem::Stop() { emitting = false; }

void ParticleSystem::Clear() {
  emitting = false;
  particles.clear();
}

void ParticleSystem::OnActivate() {
  if (AnimationService* s = AnimationService::Find()) s->Add(*this);
  if (playOnActivate) Play();
}

void ParticleSystem::OnDeactivate() {
  if (AnimationService* s = AnimationService::Find()) s->Remove(*this);
  Clear();
}

void ParticleSystem::Advance(float deltaSeconds) {
  if (!std::isfinite(deltaSeconds) || deltaSeconds <= 0.0f) return;
  const float life = NonNegative(lifetime);
  const float fall = std::isfinite(gravity) ? gravity : 0.0f;
  for (Particle& p : particles) {
    p.age += deltaSeconds;
    p.velocity.y -= fall * deltaSeconds;
    p.position += p.velocity * deltaSeconds;
  }
  particles.erase(std::remove_if(particles.begin(), particles.end(), [life](const Particle& p) { return p.age >= life; }),
                  particles.end());

  if (!emitting) return;
  const float length = NonNegative(duration);
  float window = deltaSeconds;
  if (loop) {
    emitTime = length > 0.0f ? std::fmod(emitTime + deltaSeconds, length) : 0.0f;
  } else {
    const float before = emitTime;
    emitTime = std::min(emitTime + deltaSeconds, length);
    // Within a hair of the end counts as the end, so 60 steps of 1/60 s emit for 1 s.
    if (emitTime + 1e-5f >= length) {
      emitTime = length;
      emitting = false;
    }
    window = emitTime - before;
  }
  carry += NonNegative(rate) * window;
  const float whole = std::floor(carry);
  carry -= whole;
  Emit(static_cast<int>(std::min(whole, static_cast<float>(ParticleCeiling))));
}

void ParticleSystem::Emit(int count) {
  const int cap = std::clamp(maxParticles, 0, ParticleCeiling);
  count = std::min(count, cap - AliveCount());
  if (count <= 0 || !(NonNegative(lifetime) > 0.0f) || !OwnerPtr()) return;
  const glm::vec3 origin = Owner().Position();
  const glm::vec3 forward = Owner().Forward();
  // Two axes across the forward one span the cone.
  const glm::vec3 helper = std::abs(forward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 across = glm::normalize(glm::cross(helper, forward));
  const glm::vec3 across2 = glm::cross(forward, across);
  const float cosSpread = std::cos(glm::radians(std::clamp(std::isfinite(spread) ? spread : 0.0f, 0.0f, 180.0f)));
  const float launch = std::isfinite(speed) ? speed : 0.0f;
  for (int i = 0; i < count; ++i) {
    // Uniform over the cone's cap of the unit sphere.
    const float cosTheta = 1.0f + (cosSpread - 1.0f) * random.Value();
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = glm::two_pi<float>() * random.Value();
    const glm::vec3 dir = forward * cosTheta + (across * std::cos(phi) + across2 * std::sin(phi)) * sinTheta;
    particles.push_back({origin, dir * launch, 0.0f});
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
      .Op("Play", &ParticleSystem::Play)
      .Op("Stop", &ParticleSystem::Stop)
      .Op("Clear", &ParticleSystem::Clear)
      .Op("SetEnabled", &Component::SetEnabled);
}

}  // namespace ml
