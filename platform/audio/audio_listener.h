// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/object/object.h"

namespace ml {

class SceneObject;

// The global listener, obeyed by every source. Set `volume` and `paused` freely;
// `position` and `orientation` are written by the audio system every frame.
struct AudioListener {
  // Master volume; every source's gain is multiplied by it, clamped to 0..1.
  float volume = 1.0f;
  // Sound effects' share, multiplied in for every source but the music (sources
  // on objects tagged "BGMusic"), clamped to 0..1.
  float effectsVolume = 1.0f;
  // While paused no source's playback time advances and the backend is silent
  // (but for sources that ignore the pause); sources keep their place and go on
  // when it is unpaused.
  bool paused = false;
  // While muted every source plays on, heard at gain 0 (the player's mute button).
  bool muted = false;
  // The object the listener hears from (the active camera); unset or gone: the origin.
  Ref<SceneObject> follow;
  glm::vec3 position{0.0f};
  glm::quat orientation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace ml
