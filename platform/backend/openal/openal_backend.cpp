// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/backend/openal/openal_backend.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"

namespace ml {

namespace {
// Our world has +x to the right of a viewer looking along +z; OpenAL's has it to
// the left, so x is mirrored on the way in.
glm::vec3 Mirror(const glm::vec3& v) { return {-v.x, v.y, v.z}; }
}  // namespace

// Each failure undoes what was opened before it. On success the context stays current, which the
// AL calls in the other methods rely on.
std::unique_ptr<OpenAlBackend> OpenAlBackend::Open() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Info("audio: no sound device; the game runs silent");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    Log::Info("audio: the sound device did not start; the game runs silent");
    return nullptr;
  }
  alDistanceModel(AL_NONE);  // the model's gain already holds the distance
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context));
}

OpenAlBackend::~OpenAlBackend() {
  for (auto& [clip, buffer] : buffers) alDeleteBuffers(1, &buffer);
  // A context must not be current when it is destroyed, and the device can close only after its
  // context is gone.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
}

// Clips are found by address and converted once, so later changes to a clip's samples are not
// heard.
ALuint OpenAlBackend::BufferFor(const AudioClip& clip) {
  auto it = buffers.find(&clip);
  if (it != buffers.end()) return it->second;
  std::vector<int16_t> pcm(clip.samples.size());
  for (size_t i = 0; i < pcm.size(); ++i) {
    // NaN would pass through clamp, so non-finite samples become silence. 0.5 gives 16383.5,
    // rounded to 16384; -1 gives -32767.
    const float s = std::isfinite(clip.samples[i]) ? std::clamp(clip.samples[i], -1.0f, 1.0f) : 0.0f;
    pcm[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
  }
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
               std::max(clip.sampleRate, 1));
  buffers[&clip] = buffer;
  return buffer;
}

void OpenAlBackend::OnSourcePlay(AudioSource& source) {
  if (!source.clip || source.clip->samples.empty()) return;
  ALuint id = source.backendId;
  // A source played again keeps its id; a new one is made only when there is none or OpenAL no
  // longer knows it.
  if (!id || !alIsSource(id)) {
    alGenSources(1, &id);
    source.backendId = id;
  }
  // OpenAL refuses a new buffer on a source that is playing or paused, so the stop comes first.
  alSourceStop(id);
  alSourcei(id, AL_BUFFER, static_cast<ALint>(BufferFor(*source.clip)));
  alSourcei(id, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
  // A relative source at the origin sits on the listener. A blend of exactly 0.5 counts as 3D.
  const bool flat = source.spatialBlend < 0.5f;
  alSourcei(id, AL_SOURCE_RELATIVE, flat ? AL_TRUE : AL_FALSE);
  alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(id, AL_GAIN, 0.0f);  // the first update sets the gain, before anything is heard
  live[id] = false;
  if (source.ignoreListenerPause) unpaused.insert(id);
  else unpaused.erase(id);
  alSourcePlay(id);
  // A sound started during the pause is held at once; being in live, it is started by SetListener
  // when the pause ends.
  if (paused && !source.ignoreListenerPause) alSourcePause(id);
}

void OpenAlBackend::OnSourceStop(AudioSource& source) {
  const ALuint id = source.backendId;
  if (!id || !alIsSource(id)) return;
  alSourceStop(id);
  alSourcei(id, AL_BUFFER, 0);
  alDeleteSources(1, &id);
  live.erase(id);
  unpaused.erase(id);
  // Zero makes later updates return early and the next play create a new source.
  source.backendId = 0;
}

void OpenAlBackend::OnSourceUpdate(AudioSource& source, float gain, float pitch, const glm::vec3& position) {
  const ALuint id = source.backendId;
  if (!id || !alIsSource(id)) return;
  alSourcef(id, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
  if (source.spatialBlend >= 0.5f) {
    const glm::vec3 p = Mirror(position);
    alSource3f(id, AL_POSITION, p.x, p.y, p.z);
  }
  if (pitch <= 0.0f) {
    // Pauses only on the first update at pitch 0; the flag keeps SetListener from resuming the
    // source meanwhile.
    if (!live[id]) alSourcePause(id);
    live[id] = true;
    return;
  }
  alSourcef(id, AL_PITCH, std::min(pitch, 8.0f));
  // Both holds must be gone. If pitch returns to 1 while the listener is paused, nothing plays
  // here, but the flag is cleared below and SetListener resumes the source later.
  if (live[id] && (!paused || unpaused.count(id))) alSourcePlay(id);  // resumes from where it paused
  live[id] = false;
}

void OpenAlBackend::SetListener(float volume, bool pause, const glm::vec3& position, const glm::quat& orientation) {
  (void)volume;  // already in every source's gain
  const glm::vec3 p = Mirror(position);
  alListener3f(AL_POSITION, p.x, p.y, p.z);
  // The listener looks along its own +z; the rotated vectors are mirrored like the positions, or
  // left and right would swap.
  const glm::vec3 forward = Mirror(orientation * glm::vec3(0.0f, 0.0f, 1.0f));
  const glm::vec3 up = Mirror(orientation * glm::vec3(0.0f, 1.0f, 0.0f));
  const ALfloat at[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
  alListenerfv(AL_ORIENTATION, at);
  // The listener moves on every call, but sources are touched only when the pause changes.
  if (pause == paused) return;
  paused = pause;
  for (const auto& [id, held] : live) {
    if (unpaused.count(id)) continue;
    if (paused) alSourcePause(id);
    else if (!held) alSourcePlay(id);  // resumes where it paused
  }
}

}  // namespace ml
