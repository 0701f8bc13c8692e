// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "settings/bg_music_handler.h"

#include <sstream>

#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

void BGMusicHandler::OnFirstFrame() {
  // The music of this scene wins over one that survived from the menu, so the
  // slider of a level's panel turns the level's music.
  SceneObject* music = nullptr;
  for (SceneObject* o : Engine::Current().FindAllByTag("BGMusic")) {
    if (!music) music = o;
    if (!o->Survives()) {
      music = o;
      break;
    }
  }
  mySource = music ? music->GetComponent<AudioSource>() : nullptr;
}

void BGMusicHandler::SetMusicVolume() {
  AudioSource* source = mySource.Get();
  const Slider* s = slider.Get();
  if (source && s) source->volume = s->Value();
}

void BGMusicHandler::SetVolume() {
  AudioSystem* audio = AudioSystem::Find();
  if (!audio) return;
  audio->listener.volume = 0.0f;
  std::ostringstream line;
  line << "Listner Volume: " << audio->listener.volume;
  Log::Info(line.str());
}

void BGMusicHandler::OnDeactivate() { onDeactivated.Invoke(); }

void BGMusicHandler::Reflect(TypeBuilder<BGMusicHandler>& b) {
  b.Field("onDeactivated", &BGMusicHandler::onDeactivated)
      .Field("slider", &BGMusicHandler::slider)
      .Field("mySource", &BGMusicHandler::mySource)
      .Op("SetMusicVolume", &BGMusicHandler::SetMusicVolume)
      .Op("SetVolume", &BGMusicHandler::SetVolume);
}

}  // namespace ml
