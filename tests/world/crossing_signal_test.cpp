// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <string>

#include <gtest/gtest.h>

#include "platform/object/transform.h"
#include "world/crossing_signal.h"
#include "world/traffic_manager.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

TEST(CrossingSignalTiming, SecondsUntilAVehicleIsDue) {
  CrossingSignal signal;
  signal.trackAt = 60.0f;
  signal.zone = 4.0f;
  struct Case {
    float at, speed, length;
    bool loops;
    float due;
  } cases[] = {
      {0.0f, 20.0f, 100.0f, false, 2.8f},   // on its way: (56 - 0) / 20
      {56.0f, 20.0f, 100.0f, false, 0.0f},  // at the zone's edge
      {63.0f, 0.0f, 100.0f, false, 0.0f},   // standing in it (a crash halted it)
      {70.0f, 20.0f, 100.0f, true, 4.3f},   // past the track, due again next lap: (30 + 56) / 20
      {70.0f, 20.0f, 100.0f, false, -1.0f}, // past the track on a one-way road
      {10.0f, 0.0f, 100.0f, true, -1.0f},   // parked short of it
  };
  for (const Case& c : cases)
    EXPECT_NEAR(signal.SecondsUntilDue(c.at, c.speed, c.length, c.loops), c.due, 1e-4f)
        << "at " << c.at << " speed " << c.speed << " loops " << c.loops;
}

class CrossingSignalTest : public test::EngineFixture {
 protected:
  // One car released 1 s after the scene starts, at 20 units/s along a 100-unit road
  // whose track centre is 60 units in: it is due at 3.8 s and clear at 4.2 s.
  void SetUp() override {
    test::EngineFixture::SetUp();
    ASSERT_TRUE(LoadSceneText(R"([
      {"name": "Road", "components": [{"type": "Path", "points": [[0, 0, 0], [0, 0, 100]]},
        {"type": "TrafficManager", "spawnTime": 30, "speed": 20, "veh": ["templates/traffic/car.json"]}]},
      {"name": "Crossing", "components": [{"type": "CrossingSignal", "traffic": "/Road", "trackAt": 60, "zone": 4,
         "warnTime": 2, "flashPeriod": 0.5, "boomSeconds": 0.5,
         "lampsA": ["/Crossing/A"], "lampsB": ["/Crossing/B"], "booms": ["/Crossing/Boom"]}],
       "children": [{"name": "A"}, {"name": "B"}, {"name": "Boom"}]}
    ])", "Crossing"));
  }
  CrossingSignal& Signal() { return *engine->FindByName("Crossing", true)->GetComponent<CrossingSignal>(); }
  bool Lit(const char* lamp) { return engine->FindByName(lamp, true)->ActiveSelf(); }
  float BoomPitch() {
    const glm::vec3 arm = engine->FindByName("Boom", true)->LocalRotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::asin(glm::clamp(arm.y, -1.0f, 1.0f)));  // 90 upright, 0 across the road
  }
};

TEST_F(CrossingSignalTest, FlashesAndLowersFromTwoSecondsBeforeAVehicleUntilItHasGone) {
  Run(1.7);
  EXPECT_FALSE(Signal().warning) << "released, but due in more than 2 s";
  EXPECT_FALSE(Lit("A"));
  EXPECT_FALSE(Lit("B"));
  EXPECT_NEAR(BoomPitch(), 90.0f, 0.5f);
  Run(0.2);
  ASSERT_TRUE(Signal().warning);
  EXPECT_NEAR(Signal().dueIn, 1.9f, 0.05f);
  const bool first = Lit("A");
  EXPECT_NE(Lit("A"), Lit("B")) << "one lamp at a time";
  Run(0.5);
  EXPECT_NE(Lit("A"), first) << "they take turns";
  EXPECT_NEAR(BoomPitch(), 0.0f, 0.5f) << "the booms are down within their half second";
  Run(1.55);  // 3.95 s: the car is on the track
  EXPECT_TRUE(Signal().warning);
  EXPECT_EQ(Signal().dueIn, 0.0f);
  Run(0.5);  // 4.45 s: it has gone, and the one-way road brings it no more
  EXPECT_FALSE(Signal().warning);
  EXPECT_FALSE(Lit("A"));
  EXPECT_FALSE(Lit("B"));
  Run(0.6);
  EXPECT_NEAR(BoomPitch(), 90.0f, 0.5f) << "and back up";
}

TEST_F(CrossingSignalTest, AVehicleRemovedFromTheRoadNoLongerHoldsTheWarning) {
  Run(3.9);
  ASSERT_TRUE(Signal().warning);
  SceneObject* car = engine->FindByName("Road", true)->GetComponent<TrafficManager>()->vehAry.at(0).Get();
  engine->Destroy(car);  // a revive takes the wreck away
  Run(0.05);
  EXPECT_FALSE(Signal().warning);
  EXPECT_EQ(Signal().dueIn, -1.0f);
}

}  // namespace
}  // namespace ml
