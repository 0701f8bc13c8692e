// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/component.h"

namespace ml {

template <class T>
class TypeBuilder;
class AudioClip;
class SceneObject;

// A sound on an object: clip, volume, pitch, loop, spatial blend (0 = not
// positioned, 1 = positioned in space), distances. Playback time runs on real
// time and stops while the listener is paused.
class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  float spatialBlend = 1.0f;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  bool playOnActivate = false;
  bool removeWhenDone = false;  // set by the factory: the object goes when the clip ends

  void Play();
  void Stop();
  bool IsPlaying() const { return playing; }
  float Time() const { return playTime; }  // seconds into the clip

  void Advance(float realDeltaSeconds);
  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<AudioSource>& b);

  // The backend's handle (a sound device's source id); 0 headless.
  unsigned backendId = 0;

 private:
  bool playing = false;
  float playTime = 0.0f;
};

// The global listener: volume 0..1 and pause, obeyed by every source.
struct AudioListener {
  float volume = 1.0f;
  bool paused = false;
};

// The audio service: advances sources on real time, owns the listener and the
// factory of one-shot sources.
class AudioSystem : public EngineService {
 public:
  void Advance(Engine& engine) override;

  AudioListener listener;

  // A new child object `name` under `owner` with a source playing `clip` at once,
  // not looping, removed when the clip has ended.
  AudioSource* CreateSource(SceneObject& owner, const std::string& name, const AudioClip* clip, float volume,
                            float minDistance, float maxDistance, bool loop = false);
};

}  // namespace ml
