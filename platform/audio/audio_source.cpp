// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

namespace {
// Ends within this much of the clip's end: float frame deltas add up a hair short.
constexpr double EndTolerance = 1e-6;
}  // namespace

// Keeps a source's playing state and its place in the clip, and tells the backend, the captions
// and the `sourceStarted` hook when it starts. Activation registers the source with the audio
// system, whose pass over the sources calls Advance. Stop, the end of the clip and a clip that has
// become null all lead to End, the one place that rewinds, tells the backend and removes a factory
// source.
void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning("AudioSource on \"" + (OwnerPtr() ? Owner().Path() : std::string("?")) +
                 "\" cannot play while inactive or disabled");
    return;
  }
  if (!clip) {
    Log::Warning("AudioSource on \"" + Owner().Path() + "\" has no clip to play");
    return;
  }
  playing = true;
  playTime = 0.0;
  playFrame = Engine::HasCurrent() ? Engine::Current().time.frame : 0;
  if (Engine::HasCurrent()) Engine::Current().captions.OnSound(clip->name, Engine::Current().time.realTime);
  if (AudioSystem* system = AudioSystem::Find()) {
    system->Backend().OnSourcePlay(*this);
    if (system->sourceStarted) system->sourceStarted(*this);
  }
}

void AudioSource::Stop() {
  if (!playing) return;
  End();
}

void AudioSource::End() {
  // Cleared before the backend is told, so a later Stop, such as the one in OnDeactivate, returns
  // at once.
  playing = false;
  playTime = 0.0;
  if (AudioSystem* system = AudioSystem::Find()) system->Backend().OnSourceStop(*this);
  if (removeWhenDone && Engine::HasCurrent()) Engine::Current().Destroy(OwnerPtr());
}

void AudioSource::Advance(float realDeltaSeconds) {
  if (!playing) return;
  if (!clip) {
    End();
    return;
  }
  // A pitch that is negative or not finite counts as 0: the time stands still and the source stays
  // playing.
  const double speed = std::isfinite(pitch) && pitch > 0.0f ? pitch : 0.0;
  const double step = std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0.0f ? realDeltaSeconds : 0.0;
  playTime += step * speed;
  const double length = clip->length;
  if (playTime + EndTolerance < length) return;
  // The overshoot is kept: a 2 s clip that reaches 2.5 s goes on at 0.5 s.
  if (loop) {
    // A looping clip of no length stands at its start.
    playTime = length > 0.0 ? std::fmod(playTime, length) : 0.0;
    // A time just short of the end also gets here through the tolerance, and fmod leaves it as it
    // is. It counts as a full turn and goes to 0.
    if (length - playTime <= EndTolerance) playTime = 0.0;
    return;
  }
  End();
}

void AudioSource::OnActivate() {
  if (AudioSystem* system = AudioSystem::Find()) system->Register(*this);
  if (playOnActivate) Play();
}

void AudioSource::OnDeactivate() {
  Stop();
  if (AudioSystem* system = AudioSystem::Find()) system->Unregister(*this);
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& b) {
  b.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Field("playOnActivate", &AudioSource::playOnActivate)
      .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
      .Op("Play", &AudioSource::Play)
      .Op("Stop", &AudioSource::Stop);
}

}  // namespace ml
