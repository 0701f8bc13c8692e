// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace ml {

class Engine;

// How the autopilot drives in a level:
//   Cautious  holds the throttle and sees only what the screen shows: when the next
//             crossing's lights flash and the train could not clear it within the
//             warning, it lets go (if it can still stop short); it goes again when
//             they stop. It never raises a shield.
//   Held      never lets go.
//   Random    holds, except for one release of 1 to 3 s at a random moment of the
//             level's first 40 s (drawn from `seed`).
enum class AutoplayPolicy { Cautious, Held, Random };

struct AutoplaySettings {
  int levels = 1;                  // levels completed before stopping
  AutoplayPolicy policy = AutoplayPolicy::Cautious;
  uint64_t seed = 1;
  float frameSeconds = 1.0f / 60;  // fixed step
  double timeoutSeconds = 900.0;   // real seconds per level before giving up
};

// Plays the game headless through its real flow with an autopilot: on the main
// menu it presses play, on the story screen it presses next, it waits out the
// loading screen, and in a level it drives by its policy, revives after a crash
// and, after each level-complete screen, presses next level. Started on
// "GamePlay" it plays from there. Prints one JSON line per level (level, train,
// policy, seconds of game time, cash earned, crashes, boosts and shields used,
// the new "LevelUnlocked", and per crossing how many seconds before the engine
// reached it its lights were first on screen). Returns 0 when every level
// completed.
int RunAutoplay(Engine& engine, const AutoplaySettings& settings, std::ostream& out);

}  // namespace ml
