// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>

#include "platform/object/component.h"

namespace ml {

template <class T>
class TypeBuilder;
class AudioClip;

// A sound on an object: clip, volume, pitch, loop, spatial blend and distances.
// Playback time runs on real time x pitch, so sounds go on while the game's time
// scale is 0, and stands still while the global listener is paused. A clip that
// does not loop stops at its end. The audio system advances every active source
// once a frame; a source started during a frame counts its time from the next.
// Hooks: OnActivate plays when `playOnActivate` is set; OnDeactivate stops.
// Sources made by AudioSystem::CreateSource (`removeWhenDone`) live for one
// playback: when it stops, at the clip's end, by Stop or by deactivation, their
// object is destroyed.
class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;  // data: the asset path of a .wav or .clip.json
  float volume = 1.0f;              // 0..1
  float pitch = 1.0f;               // playback speed: the clip lasts length / pitch real seconds; below 0 counts as 0
  bool loop = false;
  float spatialBlend = 1.0f;        // 0: heard the same everywhere; 1: fades with distance; between: mixed
  float minDistance = 1.0f;         // full gain up to this distance
  float maxDistance = 500.0f;       // the gain stops falling beyond this distance
  bool playOnActivate = false;
  // Heard through the listener's pause and its volume (the player's mute and the
  // effects volume still apply): a sound of a screen shown over a frozen game.
  bool ignoreListenerPause = false;
  bool removeWhenDone = false;      // set by the factory: the object goes when playback stops

  // Plays `clip` from its start (again, when already playing). Without a clip, or
  // on an inactive or disabled source, it logs a warning and does nothing.
  void Play();
  // Stops and rewinds; nothing when not playing.
  void Stop();
  bool IsPlaying() const { return playing; }
  float Time() const { return static_cast<float>(playTime); }  // seconds into the clip

  // Moves the playback time on by `realDeltaSeconds` x pitch and stops at the clip's
  // end (a looping clip wraps). Called by the audio system, which skips it while the
  // listener is paused.
  void Advance(float realDeltaSeconds);

  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<AudioSource>& b);

  // The backend's handle (a sound device's source id); 0 headless.
  unsigned backendId = 0;

 private:
  friend class AudioSystem;
  void End();  // playback stopped: tells the backend, removes a factory source

  bool playing = false;
  double playTime = 0.0;   // double, so that 60 frames of 1/60 s make a whole second
  uint64_t playFrame = 0;  // the frame Play was called in; not advanced in it
};

}  // namespace ml

// The audio system comes with its sources, for callers of the factory and the listener.
#include "platform/audio/audio_system.h"
