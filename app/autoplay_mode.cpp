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
  std::string error;
  int status = ExitOk;
  if (!StartEngine(engine, options, error, status)) {
    std::fprintf(stderr, "mainline: %s\n", error.c_str());
    return status;
  }
  // Without the train catalogue there is nothing to drive: stop with its error.
  if (!PlayerBank::CheckLoadable(error)) {
    std::fprintf(stderr, "mainline: %s\n", error.c_str());
    return ExitFailed;
  }
  AutoplaySettings settings;
  settings.levels = options.levels > 0 ? options.levels : 1;
  const int result = RunAutoplay(engine, settings, std::cout);
  engine.store.Flush();
  return result == 0 ? ExitOk : ExitFailed;
}

}  // namespace ml
