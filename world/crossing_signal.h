// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include "platform/object/behaviour.h"

namespace ml {

class TrafficManager;

// The warning at a level crossing: two lamps that flash in turn and booms that
// lower while a vehicle of the crossing's own traffic point is due. It reads the
// vehicles where they are on their road (so pauses, crashes and revives keep it
// true) and warns from `warnTime` seconds before a vehicle reaches the track's
// zone until it has left it. A vehicle not yet released is not watched: the road
// leads in far enough that a released one is seen before it is due.
class CrossingSignal : public Behaviour {
 public:
  Ref<TrafficManager> traffic;
  float trackAt = 0.0f;       // road distance of the track's centre line
  float zone = 4.0f;          // half the road length in which a vehicle meets the train
  float warnTime = 2.0f;      // seconds of warning before a vehicle is due
  float flashPeriod = 0.5f;   // seconds each lamp stays lit in turn
  float boomSeconds = 0.8f;   // seconds for a boom to come down or go up
  std::vector<Ref<SceneObject>> lampsA;  // lit on the first half of each flash
  std::vector<Ref<SceneObject>> lampsB;  // lit on the second half
  std::vector<Ref<SceneObject>> booms;   // pivots: -90 degrees about x is up, 0 across the road

  bool warning = false;    // the lamps flash
  float dueIn = -1.0f;     // seconds until the next watched vehicle enters the zone (0 inside it, -1 none)
  float lowered = 0.0f;    // 0 booms up .. 1 booms down

  // Seconds until a vehicle at road distance `at`, moving at `speed` along a road
  // of `length` (that it laps when `loops`), enters the zone; 0 while it is in it;
  // -1 when it never will.
  float SecondsUntilDue(float at, float speed, float length, bool loops) const;

  void OnActivate() override;
  void OnFrame() override;
  static void Reflect(TypeBuilder<CrossingSignal>& b);

 private:
  void Show(bool a, bool b);
  float flashClock = 0.0f;
  // The booms' rotation for `boomsLowered`, made again only when `lowered` changes.
  bool boomsKnown = false;
  float boomsLowered = 0.0f;
  glm::quat boomRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace ml
