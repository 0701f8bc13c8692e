// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>

namespace ml {

// The clocks of the current frame. Game time is real time stretched by the time
// scale; at time scale 0 it stands still while real time runs on.
struct FrameTime {
  float timeScale = 1.0f;
  float deltaTime = 0.0f;      // game seconds of this frame
  float realDeltaTime = 0.0f;  // real seconds of this frame
  double gameTime = 0.0;       // game seconds since start
  double realTime = 0.0;       // real seconds since start
  uint64_t frame = 0;          // frames stepped so far
  uint64_t timeScaleWrites = 0;  // Engine::SetTimeScale calls so far (who changed it since?)
};

}  // namespace ml
