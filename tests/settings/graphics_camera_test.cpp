// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <string>

#include <gtest/gtest.h>

#include "core/stored_keys.h"
#include "platform/camera/camera.h"
#include "platform/log/log.h"
#include "platform/ui/ui_widgets.h"
#include "settings/cam_setter.h"
#include "settings/graphics_level.h"
#include "tests/support/engine_fixture.h"

namespace ml::test {
namespace {

const glm::vec4 Grey = GraphicsLevel::CurrentLevelColor;
// These repeat the colours that the first test writes into its buttons' JSON, so a button that
// gets its own colour back can be compared exactly.
const glm::vec4 Red{1, 0, 0, 1};
const glm::vec4 Green{0, 1, 0, 1};
const glm::vec4 Blue{0, 0, 1, 1};

// `level` and `color` are pasted in as raw JSON, so a level can be a number or a name that brings
// its own quotes. The order of the components matters: GraphicsLevel is the third, which the
// warning test finds as /components/2.
std::string QualityButton(const std::string& name, const std::string& level, const std::string& color) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "Image", "color": )" + color +
         R"(}, {"type": "Button", "onClick": [{"target": "/)" + name +
         R"(", "component": "GraphicsLevel", "op": "OnClick"}]}, {"type": "GraphicsLevel", "_graphicsLevel": )" +
         level + "}]}";
}

class GraphicsCameraTest : public EngineFixture {
 protected:
  // Has no null checks, so the name must belong to an object of the loaded scene that has an
  // Image.
  glm::vec4 ColorOf(const std::string& name) { return engine->FindByName(name)->GetComponent<Image>()->color; }
};

TEST_F(GraphicsCameraTest, ExactlyTheButtonOfTheLevelInForceIsGrey) {
  ASSERT_TRUE(LoadSceneText("[" + QualityButton("Low", "0", "[1, 0, 0, 1]") + ", " +
                            QualityButton("Medium", "\"Medium\"", "[0, 1, 0, 1]") + ", " +
                            QualityButton("High", "2", "[0, 0, 1, 1]") + "]"));
  engine->quality.SetLevel(2);
  // The colours follow the level when a frame runs and not inside SetLevel, so each check of them
  // comes after one.
  Frames(1);
  EXPECT_EQ(ColorOf("High"), Grey);
  EXPECT_EQ(ColorOf("Low"), Red);

  // Press goes through the onClick list to OnClick, which changes the level at once. Only the
  // colours wait for the next frame.
  engine->FindByName("Medium")->GetComponent<Button>()->Press();
  EXPECT_EQ(engine->quality.Level(), 1);
  Frames(1);
  EXPECT_EQ(ColorOf("Low"), Red);
  EXPECT_EQ(ColorOf("Medium"), Grey);
  EXPECT_EQ(ColorOf("High"), Blue) << "back to its own colour";

  // Changed by other means, the row follows.
  engine->quality.SetLevel(0);
  Frames(1);
  EXPECT_EQ(ColorOf("Low"), Grey);
  EXPECT_EQ(ColorOf("Medium"), Green);
}

// A number outside 0..2 is moved to the nearest end, 7 to High and -1 to Low, and the scene still
// loads. An unknown name has no nearest level, so it fails the load.
TEST_F(GraphicsCameraTest, QualityLevelOutOfRangeInDataIsClampedWithAWarning) {
  Log::SetEcho(false);
  ASSERT_TRUE(LoadSceneText("[" + QualityButton("Ultra", "7", "[1, 1, 1, 1]") + ", " +
                            QualityButton("Below", "-1", "[1, 1, 1, 1]") + "]"));
  Log::SetEcho(true);
  EXPECT_TRUE(Log::Contains("graphics level 7 is out of range 0..2; using 2"));
  EXPECT_TRUE(Log::Contains("/objects/0/components/2/_graphicsLevel"));
  EXPECT_EQ(engine->FindByName("Ultra")->GetComponent<GraphicsLevel>()->_graphicsLevel,
            GraphicsLevel::graphicsLevel::High);
  EXPECT_EQ(engine->FindByName("Below")->GetComponent<GraphicsLevel>()->_graphicsLevel,
            GraphicsLevel::graphicsLevel::Low);
  EXPECT_FALSE(LoadSceneText("[" + QualityButton("Bad", "\"Epic\"", "[1, 1, 1, 1]") + "]"));
  EXPECT_TRUE(Log::Contains("unknown graphics level \"Epic\""));
}

// A follow camera at the editor's 10 / 5 and a closed settings panel with the
// camera slider (range minValue..15, starting at startValue) bound to SetCam.
std::string CameraScene(float minValue, float startValue, bool withCamera = true) {
  // The camera's text ends with its own comma, so leaving it out still gives a valid JSON array.
  const std::string camera = R"({"name": "MainCam", "components": [{"type": "Camera"},
      {"type": "FollowCamera", "distance": 10, "height": 5}]},)";
  // The slider is a child of the inactive panel, so it is inactive too until the panel opens. Flag
  // is there to be switched off by the panel's onDeactivated list, which lets a test see that
  // closing ran it.
  return std::string("[") + (withCamera ? camera : "") + R"(
    {"name": "Settings", "active": false, "children": [
      {"name": "CamSlider", "components": [{"type": "Slider", "minValue": )" + std::to_string(minValue) +
         R"(, "maxValue": 15, "value": )" + std::to_string(startValue) + R"(, "onValueChanged": [
          {"target": "/Settings", "component": "CamSetter", "op": "SetCam"}]}]}],
     "components": [{"type": "CamSetter", "slider": "CamSlider",
       "onDeactivated": [{"target": "/Flag", "op": "SetActive", "arg": false}]}]},
    {"name": "Flag"}
  ])";
}

TEST_F(GraphicsCameraTest, OpeningThePanelRestoresTheStoredCameraValue) {
  // `distance`, `height` and `slider` are the values expected after the panel opens. A stored
  // value that is applied sets both distance and height, which is why the height leaves 5 in those
  // rows.
  struct Case {
    const char* name;
    float minValue, startValue;
    bool stored;
    float storedValue;
    float distance, height, slider;
  };
  // The slider shows the camera in force: a chosen value is applied; with nothing
  // chosen (0) or a value from outside the range the camera keeps its view and the
  // slider shows its distance. Opening the panel never rewrites the stored value.
  const Case cases[] = {
      {"empty store, range from 0: the camera keeps its view", 0, 0, false, 0, 10, 5, 10},
      {"empty store, range from 5", 5, 5, false, 0, 10, 5, 10},
      {"stored 7.5: applied to distance and height", 5, 10, true, 7.5f, 7.5f, 7.5f, 7.5f},
      {"stored value beyond the range: not applied", 5, 10, true, 40, 10, 5, 10},
      {"stored value at the slider's start: applied", 5, 10, true, 10, 10, 10, 10},
  };
  for (const Case& c : cases) {
    // The engine and its store outlive each case, so a value stored for one row would otherwise
    // count as chosen in the next.
    engine->store.ResetForTests();
    if (c.stored) engine->store.SetFloat(keys::CamValue, c.storedValue);
    ASSERT_TRUE(LoadSceneText(CameraScene(c.minValue, c.startValue)));
    Frames(1);
    // Emptied after the scene has started, so the warning checked below can only come from opening
    // the panel.
    Log::Clear();
    Log::SetEcho(false);
    // The panel is inactive, so it is looked up with the second argument true. Activating it does
    // all the work at once, and the checks follow without a frame.
    engine->FindByName("Settings", true)->SetActive(true);
    Log::SetEcho(true);
    auto* camera = engine->FindByName("MainCam")->GetComponent<FollowCamera>();
    // In the last row the stored 10 equals the slider's start, so the slider does not change and
    // cannot report anything. The camera's height going from 5 to 10 shows that the value is
    // applied all the same.
    EXPECT_EQ(engine->FindByName("CamSlider")->GetComponent<Slider>()->Value(), c.slider) << c.name;
    EXPECT_EQ(camera->distance, c.distance) << c.name;
    EXPECT_EQ(camera->height, c.height) << c.name;
    // Moving the slider from its start to the camera's distance must not count as a choice: in the
    // first row it goes from 0 to 10 and the store still has no key.
    EXPECT_EQ(engine->store.HasKey(keys::CamValue), c.stored) << c.name;
    if (c.stored) {
      // A value that is not applied is kept too: 40 is beyond the maximum of 15 but stays 40 in
      // the store.
      EXPECT_EQ(engine->store.GetFloat(keys::CamValue), c.storedValue) << c.name;
    }
    EXPECT_EQ(Log::Contains("is outside the slider's range"), c.storedValue == 40) << c.name;
  }
}

// A level's start puts a chosen distance on the camera with the panel closed.
TEST_F(GraphicsCameraTest, ApplyStoredCamPutsAChosenValueOnTheCameraWithThePanelClosed) {
  ASSERT_TRUE(LoadSceneText(CameraScene(5, 10)));
  Frames(1);
  // The setter is reached through the inactive panel and called directly, so the value gets to the
  // camera without the panel being activated.
  auto* setter = engine->FindByName("Settings", true)->GetComponent<CamSetter>();
  auto* camera = engine->FindByName("MainCam")->GetComponent<FollowCamera>();
  setter->ApplyStoredCam();
  EXPECT_EQ(camera->distance, 10.0f) << "nothing chosen";
  // Writing to the store alone does not move the camera; the second ApplyStoredCam reads the new
  // value.
  engine->store.SetFloat(keys::CamValue, 12.0f);
  setter->ApplyStoredCam();
  EXPECT_EQ(camera->distance, 12.0f);
  EXPECT_EQ(camera->height, 12.0f);
  EXPECT_FALSE(engine->FindByName("Settings", true)->ActiveSelf());
}

TEST_F(GraphicsCameraTest, SliderMovesAreAppliedStoredAndShownOnReopening) {
  ASSERT_TRUE(LoadSceneText(CameraScene(5, 10)));
  Frames(1);
  SceneObject* settings = engine->FindByName("Settings", true);
  settings->SetActive(true);
  // SetValue runs the slider's onValueChanged list before it returns. SetCam has then already set
  // distance and height and written the store, so no frame is needed.
  engine->FindByName("CamSlider")->GetComponent<Slider>()->SetValue(7.5f);
  auto* camera = engine->FindByName("MainCam")->GetComponent<FollowCamera>();
  EXPECT_EQ(camera->distance, 7.5f);
  EXPECT_EQ(camera->height, 7.5f);
  EXPECT_EQ(engine->store.GetFloat(keys::CamValue), 7.5f);
  settings->SetActive(false);
  // The list has made Flag inactive, so the lookup has to include inactive objects.
  EXPECT_FALSE(engine->FindByName("Flag", true)->ActiveSelf()) << "closing the panel runs its list";

  // A new visit to the scene: the panel opens at the stored 7.5 and applies it.
  ASSERT_TRUE(LoadSceneText(CameraScene(5, 10)));
  Frames(1);
  // The reload built a new panel, slider and camera, so they are looked up again and the earlier
  // pointers are not used. The slider starts at 10 and the camera at 10 / 5, so a 7.5 can only
  // come from the store.
  engine->FindByName("Settings", true)->SetActive(true);
  EXPECT_EQ(engine->FindByName("CamSlider")->GetComponent<Slider>()->Value(), 7.5f);
  EXPECT_EQ(engine->FindByName("MainCam")->GetComponent<FollowCamera>()->distance, 7.5f);
}

TEST_F(GraphicsCameraTest, WithoutFollowCameraTheValueIsOnlyStored) {
  Log::SetEcho(false);
  ASSERT_TRUE(LoadSceneText(CameraScene(5, 10, false)));
  Frames(1);
  engine->FindByName("Settings", true)->SetActive(true);
  // 7 differs from the slider's start of 10, so the change is reported and SetCam runs. The
  // missing camera is logged and does not keep the value from being stored.
  engine->FindByName("CamSlider")->GetComponent<Slider>()->SetValue(7.0f);
  Log::SetEcho(true);
  EXPECT_EQ(engine->store.GetFloat(keys::CamValue), 7.0f);
  EXPECT_TRUE(Log::Contains("no active FollowCamera in the scene"));
}

}  // namespace
}  // namespace ml::test
