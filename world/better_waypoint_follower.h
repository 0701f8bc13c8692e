// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/behaviour.h"

namespace ml {

class WaypointCircuit;

// Drives its object lap after lap round a closed waypoint circuit on its own. It
// chases a point on the circuit that it keeps at least 10 units ahead (the point
// advances at 0.8 x the speed and is pushed on whenever it falls within 10 units),
// faces a point `lookAheadDistance` further on, and with `varyingSpeed` eases its
// speed toward routeSpeed^factor - 0.99 of the current stretch at routeSpeed^rateOfChange
// units per second per second. The stretch of waypoint i runs from waypoint i to
// i + 1 (the last back to the first). With `invokeMethods` on, entering the stretch
// of an enabled waypoint schedules the operation invokeNames[i] on invokeObject[i]
// after invokeDelay[i] s of game time, once per entry; the stretch of waypoint 0 is
// entered without a call at the very start.
//
// invokeObject[i] names an object in data; the reference is the first behaviour on
// it, so the operation must be one of that behaviour's. Per-waypoint arrays shorter
// than the circuit are reported once at the first frame and their missing entries
// skipped (a missing speed factor counts as 1). Without a circuit, or with no
// waypoints, the follower stands still.
//
// Hooks: OnFirstFrame takes the distances and resets; OnFrame drives.
class BetterWaypointFollower : public Behaviour {
 public:
  static constexpr float CarrotMinDistance = 10.0f;  // units between the object and its tracked point

  Ref<WaypointCircuit> circuit;
  float routeSpeed = 50.0f;          // units per second
  float lookAheadDistance = 100.0f;  // units along the circuit
  bool varyingSpeed = false;
  float initialSpeed = 0.0f;  // the speed at a reset with varyingSpeed on
  float rateOfChange = 1.0f;  // exponent of routeSpeed giving the speed change per second
  std::vector<float> waypointSpeedFactors;
  bool invokeMethods = false;
  std::vector<bool> invokeWaypointEnabled;
  std::vector<std::string> invokeNames;
  std::vector<float> invokeDelay;  // seconds of game time
  std::vector<Ref<Behaviour>> invokeObject;
  std::vector<float> distances;  // cumulative distance at each waypoint, lap length last
  float progressDistance = 0.0f;  // along the circuit in this lap
  float currentSpeed = 0.0f;
  int32_t lastWaypoint = 0;  // the stretch the object is in

  // Back to the first waypoint, facing ahead, at the starting speed; lastWaypoint stays.
  void ResetCircuit();
  // Editing aids: size the per-waypoint arrays to the circuit when they do not fit
  // (factors 1; calls off, no names, no delays, no objects) and copy routeSpeed into
  // initialSpeed; arrays that fit are left alone.
  void InitializeSpeeds();
  void InitializeInvoke();

  void OnFirstFrame() override;
  void OnFrame() override;
  static void Reflect(TypeBuilder<BetterWaypointFollower>& b);

 private:
  size_t WaypointCount() const;
  float LapLength() const { return distances.empty() ? 0.0f : distances.back(); }
  void EnterStretch(size_t stretch);
  float SpeedFactor() const;
  void ReportShortArrays();
  bool ready = false;
  bool warnedSpeed = false;
};

}  // namespace ml
