// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/log/log.h"
#include "platform/path/path.h"
#include "world/traffic_manager.h"
#include "world/traffic_veh.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// Drives a traffic manager through its timetable: it clones its whole vehicle list one second
// after the scene starts, releases the first clone at once and the others one by one at a fixed
// interval. Each test loads a crossing scene, steps the engine and reads the clones through the
// manager's own list, whose order is the release order. Clones exist only after that first second,
// so helpers that index them must not be used earlier. The last test checks the random crash
// animation on a lone vehicle.
constexpr float Frame = 1.0f / 60.0f;

class TrafficManagerTest : public test::EngineFixture {
 protected:
  // A crossing at (10, 0, 0) on a straight road along +z releasing a car, a van and
  // a truck; `fields` adds TrafficManager members, `path` false leaves the road out.
  bool LoadCrossing(const std::string& scene, const std::string& fields = "", bool path = true) {
    // The road is placed ahead of the manager in the component list and brings its own trailing
    // comma; `fields` must bring a leading one.
    const std::string road = path ? R"({"type": "Path", "points": [[0, 0, 0], [0, 0, 500]]}, )" : "";
    return LoadSceneText(R"([
      {"name": "Crossing", "position": [10, 0, 0], "components": [)" + road + R"({"type": "TrafficManager",
         "veh": ["templates/traffic/car.json", "templates/traffic/van.json", "templates/traffic/truck.json"])" +
                             fields + R"(}]}
    ])", scene);
  }
  // Inactive objects are included because one test switches the crossing off and has to find it
  // again.
  SceneObject* Crossing() { return engine->FindByName("Crossing", true); }
  TrafficManager* Traffic() { return Crossing()->GetComponent<TrafficManager>(); }
  // Throws if the clones have not been made yet, and gives null if the clone is gone.
  SceneObject* Clone(size_t i) { return Traffic()->vehAry.at(i).Get(); }
  PathFollower* Follower(size_t i) { return Clone(i)->GetComponent<PathFollower>(); }
  int AnimInt(size_t i) { return Clone(i)->GetComponent<Animator>()->GetInteger("SetAnimInt"); }
  // Counts parked clones as well, since inactive objects are included.
  size_t Vehicles() { return engine->FindAllByTag("Traffic", true).size(); }
};

TEST_F(TrafficManagerTest, ReleasesOneVehicleEveryFiveSecondsOfRealTimeOnce) {
  int scene = 0;
  // Releases must come at the same moments in both passes, as they run on real time; only the
  // distance travelled differs.
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE("time scale " + std::to_string(timeScale));
    engine->SetTimeScale(timeScale);
    ASSERT_TRUE(LoadCrossing("TrafficTimes" + std::to_string(++scene)));
    const double start = engine->time.realTime;
    std::map<std::string, double> released;
    // 30 s of steps run well past the last release at 11 s, so a repeated round would have time to
    // show up.
    for (int f = 0; f < 30 * 60; ++f) {
      engine->Step(Frame);
      // Keeps the first moment each clone is seen active; the three names differ, so the name
      // serves as the key.
      for (const Ref<SceneObject>& clone : Traffic()->vehAry)
        if (clone && clone->ActiveSelf() && !released.count(clone->name))
          released[clone->name] = engine->time.realTime - start;
    }
    // Checked before the lookups below, because operator[] on a map would quietly add a missing
    // name with time 0.
    ASSERT_EQ(released.size(), 3u);
    // The first release comes at 1 s and the others 5 s apart, at 6 and 11 s, within one and a
    // half frames or 0.025 s.
    EXPECT_NEAR(released["Car(Clone)"], 1.0, 1.5 * Frame);
    EXPECT_NEAR(released["Van(Clone)"], 6.0, 1.5 * Frame);
    EXPECT_NEAR(released["Truck(Clone)"], 11.0, 1.5 * Frame);
    EXPECT_EQ(Vehicles(), 3u);  // one set, nothing released again
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Follower(i)->Speed(), 20.0f);
    // Path movement follows game time: frozen, the released vehicles stand at the road's start.
    const float travelled = glm::distance(Clone(0)->Position(), glm::vec3(10, 0, 0));
    if (timeScale == 0.0f) {
      EXPECT_NEAR(travelled, 0.0f, 1e-4f);
    } else {
      // 29 s at 20 units a second would be 580, beyond the 500-unit road, so the check only asks
      // for a distance well along it.
      EXPECT_GT(travelled, 400.0f);
    }
  }
  engine->SetTimeScale(1);
}

TEST_F(TrafficManagerTest, ClonesWaitParkedAndHiddenOnTheRoad) {
  ASSERT_TRUE(LoadCrossing("TrafficParked", R"(, "spawnTime": 3, "speed": 7.5)"));
  Run(0.9);
  EXPECT_TRUE(Traffic()->vehAry.empty());
  EXPECT_EQ(Vehicles(), 0u);
  Run(0.1);
  ASSERT_EQ(Traffic()->vehAry.size(), 3u);
  Path* road = Crossing()->GetComponent<Path>();
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(Clone(i), nullptr);
    EXPECT_EQ(Follower(i)->CurrentPath(), road);
    // The first clone may already have moved for a frame, 7.5 / 60 = 0.125 units, which the 0.2
    // tolerance allows.
    EXPECT_NEAR(glm::distance(Clone(i)->Position(), glm::vec3(10, 0, 0)), 0.0f, 0.2f);
    EXPECT_EQ(Clone(i)->ActiveSelf(), i == 0);
    EXPECT_EQ(Follower(i)->Speed(), i == 0 ? 7.5f : 0.0f);
  }
  // With a spawn time of 3 the second clone is due at 4 s and the third not before 7 s.
  Run(3.0);
  EXPECT_TRUE(Clone(1)->ActiveSelf());
  EXPECT_FALSE(Clone(2)->ActiveSelf());
  EXPECT_EQ(Follower(1)->Speed(), 7.5f);
}

TEST_F(TrafficManagerTest, RotationTurnsTheClonesByThatManyRadians) {
  int scene = 0;
  for (int radians : {0, 3}) {
    SCOPED_TRACE(radians);
    ASSERT_TRUE(LoadCrossing("TrafficTurn" + std::to_string(++scene), ", \"rotation\": " + std::to_string(radians)));
    Run(1.0);
    const glm::quat expected = glm::angleAxis(static_cast<float>(radians), glm::vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(std::abs(glm::dot(Clone(i)->Rotation(), expected)), 1.0f, 1e-5f) << i;
  }
}

TEST_F(TrafficManagerTest, ChaneStateWalksTheFirstCloneOnly) {
  ASSERT_TRUE(LoadCrossing("TrafficChaneState"));
  Traffic()->ChaneState();  // before the set-up: nothing to act on
  EXPECT_EQ(Vehicles(), 0u);

  // One second in, the first clone is released and the other two are parked, so their zero speeds
  // and hidden state must survive the call.
  Run(1.0);
  Traffic()->ChaneState();
  EXPECT_EQ(Follower(0)->Speed(), 3.0f);
  EXPECT_EQ(AnimInt(0), 1);
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(Follower(i)->Speed(), 0.0f) << i;
    EXPECT_EQ(AnimInt(i), 0) << i;
    EXPECT_FALSE(Clone(i)->ActiveSelf()) << i;
  }

  Run(11.0);  // all released
  // Undoes the first call's speed and animation so that the second call has something to change,
  // now with all three on the road.
  Follower(0)->ChangeSpeed(20);
  Clone(0)->GetComponent<Animator>()->SetInteger("SetAnimInt", 0);
  Traffic()->ChaneState();
  EXPECT_EQ(Follower(0)->Speed(), 3.0f);
  EXPECT_EQ(AnimInt(0), 1);
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(Follower(i)->Speed(), 20.0f) << i;
    EXPECT_EQ(AnimInt(i), 0) << i;
  }

  // A first clone that is hidden is switched too, and stays hidden.
  Clone(0)->SetActive(false);
  Follower(0)->ChangeSpeed(0);
  Traffic()->ChaneState();
  EXPECT_EQ(Follower(0)->Speed(), 3.0f);
  EXPECT_FALSE(Clone(0)->ActiveSelf());
}

TEST_F(TrafficManagerTest, DeactivationStopsReleasesAndReactivationClonesANewSet) {
  ASSERT_TRUE(LoadCrossing("TrafficReactivate"));
  Run(2.0);
  // A copy is needed because reactivation fills the manager's list with new clones.
  const std::vector<Ref<SceneObject>> first = Traffic()->vehAry;
  Crossing()->SetActive(false);
  // The second and third releases would have fallen due at 6 and 11 s, so 20 s is long enough to
  // show they were dropped.
  Run(20.0);
  EXPECT_TRUE(first[0]->ActiveSelf());
  EXPECT_FALSE(first[1]->ActiveSelf());
  EXPECT_FALSE(first[2]->ActiveSelf());
  EXPECT_EQ(Vehicles(), 3u);

  Crossing()->SetActive(true);
  // The one-second wait starts again from the reactivation, so nothing is added yet at 0.9 s.
  Run(0.9);
  EXPECT_EQ(Vehicles(), 3u);
  Run(0.1);
  // Three old clones and three new ones: the earlier set is neither reused nor destroyed.
  EXPECT_EQ(Vehicles(), 6u);
  EXPECT_NE(Clone(0), first[0].Get());
  EXPECT_TRUE(Clone(0)->ActiveSelf());
  // Brings the new set to 11 s after reactivation, when its third vehicle is released.
  Run(10.0);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Clone(i)->ActiveSelf()) << i;
  // The earlier set stays where it was, its parked clones still parked.
  for (const Ref<SceneObject>& old : first) EXPECT_TRUE(old);
  EXPECT_FALSE(first[1]->ActiveSelf());
}

TEST_F(TrafficManagerTest, NoPathLogsOnceAndEmptyListsSpawnNothing) {
  // The missing path is expected to be logged here, so echoing is off while it happens.
  Log::SetEcho(false);
  ASSERT_TRUE(LoadCrossing("TrafficNoPath", "", false));
  Run(1.0);
  Log::SetEcho(true);
  const auto& lines = Log::Lines();
  // One line for the manager, not one for each of its three clones.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("has no path") != std::string::npos; }),
            1);
  ASSERT_EQ(Vehicles(), 3u);
  EXPECT_EQ(Follower(0)->CurrentPath(), nullptr);
  EXPECT_EQ(Follower(1)->Speed(), 0.0f);
  // Without a road the clones are still made at the crossing, and the first is still activated.
  EXPECT_TRUE(Clone(0)->ActiveSelf());
  EXPECT_NEAR(glm::distance(Clone(1)->Position(), glm::vec3(10, 0, 0)), 0.0f, 1e-4f);

  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Crossing", "components": [{"type": "Path", "points": [[0, 0, 0], [0, 0, 50]]},
       {"type": "TrafficManager", "veh": []}]}
  ])", "TrafficEmpty"));
  // Drops the earlier lines, so an empty log at the end speaks for this scene alone.
  Log::Clear();
  Run(12.0);
  EXPECT_TRUE(Traffic()->vehAry.empty());
  EXPECT_EQ(Vehicles(), 0u);
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(TrafficManagerTest, CrashAnimSetsOneOrTwoWithEqualChance) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Body", "tag": "Traffic", "components": [{"type": "Animator"}, {"type": "TrafficVeh"}]}
  ])", "TrafficCrash"));
  SceneObject* body = engine->FindByName("Body");
  std::map<int, int> counts;
  for (int i = 0; i < 1000; ++i) {
    body->GetComponent<TrafficVeh>()->CrashAnim();
    ++counts[body->GetComponent<Animator>()->GetInteger("Crashed")];
  }
  // Exactly two distinct values may appear. This comes before the lookups below, which would add a
  // missing key.
  ASSERT_EQ(counts.size(), 2u);
  // Of 1000 even draws about 500 are expected with a standard deviation near 16, so 400 lies over
  // six deviations away and chance alone will hardly fail this.
  EXPECT_GT(counts[1], 400);
  EXPECT_GT(counts[2], 400);
}

}  // namespace
}  // namespace ml
