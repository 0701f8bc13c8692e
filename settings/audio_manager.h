// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

class AudioSource;

// The persistent sound settings: the master volume slider and the music slider
// call it. The first manager to be activated claims `instance` and survives every
// scene load; any manager activated while a live `instance` exists (a copy in a
// scene entered again, or the survivor itself switched off and on) removes its
// own object at the end of the frame. Activation also logs `isMusic` and rewrites
// "Volume" and "Music" unchanged, so both keys exist; nothing applies them.
// Hooks: OnActivate (claim, log, keys); OnFirstFrame takes the music source on its
// own object.
class AudioManager : public Behaviour {
 public:
  // The surviving manager; absent once it is destroyed.
  static Ref<AudioManager> instance;

  bool isMusic = false;     // only written to the log on activation
  Ref<AudioSource> mySource;  // the music source on this object, from the first frame

  // Master volume slider: listener volume = `volume` (0..1), stored under "Volume".
  void SetVolume(float volume);
  // Music slider: the music source's volume = `mVol` (0..1), stored under "Music".
  // Without a music source only the stored value changes.
  void SetMusicVolume(float mVol);

  void OnActivate() override;
  void OnFirstFrame() override;
  static void Reflect(TypeBuilder<AudioManager>& b);
};

}  // namespace ml
