// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ml {

class AudioSource;

// What makes the sound: the audio system tells it what the model does, and the
// model stays the truth about timing (playing state, place in the clip, end of a
// clip). A backend plays `source.clip` from the start on OnSourcePlay, looping
// when `source.loop` is set, until OnSourceStop; it may keep its own handle in
// `source.backendId`. It never calls back into the model.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // The source starts (or restarts) its clip from the beginning.
  virtual void OnSourcePlay(AudioSource& source) = 0;
  // The source stopped: by Stop, at the end of its clip, on deactivation or before it goes.
  virtual void OnSourceStop(AudioSource& source) = 0;
  // Once per frame for every playing source: gain 0..1 (volume, listener volume and
  // distance), pitch >= 0 (0: standing still) and world position.
  virtual void OnSourceUpdate(AudioSource& source, float gain, float pitch, const glm::vec3& position) = 0;
  // Once per frame, before the sources: master volume 0..1, pause, and the pose
  // the listener hears from.
  virtual void SetListener(float volume, bool paused, const glm::vec3& position, const glm::quat& orientation) = 0;
};

// The headless backend: plays nothing. Time is kept by the model, so a run without
// a sound device behaves exactly like one with it.
class NullAudioBackend final : public AudioBackend {
 public:
  void OnSourcePlay(AudioSource&) override {}
  void OnSourceStop(AudioSource&) override {}
  void OnSourceUpdate(AudioSource&, float, float, const glm::vec3&) override {}
  void SetListener(float, bool, const glm::vec3&, const glm::quat&) override {}
};

}  // namespace ml
