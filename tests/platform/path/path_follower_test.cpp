// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/path/path.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/path/path_system.h"
#include "platform/physics/collider.h"
#include "platform/reflect/type_builder.h"
#include "platform/tween/tween_engine.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

#define EXPECT_VEC_NEAR(a, b, tol) \
  EXPECT_LE(glm::length((a) - (b)), (tol)) << "got (" << (a).x << ", " << (a).y << ", " << (a).z << ")"

// Frames of 1/64 s keep the clock and the distances exact.
constexpr float Frame = 1.0f / 64.0f;

// Fires a scene event list, as a relay of the level script does.
class Relay : public Behaviour {
 public:
  EventList onFire;
  void Fire() { onFire.Invoke(); }
  static void Reflect(TypeBuilder<Relay>& b) { b.Field("onFire", &Relay::onFire); }
};

// Counts the trigger entries its object sees.
class EntryCounter : public Behaviour {
 public:
  int entries = 0;
  void OnTriggerContact(const TriggerContact&) override { ++entries; }
  static void Reflect(TypeBuilder<EntryCounter>&) {}
};

// Runs a callback in its every-frame call: work done mid-frame, before followers move.
class FrameHook : public Behaviour {
 public:
  std::function<void()> onFrame;
  void OnFrame() override {
    if (onFrame) onFrame();
  }
  static void Reflect(TypeBuilder<FrameHook>&) {}
};

class PathFollowerTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TypeRegistry::Get().Add<Relay, Behaviour>("Relay");
    TypeRegistry::Get().Add<EntryCounter, Behaviour>("EntryCounter");
    TypeRegistry::Get().Add<FrameHook, Behaviour>("FrameHook");
    Log::SetEcho(false);
  }
  void TearDown() override {
    Log::SetEcho(true);
    EngineFixture::TearDown();
  }
  void Run(double seconds) { EngineFixture::Run(seconds, Frame); }

  // A straight 20-unit track along +z and a train standing off it; the train is put
  // on the track by name.
  PathFollower* TrainOnTrack(const std::string& loopMode = "none") {
    EXPECT_TRUE(LoadSceneText(R"([
      {"name": "Track", "components": [{"type": "Path", "points": [[0, 0, 0], [0, 0, 10], [0, 0, 20]]}]},
      {"name": "Train", "position": [50, 0, 0], "components": [
        {"type": "PathFollower", "speed": 10, "heightOffset": 1, "loopMode": ")" + loopMode + R"("}]}
    ])"));
    auto* follower = engine->FindByName("Train")->GetComponent<PathFollower>();
    EXPECT_TRUE(follower->SetPathByName("Track"));
    return follower;
  }
  glm::vec3 TrainPosition() { return engine->FindByName("Train")->Position(); }
};

TEST_F(PathFollowerTest, AssignedPathStartsAtItsStartAtTheConfiguredSpeed) {
  PathFollower* f = TrainOnTrack();
  EXPECT_VEC_NEAR(TrainPosition(), glm::vec3(0, 1, 0), 1e-4f);
  EXPECT_FLOAT_EQ(f->Speed(), 10.0f);
  EXPECT_FLOAT_EQ(f->ElapsedFraction(), 0.0f);
  Run(0.5);
  EXPECT_VEC_NEAR(TrainPosition(), glm::vec3(0, 1, 5), 1e-3f);
  EXPECT_NEAR(f->ElapsedFraction(), 0.25f, 1e-4f);

  // Assigning again stops the running movement and starts over at the configured speed.
  f->ChangeSpeed(3.0f);
  ASSERT_TRUE(f->SetPathByName("Track"));
  EXPECT_VEC_NEAR(TrainPosition(), glm::vec3(0, 1, 0), 1e-4f);
  EXPECT_FLOAT_EQ(f->Speed(), 10.0f);
}

TEST_F(PathFollowerTest, SpeedChangeGoesOnFromWhereItIs) {
  struct Leg {
    float speed;
    double seconds;
  };
  struct Case {
    std::string name;
    std::vector<Leg> legs;
    float z;
  };
  const std::vector<Case> cases = {
      {"slower mid-path", {{10, 1}, {5, 1}}, 15},
      {"faster mid-path", {{5, 1}, {10, 1}}, 15},
      {"zero holds still", {{10, 1}, {0, 1}}, 10},
      {"held, then released", {{0, 1}, {10, 0.5}}, 5},
      {"negative holds still", {{10, 0.5}, {-4, 1}}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathFollower* f = TrainOnTrack();
    for (const Leg& leg : c.legs) {
      const glm::vec3 before = TrainPosition();
      f->ChangeSpeed(leg.speed);
      EXPECT_VEC_NEAR(TrainPosition(), before, 1e-6f);
      EXPECT_FLOAT_EQ(f->Speed(), std::max(leg.speed, 0.0f));
      Run(leg.seconds);
    }
    EXPECT_VEC_NEAR(TrainPosition(), glm::vec3(0, 1, c.z), 1e-3f);
  }
}

TEST_F(PathFollowerTest, LoopModesAtTheEndOfAPass) {
  struct Case {
    std::string name;
    std::string loopMode;
    double seconds;
    float frameSeconds;
    float fraction;
    float z;
    float forwardZ;  // +1 along the track, -1 back
    bool moving;
  };
  // 10 units per second on 20 units: one pass takes 2 s.
  const std::vector<Case> cases = {
      {"none, halfway", "none", 1, Frame, 0.5f, 10, 1, true},
      {"none stops at the end", "none", 5, Frame, 1.0f, 20, 1, false},
      {"loop after 2.5 passes", "loop", 5, Frame, 2.5f, 10, 1, true},
      {"pingPong on the way back", "pingPong", 3, Frame, 1.5f, 10, -1, true},
      {"pingPong back at the start", "pingPong", 4, Frame, 2.0f, 0, 1, true},
      {"pingPong after 2.5 passes", "pingPong", 5, Frame, 2.5f, 10, 1, true},
      {"loop, one long frame", "loop", 4.5, 4.5f, 2.25f, 5, 1, true},
      {"pingPong, one long frame", "pingPong", 4.5, 4.5f, 2.25f, 5, 1, true},
      {"none, one long frame", "none", 4.5, 4.5f, 1.0f, 20, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathFollower* f = TrainOnTrack(c.loopMode);
    EngineFixture::Run(c.seconds, c.frameSeconds);
    EXPECT_NEAR(f->ElapsedFraction(), c.fraction, 1e-4f);
    EXPECT_VEC_NEAR(TrainPosition(), glm::vec3(0, 1, c.z), 1e-3f);
    EXPECT_VEC_NEAR(engine->FindByName("Train")->Forward(), glm::vec3(0, 0, c.forwardZ), 1e-3f);
    EXPECT_EQ(f->Moving(), c.moving);
  }
}

TEST_F(PathFollowerTest, FollowsTheWorldCurveAndFacesAlongIt) {
  // Local points, or child positions, under a moved and turned parent: the track runs
  // from (100, 0, 0) along +x.
  const std::vector<std::pair<std::string, std::string>> tracks = {
      {"points", R"({"name": "Track", "components": [{"type": "Path", "points": [[0, 0, 0], [0, 0, 10], [0, 0, 20]]}]})"},
      {"children", R"({"name": "Track", "components": [{"type": "Path"}], "children": [
          {"name": "P0"}, {"name": "P1", "position": [0, 0, 10]}, {"name": "P2", "position": [0, 0, 20]}]})"},
  };
  for (const auto& [name, track] : tracks) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(LoadSceneText(R"([{"name": "Yard", "position": [100, 0, 0], "rotation": [0, 90, 0], "children": [)" +
                              track + R"(]}, {"name": "Train", "components": [{"type": "PathFollower"}]}])"));
    SceneObject* train = engine->FindByName("Train");
    ASSERT_TRUE(train->GetComponent<PathFollower>()->SetPathByName("Track"));
    Run(1.0);
    EXPECT_VEC_NEAR(train->Position(), glm::vec3(110, 0, 0), 1e-3f);
    EXPECT_VEC_NEAR(train->Forward(), glm::vec3(1, 0, 0), 1e-4f);
    // Moving the path moves the curve under the follower.
    engine->FindByName("Yard")->SetPosition({100, 0, 5});
    Run(0.5);
    EXPECT_VEC_NEAR(train->Position(), glm::vec3(115, 0, 5), 1e-3f);
  }

  // On a bend the follower faces the curve's direction at its own distance.
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Bend", "components": [{"type": "Path", "points": [[0, 0, 0], [0, 0, 20], [20, 0, 40], [40, 5, 40]]}]},
    {"name": "Car", "components": [{"type": "PathFollower", "speed": 7}]},
    {"name": "Flat", "rotation": [0, 30, 0], "components": [{"type": "PathFollower", "speed": 7, "orientToPath": false}]}
  ])"));
  for (const char* name : {"Car", "Flat"}) ASSERT_TRUE(engine->FindByName(name)->GetComponent<PathFollower>()->SetPathByName("Bend"));
  Run(5.0);
  SceneObject* car = engine->FindByName("Car");
  PathFollower* f = car->GetComponent<PathFollower>();
  const SplineCurve& curve = f->CurrentPath()->Curve();
  ASSERT_NEAR(f->Distance(), 35.0f, 1e-3f);
  EXPECT_VEC_NEAR(car->Position(), curve.PointAtDistance(35.0f), 1e-4f);
  EXPECT_VEC_NEAR(car->Forward(), curve.TangentAtDistance(35.0f), 1e-4f);
  EXPECT_VEC_NEAR(engine->FindByName("Flat")->EulerAngles(), glm::vec3(0, 30, 0), 1e-3f);
}

// Curve() is asked for every frame by game code and answers from what it kept while
// nothing moved; every kind of change must show in the very next call.
TEST_F(PathFollowerTest, CurveShowsEveryChangeOfItsPlacingInTheNextCall) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Yard", "children": [
      {"name": "Listed", "components": [{"type": "Path", "points": [[0, 0, 0], [0, 0, 10], [0, 0, 20]]}]},
      {"name": "Posts", "components": [{"type": "Path"}], "children": [
        {"name": "P0"}, {"name": "P1", "position": [0, 0, 10]}, {"name": "P2", "position": [0, 0, 20]}]}]}
  ])"));
  Path* listed = engine->FindByName("Listed")->GetComponent<Path>();
  Path* posts = engine->FindByName("Posts")->GetComponent<Path>();
  SceneObject* yard = engine->FindByName("Yard");
  // The curve as made afresh from where the points are now.
  const auto fresh = [](const std::vector<glm::vec3>& world, bool closed) { return SplineCurve(world, closed); };
  const auto expectCurve = [](Path* path, const SplineCurve& want) {
    const SplineCurve& got = path->Curve();
    ASSERT_NEAR(got.Length(), want.Length(), 1e-4f);
    for (const float d : {0.0f, 0.3f * want.Length(), want.Length()})
      EXPECT_VEC_NEAR(got.PointAtDistance(d), want.PointAtDistance(d), 1e-4f);
  };
  expectCurve(listed, fresh({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, false));

  struct Change {
    const char* what;
    Path* path;
    std::function<void()> apply;
    std::vector<glm::vec3> world;
    bool closed;
  };
  const std::vector<Change> changes = {
      {"a point edited", listed, [&] { listed->points[2] = {5, 0, 20}; }, {{0, 0, 0}, {0, 0, 10}, {5, 0, 20}}, false},
      {"a point added", listed, [&] { listed->points.push_back({5, 0, 30}); },
       {{0, 0, 0}, {0, 0, 10}, {5, 0, 20}, {5, 0, 30}}, false},
      {"closed", listed, [&] { listed->closed = true; }, {{0, 0, 0}, {0, 0, 10}, {5, 0, 20}, {5, 0, 30}}, true},
      {"its object moved", listed, [&] { listed->Owner().SetLocalPosition({1, 0, 0}); },
       {{1, 0, 0}, {1, 0, 10}, {6, 0, 20}, {6, 0, 30}}, true},
      {"a parent moved", listed, [&] { yard->SetLocalPosition({0, 2, 0}); },
       {{1, 2, 0}, {1, 2, 10}, {6, 2, 20}, {6, 2, 30}}, true},
      {"a point child moved", posts, [&] { engine->FindByName("P1")->SetLocalPosition({3, 0, 10}); },
       {{0, 2, 0}, {3, 2, 10}, {0, 2, 20}}, false},
      {"a point child added", posts, [&] { engine->CreateObject("P3", &posts->Owner())->SetLocalPosition({0, 0, 30}); },
       {{0, 2, 0}, {3, 2, 10}, {0, 2, 20}, {0, 2, 30}}, false},
      {"a point child taken away", posts, [&] { engine->FindByName("P0")->SetParent(nullptr); },
       {{3, 2, 10}, {0, 2, 20}, {0, 2, 30}}, false},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // Asked once before the change, so that the kept curve is the old one.
    c.path->Curve();
    c.apply();
    expectCurve(c.path, fresh(c.world, c.closed));
  }
  // Followers see an edit of the points from the next frame.
  auto* car = engine->CreateObject("Car")->AddComponent<PathFollower>();
  car->speed = 0.0f;
  car->SetPath(listed);
  listed->points[0] = {-4, 0, 0};
  Run(2 * Frame);
  EXPECT_VEC_NEAR(car->Owner().Position(), glm::vec3(-3, 2, 0), 1e-4f);
}

// Followers write a root's pose straight into it while nothing watches it; an object
// that gains a parent, or a collider (the physics then watches its moves), mid-run
// must be placed and seen as any other from the next frame.
TEST_F(PathFollowerTest, AFollowerGivenAParentOrAColliderMidRunIsPlacedAndSeenAsAnyOther) {
  PathFollower* f = TrainOnTrack();
  SceneObject* train = engine->FindByName("Train");
  SceneObject* yard = engine->CreateObject("Yard");
  yard->SetPosition({5, 0, 0});
  yard->SetRotation(QuatFromEulerDegrees({0, 90, 0}));
  SceneObject* gate = engine->CreateObject("Gate");
  gate->SetPosition({0, 1, 15});
  auto* trigger = gate->AddComponent<BoxCollider>();
  trigger->isTrigger = true;
  trigger->Refresh();
  auto* counter = gate->AddComponent<EntryCounter>();
  Run(0.5);
  train->SetParent(yard);
  Run(0.25);
  EXPECT_VEC_NEAR(train->Position(), glm::vec3(0, 1, 7.5f), 1e-3f);
  EXPECT_VEC_NEAR(train->Forward(), glm::vec3(0, 0, 1), 1e-4f);
  train->SetParent(nullptr);
  Run(0.25);
  EXPECT_VEC_NEAR(train->Position(), glm::vec3(0, 1, 10), 1e-3f);
  train->AddComponent<BoxCollider>();
  Run(0.75);
  EXPECT_NEAR(f->Distance(), 17.5f, 1e-3f);
  EXPECT_EQ(counter->entries, 1);
}

TEST_F(PathFollowerTest, PausingEveryTweenHaltsFollowers) {
  PathFollower* f = TrainOnTrack();
  auto* tweens = engine->Service<TweenEngine>();
  Run(0.5);
  tweens->PauseAll();
  // The speed keeps being set every frame during a crash; that must not undo the pause.
  f->ChangeSpeed(20.0f);
  Run(1.0);
  EXPECT_VEC_NEAR(TrainPosition(), glm::vec3(0, 1, 5), 1e-3f);
  EXPECT_FALSE(f->Moving());
  EXPECT_NEAR(f->ElapsedFraction(), 0.25f, 1e-4f);

  // A movement started after the pause is not halted by it.
  SceneObject* car = engine->CreateObject("Car");
  auto* carFollower = car->AddComponent<PathFollower>();
  ASSERT_TRUE(carFollower->SetPathByName("Track"));
  Run(0.5);
  EXPECT_VEC_NEAR(car->Position(), glm::vec3(0, 0, 5), 1e-3f);

  tweens->ResumeAll();
  Run(0.5);
  EXPECT_VEC_NEAR(TrainPosition(), glm::vec3(0, 1, 15), 1e-3f);

  // Followers move on game time.
  engine->SetTimeScale(0.0f);
  Run(1.0);
  EXPECT_VEC_NEAR(TrainPosition(), glm::vec3(0, 1, 15), 1e-3f);
}

TEST_F(PathFollowerTest, InactiveFollowerKeepsItsPlaceUntilReleased) {
  // A parked traffic vehicle: on its road at speed 0, hidden, later shown and given a speed.
  PathFollower* f = TrainOnTrack();
  SceneObject* train = engine->FindByName("Train");
  Run(0.5);
  f->ChangeSpeed(0.0f);
  train->SetActive(false);
  f->ChangeSpeed(10.0f);
  Run(1.0);
  EXPECT_VEC_NEAR(train->Position(), glm::vec3(0, 1, 5), 1e-3f);
  train->SetActive(true);
  Run(1.0);
  EXPECT_VEC_NEAR(train->Position(), glm::vec3(0, 1, 15), 1e-3f);
  // Disabling only the follower stands it still too.
  f->SetEnabled(false);
  Run(0.25);
  EXPECT_VEC_NEAR(train->Position(), glm::vec3(0, 1, 15), 1e-3f);
}

// The path service keeps the motion of every follower it steps in arrays of its own:
// followers that leave them (switched off, disabled, destroyed mid-frame), come back,
// join late, have their speed, height or facing changed on or off the list, and are
// squeezed together when many left, must each move exactly as if alone.
TEST_F(PathFollowerTest, EachFollowerKeepsItsMotionAsOthersLeaveJoinAndChangeMidRun) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Line", "components": [{"type": "Path", "points": [[0, 0, 0], [0, 0, 1000], [0, 0, 2000]]}]}
  ])"));
  Path* line = engine->FindByName("Line")->GetComponent<Path>();
  auto* hook = engine->CreateObject("Hook")->AddComponent<FrameHook>();
  const glm::quat kept = QuatFromEulerDegrees({0, 40, 0});
  struct Car {
    PathFollower* f;
    SceneObject* o;
    float speed;  // whole units: with frames of 1/64 s every distance is exact
    float distance = 0.0f;
    float height = 0.0f;
    float placedHeight = 0.0f;  // as of its last placing
    bool orient = true;
    bool moves = true;
    bool gone = false;
  };
  std::vector<Car> cars;
  const auto add = [&](float speed) {
    SceneObject* o = engine->CreateObject("Car" + std::to_string(cars.size()));
    auto* f = o->AddComponent<PathFollower>();
    f->speed = speed;
    f->SetPath(line);
    cars.push_back({f, o, speed});
  };
  for (int i = 0; i < 12; ++i) add(static_cast<float>(i + 1));
  const auto enable = [&](std::initializer_list<int> which, bool on) {
    for (int i : which) {
      cars[i].f->SetEnabled(on);
      cars[i].moves = on;
    }
  };
  // Speed, height and facing changed on the follower and in the model alike.
  const auto change = [&](int i, float speed, float height, bool orient) {
    Car& c = cars[i];
    c.f->ChangeSpeed(speed);
    c.speed = speed;
    c.f->SetHeightOffset(height);
    c.height = height;
    if (orient != c.orient) c.o->SetRotation(kept);
    c.f->SetOrientToPath(orient);
    c.orient = orient;
  };

  for (int frame = 0; frame < 24; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    bool destroyedNow = false;
    if (frame == 4) {
      enable({2}, false);
      cars[3].o->SetActive(false);
      cars[3].moves = false;
    }
    if (frame == 6) {
      // Mid-frame: a follower destroyed stops at once, one whose object is destroyed
      // still moves in this frame.
      hook->onFrame = [&] {
        engine->Destroy(cars[5].f);
        engine->Destroy(cars[6].o);
      };
      cars[5].moves = false;
      destroyedNow = true;
    }
    if (frame == 8) {
      enable({2}, true);
      cars[3].o->SetActive(true);
      cars[3].moves = true;
      change(7, 20.0f, 2.0f, true);
      change(8, cars[8].speed, 0.0f, false);
    }
    if (frame == 10) {
      // Eight of twelve places empty: the list is squeezed after this frame.
      enable({0, 1, 2, 3, 4, 9}, false);
      // Changed on two followers off the list, and on one on it.
      change(4, cars[4].speed, 3.0f, true);
      change(9, 7.0f, 0.0f, true);
      change(10, cars[10].speed, 0.0f, false);
    }
    if (frame == 12) {
      add(2.0f);
      add(3.0f);
    }
    if (frame == 14) enable({0, 1, 2, 3, 4, 9}, true);
    Frames(1, Frame);
    hook->onFrame = nullptr;

    size_t listed = 0;
    for (size_t i = 0; i < cars.size(); ++i) {
      Car& c = cars[i];
      SCOPED_TRACE("car " + std::to_string(i));
      if (c.moves && !c.gone) {
        c.distance += c.speed * Frame;
        c.placedHeight = c.height;
      }
      if (destroyedNow && i == 5) c.gone = true;  // its object stays, where it was
      if (destroyedNow && i == 6) c.o = nullptr;  // moved in this frame, then went
      if (!c.o) continue;
      EXPECT_VEC_NEAR(c.o->Position(), glm::vec3(0, c.placedHeight, c.distance), 1e-4f);
      if (c.gone) continue;
      listed += c.moves ? 1 : 0;
      EXPECT_EQ(c.f->Distance(), c.distance);
      EXPECT_FLOAT_EQ(c.f->Speed(), c.speed);
      EXPECT_EQ(c.f->HeightOffset(), c.height);
      EXPECT_EQ(c.f->OrientToPath(), c.orient);
      if (c.orient) EXPECT_VEC_NEAR(c.o->Forward(), glm::vec3(0, 0, 1), 1e-5f);
      else EXPECT_LE(glm::length(glm::vec4(c.o->Rotation().x - kept.x, c.o->Rotation().y - kept.y,
                                           c.o->Rotation().z - kept.z, c.o->Rotation().w - kept.w)),
                     1e-6f);
    }
    EXPECT_EQ(engine->Service<PathSystem>()->FollowerCount(), listed);
  }
}

TEST_F(PathFollowerTest, UnknownPathNameLogsAndKeepsTheCurrentPath) {
  PathFollower* f = TrainOnTrack();
  Run(0.5);
  Path* track = f->CurrentPath();
  EXPECT_FALSE(f->SetPathByName("Nowhere"));
  EXPECT_TRUE(Log::Contains("PathFollower on \"/Train\": no path named \"Nowhere\" in the path registry"));
  EXPECT_EQ(f->CurrentPath(), track);
  EXPECT_VEC_NEAR(TrainPosition(), glm::vec3(0, 1, 5), 1e-3f);
  Run(0.5);
  EXPECT_VEC_NEAR(TrainPosition(), glm::vec3(0, 1, 10), 1e-3f);
}

TEST_F(PathFollowerTest, RegistryDropsDestroyedPathsAndPrefersActiveOnes) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "LevelA", "children": [{"name": "Road", "components": [{"type": "Path", "points": [[0, 0, 0], [0, 0, 10]]}]}]},
    {"name": "LevelB", "children": [{"name": "Road", "components": [{"type": "Path", "points": [[5, 0, 0], [5, 0, 10]]}]}]},
    {"name": "Car", "components": [{"type": "PathFollower", "startPath": "Road"}]}
  ])"));
  Path* a = engine->FindByPath("/LevelA/Road")->GetComponent<Path>();
  Path* b = engine->FindByPath("/LevelB/Road")->GetComponent<Path>();
  EXPECT_EQ(PathRegistry::Find("Road"), b);
  engine->FindByName("LevelB")->SetActive(false);
  EXPECT_EQ(PathRegistry::Find("Road"), a);
  engine->FindByName("LevelA")->SetActive(false);
  EXPECT_EQ(PathRegistry::Find("Road"), b);

  // The car is on B; once B is destroyed it stays where it was.
  engine->FindByName("LevelB", true)->SetActive(true);
  PathFollower* car = engine->FindByName("Car")->GetComponent<PathFollower>();
  ASSERT_EQ(car->CurrentPath(), b);
  Run(0.5);
  engine->DestroyImmediate(engine->FindByName("LevelB"));
  Run(0.5);
  EXPECT_EQ(PathRegistry::Find("Road"), a);
  EXPECT_EQ(car->CurrentPath(), nullptr);
  EXPECT_VEC_NEAR(engine->FindByName("Car")->Position(), glm::vec3(5, 0, 5), 1e-3f);
  EXPECT_FALSE(car->Moving());
  engine->Destroy(engine->FindByName("LevelA", true));
  engine->Step(Frame);
  EXPECT_EQ(PathRegistry::Find("Road"), nullptr);
}

TEST_F(PathFollowerTest, DrivenFromSceneData) {
  // The follower comes before its road in the file; its start path is found at the first frame.
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Car", "components": [{"type": "PathFollower", "startPath": "Road", "loopMode": "pingPong", "speed": 5}]},
    {"name": "Road", "components": [{"type": "Path"}], "children": [{"name": "A"}, {"name": "B", "position": [0, 0, 10]}]},
    {"name": "Other", "components": [{"type": "Path", "points": [[0, 0, 0], [10, 0, 0]]}]},
    {"name": "Script", "components": [{"type": "Relay", "onFire": [
      {"target": "/Car", "component": "PathFollower", "op": "SetPathByName", "arg": "Other"},
      {"target": "/Car", "component": "PathFollower", "op": "ChangeSpeed", "arg": 0}]}]},
    {"name": "Lost", "components": [{"type": "PathFollower", "startPath": "NoSuchRoad"}]}
  ])"));
  PathFollower* car = engine->FindByName("Car")->GetComponent<PathFollower>();
  Run(3.0);
  EXPECT_EQ(car->CurrentPath(), engine->FindByName("Road")->GetComponent<Path>());
  EXPECT_NEAR(car->ElapsedFraction(), 1.5f, 1e-3f);
  EXPECT_TRUE(Log::Contains("PathFollower on \"/Lost\": no path named \"NoSuchRoad\""));

  engine->FindByName("Script")->GetComponent<Relay>()->Fire();
  EXPECT_EQ(car->CurrentPath(), engine->FindByName("Other")->GetComponent<Path>());
  Run(1.0);
  EXPECT_VEC_NEAR(engine->FindByName("Car")->Position(), glm::vec3(0, 0, 0), 1e-4f);

  EXPECT_FALSE(LoadSceneText(R"([{"name": "Car", "components": [{"type": "PathFollower", "loopMode": "zigzag"}]}])"));
  EXPECT_TRUE(Log::Contains("/objects/0/components/0/loopMode: unknown loop mode \"zigzag\""));
  EXPECT_FALSE(LoadSceneText(R"([{"name": "Car", "components": [{"type": "PathFollower", "loopMode": 7}]}])"));
  EXPECT_TRUE(Log::Contains("loop mode 7 is out of range"));
}

}  // namespace
}  // namespace ml
