// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <iosfwd>

namespace ml {

class Engine;

struct AutoplaySettings {
  int levels = 1;                  // levels played in a row
  float frameSeconds = 1.0f / 60;  // fixed step
  double timeoutSeconds = 900.0;   // real seconds per level before giving up
};

// Plays levels headless with a simple autopilot: it holds the throttle, lets go
// when traffic is on the track ahead, revives after a crash and goes on to the
// next level after each level-complete screen. Prints one JSON line per level
// (level, train, seconds of game time, cash earned, crashes, the new
// "LevelUnlocked"). Returns 0 when every level completed.
int RunAutoplay(Engine& engine, const AutoplaySettings& settings, std::ostream& out);

}  // namespace ml
