// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The program: parses the command line and runs the chosen mode.
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_setup.h"
#include "app/modes.h"
#include "app/options.h"
#ifdef MAINLINE_HAS_DESKTOP
#include <iostream>

#include "platform/backend/desktop_app.h"
#include "platform/object/engine.h"
#include "platform/scenario/scenario_runner.h"
#endif

namespace {

#ifdef MAINLINE_HAS_DESKTOP
// The window, and the screenshot taken from it: after --after seconds, or when
// the --script ends (the script drives the engine instead of the window loop).
int RunWindow(const ml::Options& options) {
  std::string script;
  if (!options.script.empty() && !ml::ReadScriptFile(options, script)) return ml::ExitUsage;
  ml::Engine engine;
  int status = ml::ExitOk;
  if (!ml::StartEngineOrReport(engine, options, status)) return status;
  ml::DesktopOptions desktop;
  desktop.fullscreen = options.fullscreen;
  desktop.width = options.width;
  desktop.height = options.height;
  desktop.screenshotPath = options.screenshot;
  desktop.screenshotAfterSeconds = options.afterSeconds >= 0.0 ? options.afterSeconds : 0.0;
  desktop.drawEveryFrame = options.bench || options.script.empty();
  if (!options.script.empty())
    desktop.drive = [&](ml::Engine& e) { return ml::RunScript(e, script, std::cout, options.script); };
  return ml::RunDesktop(engine, desktop) == 0 ? ml::ExitOk : ml::ExitFailed;
}
constexpr int (*WindowRun)(const ml::Options&) = RunWindow;
constexpr int (*LayoutCheckRun)(const ml::Options&) = ml::RunLayoutCheck;
constexpr int (*ContrastProbeRun)(const ml::Options&) = ml::RunContrastProbe;
#else
constexpr int (*WindowRun)(const ml::Options&) = nullptr;
constexpr int (*LayoutCheckRun)(const ml::Options&) = nullptr;
constexpr int (*ContrastProbeRun)(const ml::Options&) = nullptr;
#endif

// Every mode, with its run function; null where this build does not have it yet.
struct ModeEntry {
  ml::Mode mode;
  const char* what;
  int (*run)(const ml::Options&);
};

constexpr ModeEntry Modes[] = {
    {ml::Mode::Window, "the window (--windowed, --fullscreen)", WindowRun},
    {ml::Mode::Headless, "--headless", ml::RunHeadless},
    {ml::Mode::Script, "--script", ml::RunScriptFile},
    {ml::Mode::Screenshot, "--screenshot", WindowRun},
    {ml::Mode::Autoplay, "--autoplay", ml::RunAutoplayMode},
    {ml::Mode::Validate, "--validate", ml::RunValidate},
    {ml::Mode::LayoutCheck, "--layout-check", LayoutCheckRun},
    {ml::Mode::ContrastProbe, "--contrast-probe", ContrastProbeRun},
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
