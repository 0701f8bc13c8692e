// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include "platform/path/waypoint_circuit.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

class WaypointCircuitTest : public test::EngineFixture {
 protected:
  // A failed load is recorded but does not stop the test, so callers check the pointer before they
  // use it.
  WaypointCircuit* Load(const std::string& objects) {
    EXPECT_TRUE(LoadSceneText(objects, "WaypointTest"));
    return engine->FindComponent<WaypointCircuit>();
  }
};

// A 10 x 10 square laid out by child objects, listed out of name order, under a
// parent that is moved away from the origin.
const char* const Square = R"([{"name": "Circuit", "position": [100, 0, 0],
    "components": [{"type": "WaypointCircuit"}],
    "children": [{"name": "D", "position": [0, 0, 0]}, {"name": "A", "position": [10, 0, 0]},
                 {"name": "C", "position": [10, 0, 10], "active": false}, {"name": "B", "position": [0, 0, 10]}]}])";

// The children D, A, C, B trace the square's edges in the order they are listed. Sorted by name
// they would cross its diagonals and the length would not be 40. The inactive C still counts as a
// corner.
TEST_F(WaypointCircuitTest, RoutePointWrapsRoundTheClosedRoute) {
  WaypointCircuit* circuit = Load(Square);
  ASSERT_TRUE(circuit);
  EXPECT_FLOAT_EQ(circuit->Length(), 40.0f);
  // Four waypoints give five distances: the last is the full lap, back at the first waypoint.
  EXPECT_EQ(circuit->CumulativeDistances(), (std::vector<float>{0, 10, 20, 30, 40}));
  ASSERT_EQ(circuit->Waypoints().size(), 4u);
  EXPECT_EQ(circuit->Waypoints()[1], glm::vec3(110, 0, 0)) << "child order, in world space";

  struct Row {
    float distance;
    glm::vec3 expected;
  };
  // Distances wrap by the length of 40. 415 is ten laps and 15, halfway along the second side, and
  // -5 becomes 35, halfway along the closing side from (100, 0, 10) to the start.
  const Row rows[] = {
      {0, {100, 0, 0}},    {5, {105, 0, 0}},   {25, {105, 0, 10}}, {35, {100, 0, 5}},  // the closing segment
      {40, {100, 0, 0}},   {45, {105, 0, 0}},  {400 + 15, {110, 0, 5}},               // laps ahead
      {-5, {100, 0, 5}},   {-45, {100, 0, 5}}, {-40, {100, 0, 0}},                    // behind the start
  };
  for (const Row& r : rows) {
    const glm::vec3 p = circuit->RoutePoint(r.distance);
    EXPECT_LT(glm::length(p - r.expected), 1e-4f) << "distance " << r.distance;
  }
  EXPECT_LT(glm::length(circuit->RouteDirection(5) - glm::vec3(1, 0, 0)), 1e-4f);
  // -5 wraps to 35 here too, and the closing side runs towards -z.
  EXPECT_LT(glm::length(circuit->RouteDirection(-5) - glm::vec3(0, 0, -1)), 1e-4f);
}

// Two points still make a closed route, 10 out and 10 back. At distance 5 the local point (0, 0,
// 5) turns to (5, 0, 0), and the object's position lifts it to (5, 5, 0).
TEST_F(WaypointCircuitTest, ExplicitPointsAreInTheObjectsSpaceAndRebuildTakesMovesIn) {
  WaypointCircuit* circuit = Load(R"([{"name": "Loop", "position": [0, 5, 0], "rotation": [0, 90, 0],
      "components": [{"type": "WaypointCircuit", "points": [[0, 0, 0], [0, 0, 10]]}]}])");
  ASSERT_TRUE(circuit);
  EXPECT_FLOAT_EQ(circuit->Length(), 20.0f);
  EXPECT_LT(glm::length(circuit->RoutePoint(5) - glm::vec3(5, 5, 0)), 1e-4f) << "local +z is world +x";

  // Assigning the points leaves the measured route alone. After Rebuild the sides are 3, 4 and the
  // closing diagonal of 5, which makes 12.
  circuit->points = {{0, 0, 0}, {0, 0, 3}, {4, 0, 3}};
  EXPECT_FLOAT_EQ(circuit->Length(), 20.0f) << "kept until rebuilt";
  circuit->Rebuild();
  EXPECT_FLOAT_EQ(circuit->Length(), 12.0f);
}

// With one waypoint the length is 0 and there is no lap to wrap by. Any distance then gives that
// waypoint, and the direction falls back to +z, as there is no segment to take it from.
TEST_F(WaypointCircuitTest, FewerThanTwoWaypointsStandStill) {
  WaypointCircuit* circuit = Load(R"([{"name": "Lone", "components": [{"type": "WaypointCircuit"}],
      "children": [{"name": "Only", "position": [3, 0, 4]}]}])");
  ASSERT_TRUE(circuit);
  EXPECT_EQ(circuit->Length(), 0.0f);
  EXPECT_EQ(circuit->RoutePoint(12.5f), glm::vec3(3, 0, 4));
  EXPECT_EQ(circuit->RouteDirection(0), glm::vec3(0, 0, 1));
}

}  // namespace
}  // namespace ml
