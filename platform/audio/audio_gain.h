// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

namespace ml {

class AudioSource;
struct AudioListener;

// The gain a backend gives a source, so that every backend (and the tests) agree.

// Inverse distance, clamped: 1 up to `minDistance`, then minDistance / distance,
// no lower beyond `maxDistance`. A min distance below 0.001 counts as 0.001; a max
// distance below the min counts as the min; a distance that is not a number as 0.
float DistanceAttenuation(float distance, float minDistance, float maxDistance);

// volume x listener volume (both clamped to 0..1) x the distance attenuation mixed
// in by `spatialBlend` (0: none, 1: all of it; clamped to 0..1).
float SourceGain(float volume, float listenerVolume, float spatialBlend, float distance, float minDistance,
                 float maxDistance);

// The gain of `source` as heard at the listener's position (the source's object's world position);
// a source that ignores the listener's pause ignores its volume too.
float EffectiveGain(const AudioSource& source, const AudioListener& listener);

}  // namespace ml
