// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/audio/audio_gain.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"

namespace ml {

namespace {
// Computes how loud a source is heard as a product of factors. EffectiveGain collects the values
// from the source, its object and the listener, and SourceGain multiplies them with the
// attenuation by distance. Volumes and blend that are not finite count as 0 there.
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

float DistanceAttenuation(float distance, float minDistance, float maxDistance) {
  const float lo = std::isfinite(minDistance) ? std::max(minDistance, 0.001f) : 0.001f;
  // hi is never below lo, as std::clamp needs, and lo is at least 0.001, so the division has no
  // zero divisor.
  const float hi = std::isfinite(maxDistance) ? std::max(maxDistance, lo) : lo;
  const float d = std::isfinite(distance) ? std::clamp(distance, lo, hi) : lo;
  return lo / d;
}

float SourceGain(float volume, float listenerVolume, float spatialBlend, float distance, float minDistance,
                 float maxDistance) {
  const float blend = Unit(spatialBlend);
  // With attenuation 0.4, a blend of 0.5 gives 0.7.
  const float spatial = 1.0f + blend * (DistanceAttenuation(distance, minDistance, maxDistance) - 1.0f);
  return Unit(volume) * Unit(listenerVolume) * spatial;
}

float EffectiveGain(const AudioSource& source, const AudioListener& listener) {
  if (listener.muted) return 0.0f;
  // A source without an owner counts as being at the listener.
  const float distance = source.OwnerPtr() ? glm::length(source.Owner().Position() - listener.position) : 0.0f;
  const bool music = source.OwnerPtr() && source.Owner().tag == "BGMusic";
  const float effects = music ? 1.0f : std::clamp(listener.effectsVolume, 0.0f, 1.0f);
  const float master = source.ignoreListenerPause ? 1.0f : listener.volume;
  return effects * SourceGain(source.volume, master, source.spatialBlend, distance, source.minDistance,
                              source.maxDistance);
}

}  // namespace ml
