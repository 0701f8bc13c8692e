// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "settings/game_play_music_handler.h"

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

namespace {
constexpr int TrackCount = 4;
}  // namespace

void GamePlayMusicHandler::OnFirstFrame() {
  mySoruce = Owner().GetComponent<AudioSource>();
  // The level plays its own music: the menu music that survived the scene change
  // stops until the menu is entered again.
  for (SceneObject* o : Engine::Current().FindAllByTag("BGMusic"))
    if (o != &Owner())
      if (auto* menuMusic = o->GetComponent<AudioSource>(); menuMusic && menuMusic->IsPlaying()) menuMusic->Stop();
  PlayRandomClip();
}

void GamePlayMusicHandler::PlayRandomClip() {
  AudioSource* source = mySoruce.Get();
  const std::string where = "GamePlayMusicHandler on \"" + Owner().Path() + "\"";
  if (!source) {
    Log::Warning(where + ": no AudioSource on its object, no music");
    return;
  }
  if (adClips.empty()) {
    Log::Warning(where + ": adClips is empty, no music");
    return;
  }
  // The draw is always 0..3, so the random sequence is the same whatever the list holds.
  int index = Engine::Current().random.Range(0, TrackCount);
  const int count = static_cast<int>(adClips.size());
  if (count < TrackCount) {
    const int wrapped = index % count;
    Log::Warning(where + ": adClips has " + std::to_string(count) + " tracks, expected " +
                 std::to_string(TrackCount) + "; track " + std::to_string(index) + " plays as " +
                 std::to_string(wrapped));
    index = wrapped;
  }
  source->clip = adClips[static_cast<size_t>(index)];
  source->Play();
}

void GamePlayMusicHandler::Reflect(TypeBuilder<GamePlayMusicHandler>& b) {
  b.Field("adClips", &GamePlayMusicHandler::adClips)
      .Field("mySoruce", &GamePlayMusicHandler::mySoruce)
      .Op("PlayRandomClip", &GamePlayMusicHandler::PlayRandomClip);
}

}  // namespace ml
