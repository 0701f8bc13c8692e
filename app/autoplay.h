// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <iosfwd>

namespace ml {

class Engine;

struct AutoplaySettings {
  int levels = 1;                  // levels completed before stopping
  float frameSeconds = 1.0f / 60;  // fixed step
  double timeoutSeconds = 900.0;   // real seconds per level before giving up
};

// Plays the game headless through its real flow with a simple autopilot: on the
// main menu it presses play, on the story screen it presses next, it waits out
// the loading screen, and in a level it holds the throttle, lets go when traffic
// is on the track ahead (or raises a shield when it has one), revives after a
// crash and, after each level-complete screen, presses next level. Started on
// "GamePlay" it plays from there. Prints one JSON line per level (level, train,
// seconds of game time, cash earned, crashes, boosts and shields used, the new
// "LevelUnlocked"). Returns 0 when every level completed.
int RunAutoplay(Engine& engine, const AutoplaySettings& settings, std::ostream& out);

}  // namespace ml
