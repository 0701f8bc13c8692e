// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_listener.h"
#include "platform/object/engine.h"

namespace ml {

class AudioClip;
class AudioSource;

// The audio service: owns the global listener and the backend, advances every
// active source on real time in the sound phase of the frame (nothing while the
// listener is paused), hands the backend each playing source's gain, pitch and
// position, and makes one-shot sources. The backend is the null one until the
// application plugs a real one in.
class AudioSystem : public EngineService {
 public:
  AudioSystem();
  ~AudioSystem() override;

  AudioListener listener;
  // Told of every source as it starts playing; the scenario runner counts them.
  std::function<void(const AudioSource&)> sourceStarted;

  void Advance(Engine& engine) override;

  // A new child object `name` under `owner` (at its origin) with a source playing
  // `clip` at once with the given volume, distances and looping, spatial blend 1
  // (positioned at the owner), removed when playback stops. Never null for a live
  // owner: without a clip, or under an inactive owner, the source cannot play, a
  // warning is logged and the object goes at the end of the frame. Null, with an
  // error logged, when `owner` is already destroyed.
  AudioSource* CreateSource(SceneObject& owner, const std::string& name, const AudioClip* clip, float volume,
                            float minDistance, float maxDistance, bool loop = false);

  // Replaces the backend (null: the null backend); sources already playing start on the new one.
  void SetBackend(std::unique_ptr<AudioBackend> newBackend);
  AudioBackend& Backend() { return *backend; }

  // Active sources, kept by their OnActivate/OnDeactivate.
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  std::vector<AudioSource*> ActiveSources() const;

  // The service of the current engine, or null when there is none.
  static AudioSystem* Find();

 private:
  std::unique_ptr<AudioBackend> backend;
  std::vector<Ref<AudioSource>> sources;
};

}  // namespace ml
