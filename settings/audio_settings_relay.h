// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

// Passes a settings slider's value on to the surviving audio manager. A menu's
// own AudioManager copy removes its object when the menu is entered again, so the
// sliders bind to this relay, which lives in their scene, instead.
class AudioSettingsRelay : public Behaviour {
 public:
  // AudioManager::instance's SetVolume / SetMusicVolume; without one, logged and ignored.
  void SetVolume(float volume);
  void SetMusicVolume(float mVol);
  static void Reflect(TypeBuilder<AudioSettingsRelay>& b);
};

}  // namespace ml
