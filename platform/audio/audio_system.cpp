// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_gain.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"

namespace ml {

// Drives the sounds once per frame: it takes the listener's pose from the object it follows,
// passes it to the backend, advances the playing sources and reports gain, pitch and position for
// those still playing. Sources join and leave the list through Register and Unregister, and
// CreateSource builds one that removes its own object. The backend is never null, because the
// constructor and SetBackend both fall back to the silent one.
AudioSystem::AudioSystem() : backend(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Find() { return Engine::HasCurrent() ? Engine::Current().Service<AudioSystem>() : nullptr; }

void AudioSystem::Advance(Engine& engine) {
  if (SceneObject* ears = listener.follow.Get(); ears && !ears->IsDestroyed()) {
    listener.position = ears->Position();
    listener.orientation = ears->Rotation();
  } else {
    listener.position = glm::vec3(0.0f);
    listener.orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  }
  const float masterVolume = std::isfinite(listener.volume) ? std::clamp(listener.volume, 0.0f, 1.0f) : 0.0f;
  backend->SetListener(masterVolume, listener.paused, listener.position, listener.orientation);

  const float delta = engine.time.realDeltaTime;
  const uint64_t frame = engine.time.frame;
  // By index: a source's end only queues its object's destruction, but stay safe
  // should a backend or a hook add sources meanwhile.
  for (size_t i = 0; i < sources.size(); ++i) {
    AudioSource* s = sources[i].Get();
    if (!s || !s->playing) continue;
    if ((!listener.paused || s->ignoreListenerPause) && s->playFrame != frame) s->Advance(delta);
    // Advance may have ended the clip, and End has then already told the backend to stop, so no
    // update may follow.
    if (!s->playing) continue;
    const float pitch = std::isfinite(s->pitch) ? std::max(s->pitch, 0.0f) : 0.0f;
    backend->OnSourceUpdate(*s, EffectiveGain(*s, listener), pitch, s->Owner().Position());
  }
  // Unregister empties a slot without removing it, so the indexes of the loop above hold even if a
  // source leaves during it. The empty slots go here.
  sources.erase(std::remove_if(sources.begin(), sources.end(), [](const Ref<AudioSource>& r) { return !r; }),
                sources.end());
}

AudioSource* AudioSystem::CreateSource(SceneObject& owner, const std::string& name, const AudioClip* clip,
                                       float volume, float minDistance, float maxDistance, bool loop) {
  if (owner.IsDestroyed()) {
    Log::Error("cannot create the sound \"" + name + "\" under a destroyed object");
    return nullptr;
  }
  Engine& engine = Engine::Current();
  SceneObject* object = engine.CreateObject(name, &owner);
  auto* source = object->AddComponent<AudioSource>();
  source->clip = clip;
  source->volume = volume;
  source->minDistance = minDistance;
  source->maxDistance = maxDistance;
  source->loop = loop;
  source->spatialBlend = 1.0f;
  source->removeWhenDone = true;
  // The fields are set first because Play needs the clip and the backend may read `loop` in
  // OnSourcePlay.
  source->Play();
  // One that cannot play would otherwise be left behind for good.
  if (!source->IsPlaying()) engine.Destroy(object);
  return source;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> newBackend) {
  // The new backend is told of the sources that are playing now; their own playback time is left
  // alone.
  backend = newBackend ? std::move(newBackend) : std::make_unique<NullAudioBackend>();
  for (const Ref<AudioSource>& r : sources)
    if (AudioSource* s = r.Get(); s && s->playing) backend->OnSourcePlay(*s);
}

// A source listed twice would be advanced twice per frame, so a known one is not added again.
void AudioSystem::Register(AudioSource& source) {
  for (const Ref<AudioSource>& r : sources)
    if (r.Get() == &source) return;
  sources.emplace_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
  for (Ref<AudioSource>& r : sources)
    if (r.Get() == &source) r.Reset();
}

std::vector<AudioSource*> AudioSystem::ActiveSources() const {
  std::vector<AudioSource*> out;
  for (const Ref<AudioSource>& r : sources)
    if (AudioSource* s = r.Get()) out.push_back(s);
  return out;
}

}  // namespace ml
