// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"
#include "platform/reflect/event_list.h"

namespace ml {

class AudioSource;
class Slider;

// The settings panel's music control: drives the background music source (the
// object tagged "BGMusic") from `slider` and can silence the master volume.
// Nothing here is stored. Hooks: OnFirstFrame finds the music source;
// OnDeactivate runs `onDeactivated`.
class BGMusicHandler : public Behaviour {
 public:
  EventList onDeactivated;  // run each time the panel is switched off
  Ref<Slider> slider;          // the music slider
  Ref<AudioSource> mySource;   // the "BGMusic" source, found on the first frame

  // The music source's volume = the slider's current value; inert without either.
  void SetMusicVolume();
  // Listener volume = 0, logged as "Listner Volume: 0".
  void SetVolume();

  void OnFirstFrame() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<BGMusicHandler>& b);
};

}  // namespace ml
