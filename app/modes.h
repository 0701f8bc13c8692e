// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

namespace ml {

struct Options;

// The program's modes; each returns the exit status (see app_setup.h). A mode
// that comes with a new build part gets its run function here and its line in
// main.cpp's table.

// Steps the start scene headless in frames of 1/60 s until the game quits or
// --after seconds (default 10) have been stepped.
int RunHeadless(const Options& options);
// Runs --script FILE headless and prints its JSON lines on standard output.
int RunScriptFile(const Options& options);
// Reads the --script file; false after a line on standard error when it cannot.
bool ReadScriptFile(const Options& options, std::string& text);
// --autoplay: plays --levels N (default 1) levels through the real flow and prints
// one JSON line per level.
int RunAutoplayMode(const Options& options);
// Builds every scene of the build list and every template without running them and
// prints one line per content problem, then a summary; status 1 when any (validate.cpp).
int RunValidate(const Options& options);
// --layout-check FILE: lays each state of FILE out at the checked screen shapes and
// prints the table of rules broken; status 1 when any (layout_check_mode.cpp; needs
// the desktop build for its font, though it draws nothing).
int RunLayoutCheck(const Options& options);
// --contrast-probe FILE: reaches each state of FILE in the window and measures every
// drawn label's and ring's contrast with what lies behind it; status 1 below 4.5:1
// (contrast_probe_mode.cpp; needs the desktop build).
int RunContrastProbe(const Options& options);

}  // namespace ml
