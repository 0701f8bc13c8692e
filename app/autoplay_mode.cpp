// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <cstdio>
#include <iostream>

#include "app/app_setup.h"
#include "app/autoplay.h"
#include "app/modes.h"
#include "app/options.h"
#include "core/player_bank.h"
#include "platform/object/engine.h"

namespace ml {

int RunAutoplayMode(const Options& options) {
  Engine engine;
  int status = ExitOk;
  if (!StartEngineOrReport(engine, options, status)) return status;
  UseRecordingOpener(engine);
  // Without the train catalogue there is nothing to drive: stop with its error.
  std::string error;
  if (!PlayerBank::CheckLoadable(error)) {
    std::fprintf(stderr, "mainline: %s\n", error.c_str());
    return ExitFailed;
  }
  AutoplaySettings settings;
  settings.levels = options.levels > 0 ? options.levels : 1;
  settings.seed = options.seed;
  if (options.policy == "held") settings.policy = AutoplayPolicy::Held;
  else if (options.policy == "random") settings.policy = AutoplayPolicy::Random;
  const int result = RunAutoplay(engine, settings, std::cout);
  engine.store.Flush();
  return result == 0 ? ExitOk : ExitFailed;
}

}  // namespace ml
