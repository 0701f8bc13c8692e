// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/rolling_wheel.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

class RollingWheelTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_TRUE(LoadSceneText(R"([{"name": "Car", "rotation": [0, 90, 0], "children": [
        {"name": "Axle", "position": [0, 0.5, 2], "components": [{"type": "RollingWheel", "radius": 0.5}]}]}])"));
    car = engine->FindByName("Car", true);
    wheel = engine->FindByName("Axle", true)->GetComponent<RollingWheel>();
    Run(2.0 / 60.0);
  }
  SceneObject* car = nullptr;
  RollingWheel* wheel = nullptr;
};

TEST_F(RollingWheelTest, TurnsByTheDistanceRolledAlongItsParentsHeading) {
  // The car faces +x: moving 0.25 along x rolls a wheel of radius 0.5 half a radian.
  car->SetPosition(car->Position() + glm::vec3(0.25f, 0.0f, 0.0f));
  Run(1.0 / 60.0);
  EXPECT_NEAR(wheel->Angle(), 0.5f, 1e-4f);
  const glm::vec3 rim = wheel->Owner().Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  EXPECT_GT(rim.x, 0.4f) << "the top of the wheel turns towards the heading";
  // Sideways moves turn nothing; backwards turns it back.
  car->SetPosition(car->Position() + glm::vec3(0.0f, 0.0f, 3.0f));
  Run(1.0 / 60.0);
  EXPECT_NEAR(wheel->Angle(), 0.5f, 1e-4f);
  car->SetPosition(car->Position() - glm::vec3(0.5f, 0.0f, 0.0f));
  Run(1.0 / 60.0);
  EXPECT_NEAR(wheel->Angle(), -0.5f, 1e-4f);
}

TEST_F(RollingWheelTest, AJumpTurnsNothing) {
  car->SetPosition(car->Position() + glm::vec3(500.0f, 0.0f, 0.0f));
  Run(1.0 / 60.0);
  EXPECT_FLOAT_EQ(wheel->Angle(), 0.0f);
  car->SetPosition(car->Position() + glm::vec3(0.1f, 0.0f, 0.0f));
  Run(1.0 / 60.0);
  EXPECT_NEAR(wheel->Angle(), 0.2f, 1e-4f) << "rolls on from where it landed";
}

}  // namespace
}  // namespace ml
