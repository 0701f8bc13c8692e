// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <cmath>
#include <cstdio>

#include "app/app_setup.h"
#include "app/modes.h"
#include "app/options.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"

namespace ml {

// Steps the game without a window for a set stretch of game time, 10 seconds unless one is given,
// then flushes the store and logs where it ended. A quit by the game ends the loop early but still
// returns ExitOk.
int RunHeadless(const Options& options) {
  Engine engine;
  int status = ExitOk;
  if (!StartEngineOrReport(engine, options, status)) return status;
  UseRecordingOpener(engine);
  constexpr float FrameSeconds = 1.0f / 60.0f;
  const double seconds = options.afterSeconds >= 0.0 ? options.afterSeconds : 10.0;
  // Rounded because 1/60 as a float is slightly too large: 10 seconds gives about 599.99997, which
  // truncation would make 599.
  const long long frames = std::llround(seconds / FrameSeconds);
  long long stepped = 0;
  while (stepped < frames && !engine.quitRequested) {
    engine.Step(FrameSeconds);
    ++stepped;
  }
  engine.store.Flush();
  Log::Info("mainline: stepped " + std::to_string(stepped) + " frames headless; scene \"" + engine.SceneName() +
            "\"" + (engine.quitRequested ? "; the game quit" : ""));
  return ExitOk;
}

}  // namespace ml
