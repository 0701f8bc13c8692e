// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/audio/audio_system.h"
#include "platform/object/engine.h"

namespace ml {

// Time scale 1, listener at volume 1 and unpaused: what every front-end screen
// starts with, since a level may have left the game frozen or muted.
inline void ResumeTimeAndSound() {
  Engine::Current().SetTimeScale(1.0f);
  if (AudioSystem* audio = AudioSystem::Find()) {
    audio->listener.volume = 1.0f;
    audio->listener.paused = false;
  }
}

}  // namespace ml
