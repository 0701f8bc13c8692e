// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <map>
#include <set>
#include <memory>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/audio/audio_backend.h"

namespace ml {

class AudioClip;

// Plays the audio model through OpenAL. The model works out each source's gain
// (volume, listener volume, distance between min and max distance), so OpenAL's own
// distance rolloff is off and positions serve only to place sounds left and right
// of the listener; 2D sources (spatial blend below 0.5) play at the listener. Pitch
// 0 pauses a source (OpenAL needs a pitch above 0). Clips become 16-bit mono
// buffers on first use and stay for the backend's life.
class OpenAlBackend final : public AudioBackend {
 public:
  // Opens the default device; null, after one log line, when there is none (the
  // game then keeps the silent backend).
  static std::unique_ptr<OpenAlBackend> Open();
  ~OpenAlBackend() override;

  void OnSourcePlay(AudioSource& source) override;
  void OnSourceStop(AudioSource& source) override;
  void OnSourceUpdate(AudioSource& source, float gain, float pitch, const glm::vec3& position) override;
  void SetListener(float volume, bool paused, const glm::vec3& position, const glm::quat& orientation) override;

 private:
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device(device), context(context) {}
  ALuint BufferFor(const AudioClip& clip);

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::map<const AudioClip*, ALuint> buffers;
  std::map<ALuint, bool> live;  // playing sources; true while paused because their pitch is 0
  std::set<ALuint> unpaused;    // playing sources that ignore the listener's pause
  bool paused = false;
};

}  // namespace ml
