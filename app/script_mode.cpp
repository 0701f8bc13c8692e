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

// On failure text is left untouched. Binary mode hands the script over byte for byte, without
// translating line ends.
bool ReadScriptFile(const Options& options, std::string& text) {
  std::ifstream in(options.script, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mainline: --script: cannot read \"%s\"\n", options.script.c_str());
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// The file is read before the engine starts, so a wrong path fails early as a usage error, while a
// script that runs and fails gives ExitFailed.
int RunScriptFile(const Options& options) {
  std::string text;
  if (!ReadScriptFile(options, text)) return ExitUsage;

  Engine engine;
  int status = ExitOk;
  if (!StartEngineOrReport(engine, options, status)) return status;
  UseRecordingOpener(engine);
  const int result = RunScript(engine, text, std::cout, options.script);
  // Flushed before the result is looked at, so it happens for failed scripts too.
  engine.store.Flush();
  return result == 0 ? ExitOk : ExitFailed;
}

}  // namespace ml
