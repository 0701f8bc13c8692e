// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/better_waypoint_follower.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/path/waypoint_circuit.h"
#include "platform/reflect/type_builder.h"

namespace ml {

namespace {

// The start pose faces a little further ahead than the running look-ahead.
constexpr float ResetLookAheadExtra = 6.576f;
// Part of the object's own travel that one push of the tracked point covers: at speed 50 and a
// 0.02 s frame the object moves 1 unit and a push is 0.8.
constexpr float CarrotSpeedShare = 0.8f;
// Taken off the power so that a factor of 0 nearly stops the object: 50^0 - 0.99 = 0.01, while a
// factor of 1 gives 49.01.
constexpr float TargetSpeedOffset = 0.99f;
constexpr int MaxCarrotSteps = 10000;

}  // namespace

// The list holds one entry more than there are waypoints. The empty case is tested first because
// size() - 1 on an unsigned zero would wrap to a huge count.
size_t BetterWaypointFollower::WaypointCount() const { return distances.empty() ? 0 : distances.size() - 1; }

void BetterWaypointFollower::OnFirstFrame() {
  WaypointCircuit* route = circuit.Get();
  if (!route) {
    Log::Warning("BetterWaypointFollower \"" + Owner().Path() + "\" has no circuit; it stands still");
    return;
  }
  if (route->Waypoints().empty()) {
    Log::Warning("BetterWaypointFollower \"" + Owner().Path() + "\": circuit \"" + route->Owner().Path() +
                 "\" has no waypoints; it stands still");
    return;
  }
  // 0, the distance to each waypoint, then the lap length back at the first.
  distances = route->CumulativeDistances();
  // Both early returns above leave this false, which keeps OnFrame from driving. The report below
  // counts waypoints through distances, so that list has to be filled before it.
  ready = true;
  ReportShortArrays();
  ResetCircuit();
}

void BetterWaypointFollower::ReportShortArrays() {
  const size_t n = WaypointCount();
  auto report = [&](const char* field, size_t size, const char* what) {
    // Longer arrays pass without a word, as their surplus is not read. With 3 entries for 5
    // waypoints the warning names waypoints 3..4.
    if (size >= n) return;
    Log::Warning("BetterWaypointFollower \"" + Owner().Path() + "\": " + field + " has " + std::to_string(size) +
                 " entries for " + std::to_string(n) + " waypoints; " + what + " of waypoints " +
                 std::to_string(size) + ".." + std::to_string(n - 1) + " are skipped");
  };
  if (varyingSpeed) report("waypointSpeedFactors", waypointSpeedFactors.size(), "the speed factors (1 instead)");
  if (!invokeMethods) return;
  report("invokeWaypointEnabled", invokeWaypointEnabled.size(), "the calls");
  report("invokeNames", invokeNames.size(), "the calls");
  report("invokeDelay", invokeDelay.size(), "the calls");
  report("invokeObject", invokeObject.size(), "the calls");
  // Looks for calls that are switched on but have no target. Indexes beyond invokeObject are left
  // out here because the size report above already covers them.
  for (size_t i = 0; i < std::min(n, invokeWaypointEnabled.size()); ++i)
    if (invokeWaypointEnabled[i] && i < invokeObject.size() && !invokeObject[i])
      Log::Warning("BetterWaypointFollower \"" + Owner().Path() + "\": the call of waypoint " + std::to_string(i) +
                   " is on but invokeObject " + std::to_string(i) + " is unset; it is skipped");
}

// Can also be called by name, even before the first frame, so it checks the circuit itself. As
// lastWaypoint is kept, a reset from stretch 3 makes the next OnFrame enter stretch 0 as a new
// one, with its call if enabled.
void BetterWaypointFollower::ResetCircuit() {
  WaypointCircuit* route = circuit.Get();
  if (!route || route->Waypoints().empty()) return;
  progressDistance = 0.0f;
  Owner().SetPosition(route->Waypoints().front());
  Owner().LookAt(route->RoutePoint(lookAheadDistance + ResetLookAheadExtra));
  currentSpeed = varyingSpeed ? initialSpeed : routeSpeed;
}

void BetterWaypointFollower::OnFrame() {
  WaypointCircuit* route = circuit.Get();
  if (!ready || !route) return;
  const float dt = Engine::Current().time.deltaTime;
  const float lap = LapLength();

  // On a lap of 400, 410 becomes 10. A value equal to the lap is left as it is and matches no
  // stretch below, so lastWaypoint holds for that frame.
  if (progressDistance > lap) progressDistance -= lap;

  const size_t n = WaypointCount();
  // Takes the first stretch that ends beyond the progress: with distances 0, 100, 250, 400 a
  // progress of 120 gives stretch 1. Progress is that of the tracked point, so a stretch is
  // entered before the object itself gets there.
  for (size_t i = 0; i < n; ++i) {
    if (progressDistance < distances[i + 1]) {
      // Only the stretch found is entered; one that was jumped over within a single frame gets no
      // call.
      if (static_cast<int32_t>(i) != lastWaypoint) EnterStretch(i);
      lastWaypoint = static_cast<int32_t>(i);
      break;
    }
  }

  if (!varyingSpeed) {
    currentSpeed = routeSpeed;
  } else {
    // At routeSpeed 50 a factor of 0.5 gives 7.07 - 0.99 = 6.08. SpeedFactor reads lastWaypoint,
    // so the stretch search has to come first.
    const float target = std::pow(routeSpeed, SpeedFactor()) - TargetSpeedOffset;
    const float rate = std::pow(routeSpeed, rateOfChange);
    // A negative routeSpeed with a fractional exponent gives NaN, and zero with a negative one
    // gives infinity. Either would pass through currentSpeed into the position and stay there.
    if (!std::isfinite(target) || !std::isfinite(rate)) {
      if (!warnedSpeed)
        Log::Warning("BetterWaypointFollower \"" + Owner().Path() + "\": routeSpeed " + std::to_string(routeSpeed) +
                     " gives no usable target speed or rate; the speed is held");
      warnedSpeed = true;
    } else {
      // A gap of at most rate / 50 is closed at once: at rate 50, a speed of 48.5 goes straight to
      // a target of 49.01.
      const float gap = target - currentSpeed;
      // Never past the target: a long frame would otherwise swing round it for ever.
      if (std::fabs(gap) > rate / 50.0f) currentSpeed += std::copysign(std::min(rate * dt, std::fabs(gap)), gap);
      else currentSpeed = target;
    }
  }

  // The tracked point is pushed on until it is 10 units away; at most one lap (and
  // a bounded number of steps) per frame, so a circuit that fits inside that radius,
  // or a crawling speed, cannot hold the frame.
  const glm::vec3 position = Owner().Position();
  // The same step serves for each push in this frame. It is zero when the game time or the speed
  // stands at zero; the loop then runs once and just reads the point again.
  const float step = dt * currentSpeed * CarrotSpeedShare;
  glm::vec3 carrot;
  float pushed = 0.0f;
  int steps = 0;
  do {
    progressDistance += step;
    pushed += std::fabs(step);
    carrot = route->RoutePoint(progressDistance);
  } while (step != 0.0f && glm::distance(carrot, position) < CarrotMinDistance && pushed <= lap &&
           ++steps < MaxCarrotSteps);

  const glm::vec3 toCarrot = carrot - position;
  // Normalizing a zero vector would give NaN, so the object keeps its place when it sits on the
  // tracked point.
  if (glm::dot(toCarrot, toCarrot) > 1e-12f)
    Owner().SetPosition(position + glm::normalize(toCarrot) * currentSpeed * dt);
  // The sum is not wrapped, so RoutePoint is asked for distances beyond one lap: progress 350 plus
  // 100 on a lap of 400 asks for 450.
  Owner().LookAt(route->RoutePoint(progressDistance + lookAheadDistance));
}

// Each array is checked for length before it is indexed, since the four may differ in size. The
// call is scheduled on the target behaviour, not on this one.
void BetterWaypointFollower::EnterStretch(size_t stretch) {
  if (!invokeMethods) return;
  if (stretch >= invokeWaypointEnabled.size() || !invokeWaypointEnabled[stretch]) return;
  if (stretch >= invokeNames.size() || stretch >= invokeDelay.size() || stretch >= invokeObject.size()) return;
  if (Behaviour* target = invokeObject[stretch].Get()) target->Invoke(invokeNames[stretch], invokeDelay[stretch]);
}

float BetterWaypointFollower::SpeedFactor() const {
  // The sign is tested before the cast, as a negative index would turn into a huge unsigned one.
  if (lastWaypoint < 0 || static_cast<size_t>(lastWaypoint) >= waypointSpeedFactors.size()) return 1.0f;
  return waypointSpeedFactors[static_cast<size_t>(lastWaypoint)];
}

void BetterWaypointFollower::InitializeSpeeds() {
  WaypointCircuit* route = circuit.Get();
  if (!route) {
    Log::Warning("BetterWaypointFollower \"" + Owner().Path() + "\" has no circuit to size its speed factors by");
    return;
  }
  // Counts the circuit's own waypoints, because distances may still be empty before the first
  // frame.
  const size_t n = route->Waypoints().size();
  if (waypointSpeedFactors.size() == n) return;
  waypointSpeedFactors.assign(n, 1.0f);
  initialSpeed = routeSpeed;
}

void BetterWaypointFollower::InitializeInvoke() {
  WaypointCircuit* route = circuit.Get();
  if (!route) {
    Log::Warning("BetterWaypointFollower \"" + Owner().Path() + "\" has no circuit to size its calls by");
    return;
  }
  const size_t n = route->Waypoints().size();
  // The size of invokeObject alone decides: if it fits, the other three arrays are not looked at;
  // if not, all four are replaced and their old entries lost.
  if (invokeObject.size() == n) return;
  invokeWaypointEnabled.assign(n, false);
  invokeNames.assign(n, std::string());
  invokeDelay.assign(n, 0.0f);
  invokeObject.assign(n, Ref<Behaviour>());
  initialSpeed = routeSpeed;
}

void BetterWaypointFollower::Reflect(TypeBuilder<BetterWaypointFollower>& b) {
  b.Field("circuit", &BetterWaypointFollower::circuit)
      .Field("routeSpeed", &BetterWaypointFollower::routeSpeed)
      .Field("lookAheadDistance", &BetterWaypointFollower::lookAheadDistance)
      .Field("varyingSpeed", &BetterWaypointFollower::varyingSpeed)
      .Field("initialSpeed", &BetterWaypointFollower::initialSpeed)
      .Field("rateOfChange", &BetterWaypointFollower::rateOfChange)
      .Field("waypointSpeedFactors", &BetterWaypointFollower::waypointSpeedFactors)
      .Field("invokeMethods", &BetterWaypointFollower::invokeMethods)
      .Field("invokeWaypointEnabled", &BetterWaypointFollower::invokeWaypointEnabled)
      .Field("invokeNames", &BetterWaypointFollower::invokeNames)
      .Field("invokeDelay", &BetterWaypointFollower::invokeDelay)
      .Field("invokeObject", &BetterWaypointFollower::invokeObject)
      .Field("distances", &BetterWaypointFollower::distances)
      .Field("progressDistance", &BetterWaypointFollower::progressDistance)
      .Field("currentSpeed", &BetterWaypointFollower::currentSpeed)
      .Field("lastWaypoint", &BetterWaypointFollower::lastWaypoint)
      .Op("ResetCircuit", &BetterWaypointFollower::ResetCircuit)
      .Op("InitializeSpeeds", &BetterWaypointFollower::InitializeSpeeds)
      .Op("InitializeInvoke", &BetterWaypointFollower::InitializeInvoke);
}

}  // namespace ml
