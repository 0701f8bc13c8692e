// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "util/play_on_show.h"

#include "platform/audio/audio_source.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

void PlayOnShow::OnFrame() {
  const Canvas* canvas = screen.Get();
  const bool shown = canvas && canvas->drawing;
  if (shown && !shownBefore)
    if (AudioSource* s = sound.Get()) s->Play();
  shownBefore = shown;
}

void PlayOnShow::Reflect(TypeBuilder<PlayOnShow>& b) {
  b.Field("screen", &PlayOnShow::screen).Field("sound", &PlayOnShow::sound);
}

}  // namespace ml
