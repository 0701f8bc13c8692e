// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include "platform/object/behaviour.h"

namespace ml {

class AudioClip;
class AudioSource;

// The gameplay music: on its first frame it puts one of the first four tracks of
// `adClips`, drawn at random, on the audio source of its own object and plays it
// (looping as the source is set up). Hook: OnFirstFrame.
class GamePlayMusicHandler : public Behaviour {
 public:
  Ref<AudioSource> mySoruce;                // the source on this object, from the first frame
  std::vector<const AudioClip*> adClips;   // four tracks; any beyond the fourth are never picked

  // Draws 0..3 from the game's random source and plays that track. With fewer than
  // four tracks the draw wraps round the ones there are (one log line); with none,
  // or without a source, it logs and plays nothing.
  void PlayRandomClip();

  void OnFirstFrame() override;
  static void Reflect(TypeBuilder<GamePlayMusicHandler>& b);
};

}  // namespace ml
