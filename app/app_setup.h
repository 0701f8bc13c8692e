// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

namespace ml {

class Engine;
struct Options;

// Exit statuses of the program.
constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;  // a script failed, the assets or a scene did not load
constexpr int ExitUsage = 2;   // an unknown flag, a bad value, a mode this build lacks

// The assets folder: --assets, else $MAINLINE_ASSETS, else the source tree's assets/.
std::string AssetsDir(const Options& options);

// Sets the engine up as the game starts: engine and game types, services, the
// store (emptied with --fresh), the assets and build list, the screen size, and
// the start scene (--scene or build index 0). False with `error` and the exit
// status to use when something is wrong.
bool StartEngine(Engine& engine, const Options& options, std::string& error, int& status);
// StartEngine for the modes: the error goes to standard error as "mainline: ...".
bool StartEngineOrReport(Engine& engine, const Options& options, int& status);
// Headless runs open no web addresses: the link handler's opener only logs them,
// and the handler keeps the last one for scripts to read ("linkOpened").
void UseRecordingOpener(Engine& engine);

}  // namespace ml
