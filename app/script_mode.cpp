// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/app_setup.h"
#include "app/modes.h"
#include "app/options.h"
#include "platform/object/engine.h"
#include "platform/scenario/scenario_runner.h"

namespace ml {

int RunScriptFile(const Options& options) {
  std::ifstream in(options.script, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mainline: --script: cannot read \"%s\"\n", options.script.c_str());
    return ExitUsage;
  }
  std::stringstream text;
  text << in.rdbuf();

  Engine engine;
  std::string error;
  int status = ExitOk;
  if (!StartEngine(engine, options, error, status)) {
    std::fprintf(stderr, "mainline: %s\n", error.c_str());
    return status;
  }
  const int result = RunScript(engine, text.str(), std::cout, options.script);
  engine.store.Flush();
  return result == 0 ? ExitOk : ExitFailed;
}

}  // namespace ml
