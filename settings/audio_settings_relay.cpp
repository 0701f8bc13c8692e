// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "settings/audio_settings_relay.h"

#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "settings/audio_manager.h"

namespace ml {

// Passes volume changes to the live AudioManager, looked up afresh on each call so no reference is
// kept here; without one the value is dropped with a warning, neither applied nor stored.
void AudioSettingsRelay::SetVolume(float volume) {
  if (AudioManager* manager = AudioManager::instance.Get()) manager->SetVolume(volume);
  else Log::Warning("AudioSettingsRelay: no audio manager to take the master volume");
}

void AudioSettingsRelay::SetMusicVolume(float mVol) {
  if (AudioManager* manager = AudioManager::instance.Get()) manager->SetMusicVolume(mVol);
  else Log::Warning("AudioSettingsRelay: no audio manager to take the music volume");
}

// Both operations carry the same names that AudioManager registers for its own.
void AudioSettingsRelay::Reflect(TypeBuilder<AudioSettingsRelay>& b) {
  b.Op("SetVolume", &AudioSettingsRelay::SetVolume).Op("SetMusicVolume", &AudioSettingsRelay::SetMusicVolume);
}

}  // namespace ml
