// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ml {

// What the command line asked for. Flags take their value as the next argument or
// after "=" ("--width 800", "--width=800").
struct Options {
  bool help = false;
  bool windowed = false;
  bool fullscreen = false;
  int width = 0;   // 0: the platform's default
  int height = 0;  // 0: the platform's default
  std::string assetsDir;  // empty: $MAINLINE_ASSETS, else the folder the build was made from
  std::string dataDir;    // empty: the store's default folder
  std::string scene;      // empty: build index 0
  bool headless = false;
  std::string script;
  bool autoplay = false;
  int levels = 0;  // 0: not given
  std::string policy;  // with --autoplay: "cautious" (the default), "held" or "random"
  std::string screenshot;
  double afterSeconds = -1.0;  // below 0: not given
  bool validate = false;
  uint64_t seed = 1;
  bool fresh = false;
  bool bench = false;  // with --screenshot: draw every frame and report the time per frame
  std::string layoutCheck;  // the states file of --layout-check
  std::string layoutState;  // --state: only this state of it
  int textSize = -1;        // --text-size: the player's text size step to start with (-1: as stored)
  std::string contrastProbe;  // the states file of --contrast-probe
};

// The program's modes; Options picks exactly one.
enum class Mode { Help, Window, Headless, Script, Screenshot, Autoplay, Validate, LayoutCheck, ContrastProbe };

// Parses the arguments after the program name. False with `error` saying which
// flag or value was wrong (the caller prints the usage and exits with status 2).
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
Mode ModeOf(const Options& options);
// The --help text.
std::string Usage();

}  // namespace ml
