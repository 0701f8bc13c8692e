// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/camera/camera.h"
#include "platform/path/path.h"
#include "platform/reflect/type_builder.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// Drives its object along its forward axis at `speed` units per second of game time.
class Mover : public Behaviour {
 public:
  float speed = 0.0f;
  void OnFrame() override {
    // deltaTime is game time, so at time scale 0 the mover stands still and a paused test sees a
    // fixed target.
    Owner().SetPosition(Owner().Position() + Owner().Forward() * speed * Engine::Current().time.deltaTime);
  }
  static void Reflect(TypeBuilder<Mover>& b) { b.Field("speed", &Mover::speed); }
};

// Length in the ground plane. Dropping y lets a test check the follow distance while the height is
// still easing.
float Flat(const glm::vec3& v) { return std::hypot(v.x, v.z); }

class CameraTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TypeRegistry::Get().Add<Mover, Behaviour>("Mover");
  }
  // The fields are spliced in straight after the target, so the text must start with a comma or be
  // empty. A yaw of 90 makes the train run along +x.
  void LoadFollow(const std::string& followFields) {
    ASSERT_TRUE(LoadSceneText(R"([
      {"name": "Train", "rotation": [0, 90, 0], "components": [{"type": "Mover", "speed": 10}]},
      {"name": "Cam", "components": [{"type": "Camera"}, {"type": "FollowCamera", "target": "/Train")" +
                                  followFields + R"(}]}
    ])",
                              "CameraTest"));
    train = engine->FindByName("Train");
    cam = engine->FindByName("Cam");
    follow = cam->GetComponent<FollowCamera>();
  }
  // Where the camera rests behind the train, and how far it is from there.
  glm::vec3 Resting() const {
    // The heading is flattened before use, so a pitched train would not change the distance; a
    // train facing straight up or down has no heading here. A train at (10, 0, 0) facing +x with
    // distance 6 and height 3 gives (4, 3, 0).
    const glm::vec3 f = train->Forward();
    return train->Position() - glm::normalize(glm::vec3(f.x, 0, f.z)) * follow->distance +
           glm::vec3(0, follow->height, 0);
  }
  float Off() const { return glm::length(cam->Position() - Resting()); }
  // The gap between two unit vectors: 0 when the camera looks straight at the train, and close to
  // the angle in radians when small.
  float FacingError() const {
    return glm::length(cam->Forward() - glm::normalize(train->Position() - cam->Position()));
  }

  SceneObject* train = nullptr;
  SceneObject* cam = nullptr;
  FollowCamera* follow = nullptr;
};

TEST_F(CameraTest, FollowCameraSettlesBehindAMovingTargetWithDamping) {
  LoadFollow(R"(, "distance": 6, "height": 3, "heightDamping": 2, "rotationDamping": 3)");
  Frames(1);
  // Off() reads the train after its own move. At 10 units a second one frame is about 0.17 units,
  // so this holds only if the camera is placed after the train has moved.
  EXPECT_LT(Off(), 1e-3f) << "placed at once on its first frame";
  Run(2.0);
  EXPECT_LT(Off(), 1e-3f) << "moving straight keeps it at rest behind";
  EXPECT_LT(FacingError(), 1e-3f);

  train->SetEulerAngles({0, 180, 0});  // the train turns to -z
  Frames(1);
  // The rest point jumps from the -x side of the train to its +z side, about 8.5 units (6 times
  // the root of 2). A damped camera covers only a little of that in one frame.
  EXPECT_GT(Off(), 3.0f) << "the heading is damped, not copied";
  EXPECT_NEAR(Flat(cam->Position() - train->Position()), 6.0f, 1e-3f) << "the distance is never damped";

  // Paused in mid-swing on purpose: a camera already at rest would stay put whatever clock its
  // damping used.
  engine->SetTimeScale(0.0f);
  const glm::vec3 paused = cam->Position();
  Run(1.0);
  EXPECT_LT(glm::length(cam->Position() - paused), 1e-4f) << "no swing at time scale 0";
  engine->SetTimeScale(1.0f);

  Run(4.0);
  EXPECT_LT(Off(), 0.01f);
  EXPECT_LT(FacingError(), 1e-3f);

  // The camera slider sets both to the same value.
  follow->SetDistance(7.5f);
  // The height has 4.5 units to climb from 3, so one damped frame stays well under the bound of 7,
  // while the distance must read 7.5 straight away.
  follow->SetHeight(7.5f);
  Frames(1);
  EXPECT_NEAR(Flat(cam->Position() - train->Position()), 7.5f, 1e-3f);
  EXPECT_LT(cam->Position().y, 7.0f) << "the height is damped";
  Run(4.0);
  EXPECT_LT(Off(), 0.01f);
}

// Zero damping means no lag, not a frozen camera: a turn and a 10 unit rise made together must
// both be taken up within one frame.
TEST_F(CameraTest, ZeroDampingFollowsRigidly) {
  LoadFollow(R"(, "distance": 4, "height": 2, "heightDamping": 0, "rotationDamping": 0)");
  Frames(1);
  train->SetEulerAngles({0, -45, 0});
  train->SetPosition(train->Position() + glm::vec3(0, 10, 0));
  Frames(1);
  EXPECT_LT(Off(), 1e-3f);
}

TEST_F(CameraTest, FollowCameraFindsItsTargetByTagOnceItExists) {
  ASSERT_TRUE(LoadSceneText(R"([{"name": "Cam", "position": [1, 2, 3],
      "components": [{"type": "FollowCamera", "targetTag": "Player", "distance": 10, "height": 5}]}])",
                            "CameraTest"));
  SceneObject* camObject = engine->FindByName("Cam");
  Run(0.5);
  // Compared exactly, since without a target nothing may write the position at all.
  EXPECT_EQ(camObject->Position(), glm::vec3(1, 2, 3)) << "inert without a target";
  SceneObject* player = engine->CreateObject("Train");
  // The object's name plays no part: the camera is given only a tag, and the object carrying it
  // appears after the camera has already been running.
  player->tag = "Player";
  player->SetPosition({0, 0, 50});
  Frames(1);
  // An unturned object faces +z, so distance 10 behind z 50 is z 40, and the height of 5 is added
  // to y 0.
  EXPECT_LT(glm::length(camObject->Position() - glm::vec3(0, 5, 40)), 1e-3f);
  engine->DestroyImmediate(player);
  Run(0.5);  // the target has gone: the camera stays put
  EXPECT_LT(glm::length(camObject->Position() - glm::vec3(0, 5, 40)), 1e-3f);
}

TEST_F(CameraTest, FreeLookRigIsFoundAndTakesTheViewWhenSwitchedOn) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Hero", "position": [0, 0, 20]},
    {"name": "GameCam", "components": [{"type": "Camera"}]},
    {"name": "CharacterCam", "active": false, "components": [{"type": "Camera", "depth": 5},
      {"type": "FreeLookCameraRig", "target": "/Hero", "distance": 4, "pivotHeight": 1, "pitch": 0,
       "autoTurnSpeed": 90}]}
  ])",
                            "CameraTest"));
  // The plain search passes over inactive objects; the true argument includes them, which is how
  // the rig can be reached before it is switched on.
  EXPECT_EQ(engine->FindComponent<FreeLookCameraRig>(), nullptr);
  FreeLookCameraRig* rig = engine->FindComponent<FreeLookCameraRig>(true);
  ASSERT_TRUE(rig);
  // The rig's camera has depth 5, yet it cannot be the main one while its object is inactive. Once
  // active it takes over, and switching it off hands the view back.
  EXPECT_EQ(&Camera::Main()->Owner(), engine->FindByName("GameCam"));

  rig->Owner().SetActive(true);
  EXPECT_EQ(&Camera::Main()->Owner(), &rig->Owner());
  Run(1.0);
  // A quarter turn from behind (-z of the pivot) brings it to -x of the pivot.
  const glm::vec3 pivot(0, 1, 20);
  // 90 degrees a second for one second. With pitch 0 the camera stays level with the pivot, 4
  // units away at (-4, 1, 20), looking along +x.
  EXPECT_LT(glm::length(rig->Owner().Position() - (pivot + glm::vec3(-4, 0, 0))), 1e-3f);
  EXPECT_LT(glm::length(rig->Owner().Forward() - glm::vec3(1, 0, 0)), 1e-3f);

  rig->Owner().SetActive(false);
  EXPECT_EQ(&Camera::Main()->Owner(), engine->FindByName("GameCam"));
}

TEST_F(CameraTest, ViewPutsForwardAheadAndRightOnTheRight) {
  ASSERT_TRUE(LoadSceneText(R"([{"name": "Eye", "position": [0, 0, -10],
      "components": [{"type": "Camera", "fieldOfView": 90, "nearClip": 1, "farClip": 100}]}])",
                            "CameraTest"));
  const Camera* camera = Camera::Main();
  ASSERT_TRUE(camera);
  const glm::mat4 clip = camera->ProjectionMatrix(2.0f) * camera->ViewMatrix();
  // Projects a world point and divides by w, so the visible range is -1 to 1 on each axis. The
  // points used all lie in front of the eye, where w is not zero.
  auto ndc = [&clip](const glm::vec3& world) {
    const glm::vec4 c = clip * glm::vec4(world, 1.0f);
    return glm::vec3(c) / c.w;
  };
  EXPECT_NEAR(ndc({0, 0, 0}).x, 0.0f, 1e-5f) << "straight ahead is the centre";
  EXPECT_NEAR(ndc({0, 0, 0}).y, 0.0f, 1e-5f);
  EXPECT_GT(ndc({1, 0, 0}).x, 0.0f) << "world +x is right for a camera facing +z";
  EXPECT_GT(ndc({0, 1, 0}).y, 0.0f);
  EXPECT_NEAR(ndc({0, 10, 0}).y, 1.0f, 1e-4f) << "90 degrees: the top edge at 45 degrees up";
  // The point is 10 units from the eye. At 45 degrees the top edge is 10 up, and aspect 2 puts the
  // side edge at 20.
  EXPECT_NEAR(ndc({20, 0, 0}).x, 1.0f, 1e-4f) << "aspect 2 widens the picture";
  // The eye is at z -10, so these points lie 1 and 100 units ahead, exactly on the near and far
  // planes. Depth runs from -1 to 1.
  const float nearDepth = ndc({0, 0, -9}).z, farDepth = ndc({0, 0, 90}).z;
  EXPECT_NEAR(nearDepth, -1.0f, 1e-4f);
  EXPECT_NEAR(farDepth, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace ml

namespace ml {
namespace {

// A train following an L-shaped path: 100 units along +z, then a bend to +x.
class LookAheadTest : public test::EngineFixture {
 protected:
  // Both dampings are 0, so one frame is enough to bring the camera to rest, and the speed of 0
  // holds the train at the start until At moves it. Extra fields must begin with a comma.
  void Load(const std::string& followFields) {
    ASSERT_TRUE(LoadSceneText(R"([
      {"name": "Line", "components": [{"type": "Path", "points": [[0, 0, 0], [0, 0, 100], [100, 0, 200]]}]},
      {"name": "Train", "components": [{"type": "PathFollower", "speed": 0, "startPath": "Line"}]},
      {"name": "Cam", "components": [{"type": "Camera"}, {"type": "FollowCamera", "target": "/Train",
        "distance": 5, "height": 5, "distanceOffset": 10, "heightOffset": 3, "lookAhead": 40,
        "heightDamping": 0, "rotationDamping": 0)" + followFields + R"(}]}
    ])",
                              "LookAhead"));
    train = engine->FindByName("Train");
    cam = engine->FindByName("Cam");
    follow = cam->GetComponent<FollowCamera>();
    Frames(1);
  }
  // Puts the train `d` units along the line and lets the camera follow.
  void At(float d) {
    auto* f = train->GetComponent<PathFollower>();
    // One frame lasts a sixtieth of a second, so this speed covers d units in it: 90 becomes 5400
    // a second. The move counts from where the train is, so call it once after a Load.
    f->ChangeSpeed(d * 60.0f);
    Frames(1);
    f->ChangeSpeed(0.0f);
    Frames(1);
  }
  SceneObject* train = nullptr;
  SceneObject* cam = nullptr;
  FollowCamera* follow = nullptr;
};

TEST_F(LookAheadTest, OffsetsAddToTheSliderValuesAndTheAimIsAheadOfTheTarget) {
  Load("");
  const glm::vec3 rel = cam->Position() - train->Position();
  EXPECT_NEAR(rel.z, -15.0f, 1e-3f) << "distance 5 plus offset 10 behind";
  EXPECT_NEAR(rel.y, 8.0f, 1e-3f) << "height 5 plus offset 3 above";
  // The aim keeps the target's own height; the height values raise only the camera.
  EXPECT_NEAR(glm::distance(follow->AimPoint(), train->Position() + glm::vec3(0, 0, 40)), 0.0f, 1e-3f);
  EXPECT_LT(glm::length(cam->Forward() - glm::normalize(follow->AimPoint() - cam->Position())), 1e-3f);
}

TEST_F(LookAheadTest, AlongThePathTheCameraFacesTheBendAhead) {
  for (bool along : {false, true}) {
    SCOPED_TRACE(along ? "along the path" : "along the heading");
    Load(along ? R"(, "alongPath": true)" : "");
    At(90.0f);  // 10 units before the bend, still heading +z
    // 90 travelled plus the look-ahead of 40. Measured along the straight segments the track is
    // near (21, 121) there, while straight on is (0, 130), about 23 units off.
    const glm::vec3 line = train->GetComponent<PathFollower>()->CurrentPath()->Curve().PointAtDistance(130.0f);
    const float miss = glm::distance(follow->AimPoint(), glm::vec3(line.x, train->Position().y, line.z));
    if (along) {
      EXPECT_LT(miss, 1e-2f) << "it aims at the track 40 units on";
      EXPECT_GT(cam->Forward().x, 0.1f) << "turned into the bend";
    } else {
      EXPECT_GT(miss, 5.0f) << "straight on, off the track";
    }
  }
}

TEST_F(LookAheadTest, AWiderFramingEasesInAndASnapTakesItAtOnce) {
  Load("");
  // Load switched the damping off; it must be on before the new framing is asked for, or there
  // would be no easing to see.
  follow->heightDamping = 2.0f;
  const glm::vec3 restAim = follow->AimPoint();
  const float restPitch = cam->Forward().y;
  follow->RaiseAim(20.0f);
  follow->PullBack(30.0f);
  Frames(1);
  EXPECT_LT(glm::distance(cam->Position(), train->Position() + glm::vec3(0, 8, -15)), 1.5f) << "no jump";
  EXPECT_LT(follow->AimPoint().y - restAim.y, 1.5f);
  Run(4.0);
  EXPECT_NEAR(cam->Position().z - train->Position().z, -45.0f, 0.1f) << "30 further back";
  EXPECT_NEAR(follow->AimPoint().y - restAim.y, 20.0f, 0.1f) << "aiming 20 higher";
  // Relative to the train the camera goes from 8 up and 15 back to 8 up and 45 back, and the aim
  // from 0 to 20 high. Forward y rises from about -0.14 to 0.14.
  EXPECT_GT(cam->Forward().y, restPitch + 0.1f) << "looking up";
  EXPECT_LT(glm::length(cam->Forward() - glm::normalize(follow->AimPoint() - cam->Position())), 1e-3f);

  follow->RaiseAim(0.0f);
  follow->PullBack(std::numeric_limits<float>::quiet_NaN());  // read as 0: back to the usual framing
  // No frame runs between this call and the checks, so Snap itself has to move the camera and its
  // aim.
  follow->Snap();
  EXPECT_NEAR(cam->Position().z - train->Position().z, -15.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(follow->AimPoint(), restAim), 0.0f, 1e-3f);
}

TEST(CameraProjection, ATallPictureKeepsItsLeastHorizontalAngle) {
  Camera camera;
  camera.fieldOfView = 60.0f;
  const auto horizontal = [&](float aspect) {
    const glm::mat4 p = camera.ProjectionMatrix(aspect);
    // The first diagonal entry is 1 over the tangent of half the horizontal angle, so this inverts
    // it. The second entry does the same for the vertical angle.
    return glm::degrees(2.0f * std::atan(1.0f / p[0][0]));
  };
  const auto vertical = [&](float aspect) {
    return glm::degrees(2.0f * std::atan(1.0f / camera.ProjectionMatrix(aspect)[1][1]));
  };
  EXPECT_NEAR(horizontal(390.0f / 844.0f), 29.9f, 0.2f) << "without a least angle, portrait sees narrow";
  camera.minHorizontalFieldOfView = 40.0f;
  // To keep 40 degrees across at this shape, the vertical angle has to open from 60 to about 76.5
  // degrees.
  EXPECT_NEAR(horizontal(390.0f / 844.0f), 40.0f, 0.01f);
  EXPECT_NEAR(vertical(844.0f / 390.0f), 60.0f, 0.01f) << "a wide picture keeps its vertical angle";
  // Keeping 40 degrees across here would need about 177 degrees of height, so the cap wins and the
  // horizontal angle falls below its least value.
  EXPECT_NEAR(vertical(0.01f), 150.0f, 0.01f) << "and no picture opens beyond 150 degrees";
}

TEST_F(LookAheadTest, AShakeJoltsTheCameraAndFadesOut) {
  Load("");
  const glm::vec3 rest = cam->Position();
  follow->Shake(0.5f);
  float most = 0.0f;
  for (int f = 0; f < 20; ++f) {
    Frames(1);
    // The largest offset is kept because a shaking camera may pass close to its rest position on
    // some frames. The train is still, so every offset comes from the shake.
    most = std::max(most, glm::distance(cam->Position(), rest));
  }
  EXPECT_GT(most, 0.1f);
  Run(0.3);
  EXPECT_LT(glm::distance(cam->Position(), rest), 1e-4f) << "back at rest once it is over";

  engine->reduceMotion = true;
  follow->Shake(0.5f);
  for (int f = 0; f < 20; ++f) {
    Frames(1);
    EXPECT_LT(glm::distance(cam->Position(), rest), 1e-4f) << "calm motion: no shake";
  }
}

}  // namespace
}  // namespace ml
