// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The program: parses the command line and runs the chosen mode.
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_setup.h"
#include "app/modes.h"
#include "app/options.h"

namespace {

// Every mode, with its run function; null where this build does not have it yet.
struct ModeEntry {
  ml::Mode mode;
  const char* what;
  int (*run)(const ml::Options&);
};

constexpr ModeEntry Modes[] = {
    {ml::Mode::Window, "the window (--windowed, --fullscreen)", nullptr},
    {ml::Mode::Headless, "--headless", ml::RunHeadless},
    {ml::Mode::Script, "--script", ml::RunScriptFile},
    {ml::Mode::Screenshot, "--screenshot", nullptr},
    {ml::Mode::Autoplay, "--autoplay", nullptr},
    {ml::Mode::Validate, "--validate", nullptr},
};

}  // namespace

int main(int argc, char** argv) {
  ml::Options options;
  std::string error;
  if (!ml::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "mainline: %s\n\n%s", error.c_str(), ml::Usage().c_str());
    return ml::ExitUsage;
  }
  const ml::Mode mode = ml::ModeOf(options);
  if (mode == ml::Mode::Help) {
    std::fputs(ml::Usage().c_str(), stdout);
    return ml::ExitOk;
  }
  for (const ModeEntry& m : Modes) {
    if (m.mode != mode) continue;
    if (m.run) return m.run(options);
    std::fprintf(stderr, "mainline: %s is not available in this build\n", m.what);
    return ml::ExitUsage;
  }
  std::fprintf(stderr, "mainline: no such mode\n");
  return ml::ExitUsage;
}
