// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// Rotation angles in degrees (yaw about y, then pitch about x, then roll about z) to a
// rotation and back: angles read back in 0..360 and name the same rotation.
#include <gtest/gtest.h>

#include "platform/object/transform.h"

namespace ml {
namespace {

struct EulerCase {
  const char* name;
  glm::vec3 degrees;
  glm::vec3 readBack;
};

// Rotations are equal when they move every axis the same way.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
  for (const glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}) {
    const glm::vec3 pa = a * axis, pb = b * axis;
    EXPECT_NEAR(glm::distance(pa, pb), 0.0f, 1e-4f);
  }
}

TEST(EulerAngles, RoundTrip) {
  const EulerCase cases[] = {
      {"identity", {0, 0, 0}, {0, 0, 0}},
      {"all three axes", {10, 20, 30}, {10, 20, 30}},
      {"negative angles read back in 0..360", {-10, -20, -30}, {350, 340, 330}},
      {"a whole turn and more", {0, 370, 0}, {0, 10, 0}},
      {"a quarter turn left", {0, -90, 0}, {0, 270, 0}},
      {"half a turn, pitched", {45, 180, 0}, {45, 180, 0}},
      {"near straight up", {89, 45, 10}, {89, 45, 10}},
      {"just under a whole turn reads 0", {0, 0, 359.9999f}, {0, 0, 0}},
      {"pitch past vertical flips yaw and roll", {120, 0, 0}, {60, 180, 180}},
      {"straight down: roll folds into yaw", {90, 30, 20}, {90, 10, 0}},
      {"straight up: roll folds into yaw", {-90, 30, 20}, {270, 50, 0}},
  };
  for (const EulerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::quat q = QuatFromEulerDegrees(c.degrees);
    const glm::vec3 back = EulerDegreesFromQuat(q);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], c.readBack[i], 2e-3f) << "axis " << i;
    ExpectSameRotation(QuatFromEulerDegrees(back), q);
  }
}

TEST(EulerAngles, AxisConvention) {
  // Yaw 90 turns forward (+z) to +x; pitch 90 turns it down to -y; roll 90 turns +x to +y.
  struct Case {
    glm::vec3 degrees;
    glm::vec3 from, to;
  };
  const Case cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      // Yaw applies last: pitch down, then turn; forward ends pointing down whatever the yaw.
      {{90, 45, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    const glm::vec3 r = QuatFromEulerDegrees(c.degrees) * c.from;
    EXPECT_NEAR(glm::distance(r, c.to), 0.0f, 1e-5f) << c.degrees.x << " " << c.degrees.y << " " << c.degrees.z;
  }
}

}  // namespace
}  // namespace ml
