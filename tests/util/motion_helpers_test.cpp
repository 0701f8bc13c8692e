// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/ui/ui_widgets.h"
#include "tests/support/engine_fixture.h"
#include "util/controls.h"
#include "util/look_at_camera.h"
#include "util/material_values.h"

namespace ml::test {
namespace {

// Loads small scenes from JSON text, steps the engine by seconds or frames, and compares the
// components' effect with values worked out in the test. The fixture looks objects up by name,
// inactive ones too, and measures how far one faces away from a point. A second fixture builds on
// it for the page viewer and reduces the viewer's visible state to a short string. Timed checks
// depend on the time already run in the same scene, so changing one run shifts the checks after
// it.
class MotionHelpersTest : public EngineFixture {
 protected:
  SceneObject* Get(const std::string& name) { return engine->FindByName(name, true); }
  // Angle in degrees between the object's forward axis and the direction to `target`.
  float AngleTo(const std::string& name, const glm::vec3& target) {
    // The object must exist and must not stand at `target`: the lookup is dereferenced unchecked,
    // and a zero-length direction cannot be normalised.
    SceneObject* o = Get(name);
    const glm::vec3 to = glm::normalize(target - o->Position());
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN, so
    // it is clamped first.
    return glm::degrees(std::acos(std::clamp(glm::dot(o->Forward(), to), -1.0f, 1.0f)));
  }
};

TEST_F(MotionHelpersTest, RotateTurnsOnGameTime) {
  ASSERT_TRUE(LoadSceneText(R"([{"name": "Fan", "components": [{"type": "Rotate"}]}])"));
  Run(1.0);
  EXPECT_NEAR(Get("Fan")->LocalEulerAngles().z, 5.0f, 1e-3f);
  EXPECT_NEAR(Get("Fan")->LocalEulerAngles().y, 0.0f, 1e-3f);
  // With the time scale at 0 a further second of steps must add nothing, which shows that the turn
  // follows game time.
  engine->SetTimeScale(0.0f);
  Run(1.0);
  EXPECT_NEAR(Get("Fan")->LocalEulerAngles().z, 5.0f, 1e-3f);
}

TEST_F(MotionHelpersTest, SpinAndBounceBobsBySinOfTimeEachFrame) {
  ASSERT_TRUE(LoadSceneText(R"([{"name": "Coin", "components": [{"type": "SpinAndBounce"}]}])"));
  float biggest = 0.0f;
  // One bob lasts 2π/3, about 2.1 s, so 240 frames at 60 a second cover nearly two, and the peak
  // step is sure to be met.
  for (int i = 0; i < 240; ++i) {
    const float before = Get("Coin")->Position().y;
    Frames(1);
    const float step = Get("Coin")->Position().y - before;
    // The step depends on the time after the frame and is not scaled by frame length. Near 0.52 s
    // the sine reaches 1, giving 0.25 / 100 = 0.0025, the peak checked below.
    const float expected = static_cast<float>(std::sin(engine->time.gameTime * 3.0)) * 0.25f / 100.0f;
    ASSERT_NEAR(step, expected, 1e-6f) << "frame " << i;
    biggest = std::max(biggest, std::fabs(step));
  }
  EXPECT_NEAR(biggest, 0.0025f, 1e-5f);
  EXPECT_EQ(Get("Coin")->LocalRotation(), glm::quat(1, 0, 0, 0)) << "spinRate 0 only bobs";
}

// `extra` lands inside the LookAtCamera object right after the flag, so it must start with a
// comma.
std::string Billboard(bool always, const std::string& extra = "") {
  return R"([{"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
             {"name": "Sign", "position": [5, 2, 5], "components": [{"type": "LookAtCamera", "alwaysLookAt": )" +
         std::string(always ? "true" : "false") + extra + "}]}]";
}

TEST_F(MotionHelpersTest, LookAtCameraFacesTheMainCameraOnceOrAlways) {
  ASSERT_TRUE(LoadSceneText(Billboard(false)));
  Frames(1);
  EXPECT_NEAR(AngleTo("Sign", {0, 0, -10}), 0.0f, 0.1f) << "the main camera, as none was set";
  const glm::quat turned = Get("Sign")->Rotation();
  Get("Cam")->SetPosition({20, 0, 20});
  // The camera has moved, so a component that still tracked it would change the rotation here.
  Frames(2);
  EXPECT_EQ(Get("Sign")->Rotation(), turned) << "turned once, then left alone";

  ASSERT_TRUE(LoadSceneText(Billboard(true)));
  Frames(1);
  Get("Cam")->SetPosition({20, 0, 20});
  Frames(1);
  EXPECT_NEAR(AngleTo("Sign", {20, 0, 20}), 0.0f, 0.1f);

  ASSERT_TRUE(LoadSceneText(Billboard(true, R"(, "offsetRotation": [0, 180, 0])")));
  Frames(1);
  // The sign stands 2 units above the camera, so its forward axis tilts down. Turning 180 degrees
  // about its own up axis reverses that axis fully; about the world's up axis the tilt would stay
  // and the angle would be only about 165.6.
  EXPECT_NEAR(AngleTo("Sign", {0, 0, -10}), 180.0f, 0.1f) << "the offset turns it in its own frame";
}

// A viewer of `count` pages with the two buttons and the name label.
std::string ViewerScene(int count, const std::string& extra = "") {
  // For two pages this builds objects Page1 and Page2 and the matching paths "/Page1" and
  // "/Page2". `extra` again needs a leading comma, as it follows the last Controls field.
  std::string pages, paths;
  for (int i = 1; i <= count; ++i) {
    pages += std::string(i > 1 ? ", " : "") + R"({"name": "Page)" + std::to_string(i) + R"("})";
    paths += std::string(i > 1 ? ", " : "") + "\"/Page" + std::to_string(i) + "\"";
  }
  return "[" + pages + R"(, {"name": "Prev"}, {"name": "Next"},
    {"name": "Label", "components": [{"type": "Text"}]},
    {"name": "Timer", "components": [{"type": "RectTransform"}]},
    {"name": "Grab", "components": [{"type": "RectTransform"}, {"type": "MaterialValues"}]},
    {"name": "Viewer", "components": [{"type": "Controls", "pages": [)" + paths +
         R"(], "previousButton": "/Prev", "nextButton": "/Next", "shaderText": "/Label",
      "timer": "/Timer", "materialsToAnimate": ["/Grab"], "grabRects": ["/Grab"])" + extra + "}]}]";
}

class ControlsTest : public MotionHelpersTest {
 protected:
  Controls* Viewer() { return Get("Viewer")->GetComponent<Controls>(); }
  // Active pages, prev and next buttons: "1 -+" is page 1 shown, prev hidden, next shown.
  std::string State(int count) {
    // Every active page adds its number, so a page wrongly left on shows up as an extra digit,
    // such as "12 ++".
    std::string s;
    for (int i = 1; i <= count; ++i)
      if (Get("Page" + std::to_string(i))->ActiveSelf()) s += std::to_string(i);
    return s + " " + (Get("Prev")->ActiveSelf() ? "+" : "-") + (Get("Next")->ActiveSelf() ? "+" : "-");
  }
};

TEST_F(ControlsTest, StepsThroughPagesAndShowsTheButtons) {
  struct Case {
    int pages;
    const char* start;
    const char* afterNext;
    const char* afterNextNext;
  };
  const Case cases[] = {
      {3, "1 -+", "2 ++", "3 +-"},
      {2, "1 -+", "2 ++", "2 ++"},  // on two pages the next button stays
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(LoadSceneText(ViewerScene(c.pages)));
    Frames(1);
    EXPECT_EQ(State(c.pages), c.start) << c.pages << " pages";
    Viewer()->Next();
    EXPECT_EQ(State(c.pages), c.afterNext) << c.pages << " pages";
    // The label takes the name of the page object being shown.
    EXPECT_EQ(Get("Label")->GetComponent<Text>()->text, "Page2");
    Viewer()->Next();
    EXPECT_EQ(State(c.pages), c.afterNextNext) << c.pages << " pages";
    Viewer()->Next();
    EXPECT_EQ(State(c.pages), c.afterNextNext) << c.pages << " pages: nothing beyond the last";
  }
  // And back: the previous button goes on the first page, the next button returns.
  Viewer()->Previous();
  // The two-page scene of the last case is still loaded and stands on its second page.
  EXPECT_EQ(State(2), "1 -+");
  EXPECT_EQ(Get("Label")->GetComponent<Text>()->text, "Page1");
  Viewer()->Previous();
  // The index counts from 0, and stepping back from the first page leaves it there.
  EXPECT_EQ(Viewer()->Index(), 0);

  ASSERT_TRUE(LoadSceneText(ViewerScene(3)));
  Frames(1);
  Viewer()->Next();
  Viewer()->Next();
  Viewer()->Previous();
  // The next button was hidden on page 3 and must come back on page 2.
  EXPECT_EQ(State(3), "2 ++");
}

TEST_F(ControlsTest, MaterialValueSwingsBetweenZeroAndOne) {
  ASSERT_TRUE(LoadSceneText(ViewerScene(3)));
  float top = 0.0f;
  Run(2.5);
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    top = std::max(top, Viewer()->CurrentTime());
  }
  // 3.5 s have run by now. At half a unit a second the value rises to 1 at 2 s and is back near
  // 0.25.
  EXPECT_GE(Viewer()->CurrentTime(), 0.0f);
  EXPECT_LT(Viewer()->CurrentTime(), 0.9f) << "on its way down after reaching 1 at 2 s";
  EXPECT_LE(top, 1.0f + 0.5f / 60.0f + 1e-5f) << "overshoots by one frame's step at most";
  // No frame runs between this reading and the checks below, so the material and the rectangle
  // must match it exactly.
  const float v = Viewer()->CurrentTime();
  EXPECT_EQ(Get("Grab")->GetComponent<MaterialValues>()->GetFloat("_Cutoff"), v);
  const RectTransform* grab = Get("Grab")->GetComponent<RectTransform>();
  EXPECT_EQ(grab->anchorMax.x, v) << "the right edge follows the value";
  EXPECT_EQ(grab->anchorMin.y, 0.0f) << "the top edge at the top";
}

TEST_F(ControlsTest, AutoPlayTurnsPagesByTimeSinceStart) {
  ASSERT_TRUE(LoadSceneText(ViewerScene(3, R"(, "autoPlay": true)")));
  // Each page lasts 8 s. The runs add up to 7.9, 8.1, 15.9 and 16.1 s, just either side of the two
  // page turns.
  Run(7.9);
  EXPECT_EQ(State(3), "1 -+");
  Run(0.2);
  EXPECT_EQ(State(3), "2 ++");
  const RectTransform* timer = Get("Timer")->GetComponent<RectTransform>();
  // At 8.1 s the second page has used 8.1 / 8 - 1 = 0.0125 of its time, and the bar's lower anchor
  // has dropped from 1 by that much.
  EXPECT_NEAR(1.0f - timer->anchorMin.y, static_cast<float>(engine->time.gameTime / 8.0) - 1.0f, 1e-4f)
      << "the bar's top edge shows the page's progress";
  Run(7.8);
  EXPECT_EQ(State(3), "2 ++");
  Run(0.2);
  EXPECT_EQ(State(3), "3 +-");
  Run(20.0);
  EXPECT_EQ(State(3), "3 +-") << "stops at the last page";
  EXPECT_EQ(Viewer()->Index(), 2);
}

TEST_F(MotionHelpersTest, FollowTagRidesWithTheTaggedObjectOnceItAppears) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Dust", "position": [1, 1, 1], "components": [
      {"type": "FollowTag", "targetTag": "Player", "offset": [0, 0, -2], "offsetRotation": [0, 180, 0]}]},
    {"name": "Train", "active": false, "position": [10, 0, 0], "rotation": [0, 90, 0]}
  ])"));
  SceneObject* dust = engine->FindByName("Dust");
  // The train starts inactive, so the lookup has to include inactive objects.
  SceneObject* train = engine->FindByName("Train", true);
  Frames(2);
  EXPECT_EQ(dust->Position(), glm::vec3(1, 1, 1)) << "nothing tagged yet: it stays";
  train->tag = "Player";
  train->SetActive(true);
  Frames(1);
  // 2 units behind a train facing +x, and facing back along its way.
  EXPECT_NEAR(glm::distance(dust->Position(), glm::vec3(8, 0, 0)), 0.0f, 1e-4f);
  // The train's yaw of 90 plus the offset's 180 turns the dust towards -x; the position offset (0,
  // 0, -2) is likewise taken in the train's frame.
  EXPECT_NEAR(glm::distance(dust->Forward(), glm::vec3(-1, 0, 0)), 0.0f, 1e-4f);
  // A second move shows that the dust keeps following and does not just jump once when the tag
  // appears.
  train->SetPosition({20, 0, 5});
  Frames(1);
  EXPECT_NEAR(glm::distance(dust->Position(), glm::vec3(18, 0, 5)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace ml::test
