// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

class AudioSource;
class Canvas;

// Plays `sound` each time `screen` starts to be drawn (a result screen's jingle).
// Hooks: OnFrame.
class PlayOnShow : public Behaviour {
 public:
  Ref<Canvas> screen;
  Ref<AudioSource> sound;

  void OnFrame() override;
  static void Reflect(TypeBuilder<PlayOnShow>& b);

 private:
  bool shownBefore = false;
};

}  // namespace ml
