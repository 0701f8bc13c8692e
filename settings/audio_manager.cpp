// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "settings/audio_manager.h"

#include "core/stored_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

Ref<AudioManager> AudioManager::instance;

void AudioManager::OnActivate() {
  Engine& engine = Engine::Current();
  if (instance) {
    // The rest still runs for a copy that is on its way out. Back in its scene,
    // the surviving music plays again if a level had stopped it.
    engine.Destroy(&Owner());
    if (AudioSource* music = instance->Owner().GetComponent<AudioSource>(); music && music->clip && !music->IsPlaying())
      music->Play();
  } else {
    instance = this;
    engine.MarkSurvivor(&Owner());
  }
  Log::Info(std::string("Is Music from Audio Manager: ") + (isMusic ? "True" : "False"));
  // Only makes sure both keys exist; the values are not applied.
  engine.store.SetFloat(keys::Music, engine.store.GetFloat(keys::Music));
  engine.store.SetFloat(keys::Volume, engine.store.GetFloat(keys::Volume));
}

void AudioManager::OnFirstFrame() { mySource = Owner().GetComponent<AudioSource>(); }

void AudioManager::SetVolume(float volume) {
  if (AudioSystem* audio = AudioSystem::Find()) audio->listener.volume = volume;
  Engine::Current().store.SetFloat(keys::Volume, volume);
}

void AudioManager::SetMusicVolume(float mVol) {
  if (AudioSource* source = mySource.Get()) source->volume = mVol;
  Engine::Current().store.SetFloat(keys::Music, mVol);
}

void AudioManager::Reflect(TypeBuilder<AudioManager>& b) {
  b.Field("isMusic", &AudioManager::isMusic)
      .Field("mySource", &AudioManager::mySource)
      .Op("SetVolume", &AudioManager::SetVolume)
      .Op("SetMusicVolume", &AudioManager::SetMusicVolume);
}

}  // namespace ml
