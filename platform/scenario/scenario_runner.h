// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <iosfwd>
#include <string>

namespace ml {

class Engine;

// Runs a scenario script against `engine`, stepping it at the script's fixed rate
// ("fps", default 60 frames per second of real time), and writes one JSON line to
// `out` per read, expectation and failure, then a closing {"result": ...} line.
// The whole script is checked before the first step runs, so a typo fails at
// once, naming the step's index and JSON path. The README describes every step.
// Returns 0 when every step passed, 1 when the script is malformed or a step
// failed (the run stops at the first failure). `scriptName` prefixes messages.
int RunScript(Engine& engine, const std::string& scriptText, std::ostream& out,
              const std::string& scriptName = "script");

}  // namespace ml
