// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <string>

#include <gtest/gtest.h>

#include "platform/path/waypoint_circuit.h"
#include "tests/world_route/route_fixture.h"
#include "world/better_waypoint_follower.h"

namespace ml {
namespace {

using test::RouteProbe;

// A follower on a square circuit of side `side` (lap 4 x side) and a probe to call.
class WaypointTest : public test::RouteFixture {
 protected:
  // Text in fields is pasted straight after the "circuit" value, so it must be empty or begin with
  // a comma. The car starts far off at (500, 0, 500), and the frame run here puts it on the
  // circuit before the follower is returned. The scene check is an EXPECT because gtest's ASSERT
  // macros can't be used in a function that returns a value.
  BetterWaypointFollower* Load(const std::string& fields, int side = 100) {
    const std::string s = std::to_string(side);
    EXPECT_TRUE(LoadSceneText(R"([
      {"name": "Circuit", "components": [{"type": "WaypointCircuit",
         "points": [[0, 0, 0], [0, 0, )" + s + "], [" + s + ", 0, " + s + "], [" + s + R"(, 0, 0]]}]},
      {"name": "Probe", "components": [{"type": "RouteProbe"}]},
      {"name": "Car", "position": [500, 0, 500],
       "components": [{"type": "BetterWaypointFollower", "circuit": "/Circuit")" +
                              fields + R"(}]}
    ])"));
    Frames(1);
    return Comp<BetterWaypointFollower>("/Car");
  }
  RouteProbe* Probe() const { return Comp<RouteProbe>("/Probe"); }
};

TEST_F(WaypointTest, TheFirstFrameMeasuresTheLapAndStartsAtTheFirstWaypoint) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Circuit", "components": [{"type": "WaypointCircuit", "points": [[0, 0, 0], [0, 0, 30], [40, 0, 30]]}]},
    {"name": "Car", "position": [9, 9, 9], "components": [{"type": "BetterWaypointFollower", "circuit": "/Circuit"}]}
  ])"));
  auto* car = Comp<BetterWaypointFollower>("/Car");
  // With time stopped, the frame sets the car up without driving it on, so its position can be
  // compared exactly.
  engine->SetTimeScale(0.0f);
  Frames(1);
  // Running totals along the route: 30, then 30 + 40 = 70, then 70 + 50 = 120 for the diagonal
  // back to the start. Three waypoints give four entries, the last being the lap length.
  EXPECT_EQ(car->distances, (std::vector<float>{0.0f, 30.0f, 70.0f, 120.0f}));
  EXPECT_EQ(car->Owner().Position(), glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(car->currentSpeed, 50.0f);
}

TEST_F(WaypointTest, VaryingSpeedSettlesAtRouteSpeedMinusAlmostOne) {
  auto* car = Load(R"(, "varyingSpeed": true, "waypointSpeedFactors": [1, 1, 1, 1])");
  // From 0 at 50 units per second per second until within 1 of 49.01.
  Run(0.5 - Frame);
  // Load has already run one frame, hence the Frame taken off above: 0.5 s in all at 50 per second
  // gives 25.
  EXPECT_NEAR(car->currentSpeed, 25.0f, 1e-3f);
  Run(0.5);
  EXPECT_FLOAT_EQ(car->currentSpeed, 49.01f);
  Run(3.0);
  EXPECT_FLOAT_EQ(car->currentSpeed, 49.01f);
}

TEST_F(WaypointTest, FactorsArePowersOfRouteSpeedAndIgnoredWhenNotVarying) {
  auto* varying = Load(R"(, "varyingSpeed": true, "initialSpeed": 5, "waypointSpeedFactors": [0, 0, 0, 0])");
  Run(0.5);
  // The target is routeSpeed to the power of the factor, less 0.99. A factor of 0 gives 1 - 0.99 =
  // 0.01, and a factor of 1 gives the 49.01 seen in the other tests.
  EXPECT_NEAR(varying->currentSpeed, 0.01f, 1e-6f);
  auto* fixed = Load(R"(, "waypointSpeedFactors": [0, 2, 0.5, 0])");
  // Five times 2 s at 50 is 500 units, more than the 400-unit lap, so stretches with each of the
  // different factors are driven.
  for (int i = 0; i < 5; ++i) {
    Run(2.0);
    EXPECT_FLOAT_EQ(fixed->currentSpeed, 50.0f);
  }
}

TEST_F(WaypointTest, ALongFrameLandsOnTheTargetSpeedInsteadOfSwingingRoundIt) {
  auto* car = Load(R"(, "varyingSpeed": true, "waypointSpeedFactors": [1, 1, 1, 1])");
  car->currentSpeed = 47.0f;
  Frames(1, 0.1f);  // a 5 units step against a gap of 2.01
  // Without a limit, the step would give 47 + 5 = 52 and the speed would swing back and forth
  // around the target.
  EXPECT_FLOAT_EQ(car->currentSpeed, 49.01f);
}

TEST_F(WaypointTest, ItStaysAheadOfItsTrackedPointAndDrivesLaps) {
  auto* car = Load("");
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    const glm::vec3 carrot = car->circuit->RoutePoint(car->progressDistance);
    // The tracked point keeps at least 10 units ahead. The 0.9 allows for the car's own move
    // within the frame, 50 / 60 or about 0.83 units.
    ASSERT_GE(glm::distance(carrot, car->Owner().Position()), 10.0f - 0.9f) << i;
    ASSERT_LE(car->progressDistance, 400.0f + 50.0f);
  }
  // 10 s at 50 units per second: more than a lap, with the progress wrapped.
  EXPECT_LT(car->progressDistance, 400.0f);
  // It sits near the circuit (a corner cuts inside by at most a few units).
  const glm::vec3 p = car->Owner().Position();
  // Distance to the nearest of the four lines x = 0, x = 100, z = 0 and z = 100 on which the
  // square's sides lie.
  const float toEdge = std::min(std::min(std::fabs(p.x), std::fabs(p.x - 100.0f)),
                                std::min(std::fabs(p.z), std::fabs(p.z - 100.0f)));
  EXPECT_LT(toEdge, 5.0f);
}

TEST_F(WaypointTest, AProgressPastTheLapIsWrappedBeforeTheStretchIsFound) {
  auto* car = Load(R"(, "invokeMethods": true, "invokeWaypointEnabled": [true, false, false, false],
      "invokeNames": ["Ping", "", "", ""], "invokeDelay": [0, 0, 0, 0],
      "invokeObject": ["/Probe", "/Probe", "/Probe", "/Probe"])");
  car->lastWaypoint = 3;
  // 5 units past the 400-unit lap. Wrapped to 5 it falls in stretch 0, so going from stretch 3 to
  // 0 counts as an entry and calls Ping.
  car->progressDistance = 405.0f;
  Frames(1);
  EXPECT_EQ(car->lastWaypoint, 0);
  EXPECT_LT(car->progressDistance, 30.0f);
  Frames(1);
  EXPECT_EQ(Probe()->pings, 1);
}

TEST_F(WaypointTest, EnteringAStretchCallsItsOperationOncePerEntry) {
  auto* car = Load(R"(, "invokeMethods": true, "invokeWaypointEnabled": [true, true, false, false],
      "invokeNames": ["Pong", "Ping", "Ping", "Ping"], "invokeDelay": [0, 0.5, 0, 0],
      "invokeObject": ["/Probe", "/Probe", "/Probe", "/Probe"])");
  double entered = -1.0;
  // The 6 s limit ends the loop if the call never comes. Stretch 1 begins at 100 units, about 2 s
  // in at speed 50.
  for (int i = 0; i < 60 * 6 && Probe()->pings == 0; ++i) {
    Frames(1);
    if (entered < 0 && car->lastWaypoint == 1) entered = engine->time.gameTime;
  }
  ASSERT_GT(entered, 0.0);
  EXPECT_NEAR(Probe()->lastPingTime - entered, 0.5, 1.5 * Frame);
  EXPECT_EQ(Probe()->pongs, 0);  // the first stretch is entered without a call at the start
  // A disabled stretch still counts as entered; a lap later each enabled one has fired once more.
  while (car->lastWaypoint != 2) Frames(1);
  EXPECT_EQ(Probe()->pings, 1);
  // 8 s at 50 is one 400-unit lap from stretch 2 round to it again, passing stretch 0 (Pong) and
  // stretch 1 (Ping) once each. Stretches 2 and 3 also name Ping but are disabled, so they add
  // nothing.
  Run(8.0);
  EXPECT_EQ(Probe()->pings, 2);
  EXPECT_EQ(Probe()->pongs, 1);
}

TEST_F(WaypointTest, FrozenTimeHoldsPoseAndHeading) {
  auto* car = Load("");
  Run(1.0);
  engine->SetTimeScale(0.0f);
  const glm::vec3 position = car->Owner().Position();
  const glm::quat rotation = car->Owner().Rotation();
  const float progress = car->progressDistance;
  Run(1.0);
  EXPECT_EQ(car->Owner().Position(), position);
  EXPECT_EQ(car->progressDistance, progress);
  // The dot product of two unit quaternions is the cosine of half the angle between them, so a
  // value near 1 means the heading has not turned.
  EXPECT_NEAR(glm::dot(car->Owner().Rotation(), rotation), 1.0f, 1e-6f);
}

TEST_F(WaypointTest, ShortArraysAreReportedAndSkipped) {
  Log::SetEcho(false);
  auto* car = Load(R"(, "varyingSpeed": true, "waypointSpeedFactors": [1], "invokeMethods": true,
      "invokeWaypointEnabled": [true, true, true, true], "invokeNames": ["Ping", "Ping"],
      "invokeDelay": [0, 0, 0, 0], "invokeObject": ["/Probe", "/Probe", "/Probe"])");
  Log::SetEcho(true);
  EXPECT_TRUE(Log::Contains("\"/Car\": waypointSpeedFactors has 1 entries for 4 waypoints"));
  EXPECT_TRUE(Log::Contains("invokeNames has 2 entries for 4 waypoints"));
  EXPECT_TRUE(Log::Contains("invokeObject has 3 entries for 4 waypoints"));
  Run(9.0);  // more than a lap
  // Starting from rest, 9 s covers roughly 417 units: past the 400 where stretch 0 begins again,
  // but short of stretch 1 at 500. Stretches 2 and 3 are enabled but have no name to call.
  EXPECT_EQ(Probe()->pings, 2);  // stretches 1 and, a lap on, 0; never 2 or 3
  EXPECT_FLOAT_EQ(car->currentSpeed, 49.01f);  // missing factors count as 1
}

TEST_F(WaypointTest, TinyOrEmptyCircuitsDoNotHoldTheFrame) {
  // The lap is 8 units and the square's diagonal about 2.8, so no point on it is ever 10 units
  // from the car. A search for such a point must give up by itself, or this test would never
  // return.
  auto* tiny = Load("", 2);  // every route point lies within the 10-unit radius
  Run(1.0);
  EXPECT_TRUE(std::isfinite(tiny->progressDistance));
  Log::SetEcho(false);
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Circuit", "components": [{"type": "WaypointCircuit"}]},
    {"name": "Car", "position": [3, 0, 0], "components": [{"type": "BetterWaypointFollower", "circuit": "/Circuit"}]},
    {"name": "Lost", "components": [{"type": "BetterWaypointFollower"}]}
  ])"));
  Run(0.5);
  Log::SetEcho(true);
  EXPECT_EQ(Obj("/Car")->Position(), glm::vec3(3, 0, 0));
  EXPECT_TRUE(Log::Contains("has no waypoints; it stands still"));
  EXPECT_TRUE(Log::Contains("\"/Lost\" has no circuit; it stands still"));
}

TEST_F(WaypointTest, SetUpOperationsSizeArraysThatDoNotFit) {
  auto* car = Load(R"(, "routeSpeed": 30, "waypointSpeedFactors": [2, 2])");
  car->InitializeSpeeds();
  // An array of the wrong length is replaced whole, not padded: the two 2s are gone and all four
  // entries are 1.
  EXPECT_EQ(car->waypointSpeedFactors, std::vector<float>(4, 1.0f));
  EXPECT_FLOAT_EQ(car->initialSpeed, 30.0f);
  car->waypointSpeedFactors[1] = 3.0f;
  car->initialSpeed = 0.0f;
  car->InitializeSpeeds();  // fits: left alone
  EXPECT_FLOAT_EQ(car->waypointSpeedFactors[1], 3.0f);
  EXPECT_FLOAT_EQ(car->initialSpeed, 0.0f);

  car->InitializeInvoke();
  EXPECT_EQ(car->invokeObject.size(), 4u);
  EXPECT_EQ(car->invokeWaypointEnabled, std::vector<bool>(4, false));
  EXPECT_EQ(car->invokeNames, std::vector<std::string>(4));
  EXPECT_EQ(car->invokeDelay, std::vector<float>(4, 0.0f));
  // InitializeInvoke also resets initialSpeed to routeSpeed, from the 0 set above back to 30.
  EXPECT_FLOAT_EQ(car->initialSpeed, 30.0f);
}

}  // namespace
}  // namespace ml
