// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/loading_manager.h"
#include "frontend/scene_loader.h"
#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "platform/util/visibility.h"
#include "tests/frontend/frontend_fixture.h"

namespace ml {
namespace {

// Records the loading bar after every frame's routines, up to the frame of the switch.
class BarProbe : public Behaviour {
 public:
  static std::vector<float> seen;
  Ref<Image> bar;
  void OnLateFrame() override {
    if (Image* i = bar.Get()) seen.push_back(i->fillAmount);
  }
  static void Reflect(TypeBuilder<BarProbe>& b) { b.Field("bar", &BarProbe::bar); }
};
std::vector<float> BarProbe::seen;

constexpr const char* LoadingScreen = R"([
  {"name": "Loader", "components": [{"type": "LoadingManager", "filler": "/Canvas/Bar"}]},
  {"name": "Probe", "components": [{"type": "BarProbe", "bar": "/Canvas/Bar"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}],
   "children": [{"name": "Bar", "components": [{"type": "Image", "fillAmount": 0}]}]}
])";

class SceneLoadingTest : public test::FrontendFixture {
 protected:
  void SetUp() override {
    FrontendFixture::SetUp();
    TypeRegistry::Get().Add<BarProbe, Behaviour>("BarProbe");
    BarProbe::seen.clear();
  }
  LoadingManager* Loader() { return Get<LoadingManager>("/Loader"); }
};

TEST_F(SceneLoadingTest, LoadingScreenStaysTenRealSecondsEvenFrozenAndSwitchesAtNinetyPercent) {
  ASSERT_TRUE(LoadSceneText(LoadingScreen, "LoadingScn"));
  Listener().volume = 0.2f;
  Listener().paused = true;
  engine->SetTimeScale(0.0f);
  Frames(1);
  // The first frame undoes whatever freeze the level left.
  EXPECT_EQ(engine->time.timeScale, 1.0f);
  EXPECT_EQ(Listener().volume, 1.0f);
  EXPECT_FALSE(Listener().paused);

  engine->SetTimeScale(0.0f);
  const double start = engine->time.realTime;
  Loader()->OnSelectSceneToLoad("MainMenu");
  RunUntilReal(start + 9.9);
  EXPECT_EQ(engine->SceneName(), "LoadingScn");
  for (float f : BarProbe::seen) EXPECT_EQ(f, 0.0f);

  RunUntilReal(start + 10.0 + 4 * Frame);
  EXPECT_EQ(engine->SceneName(), "MainMenu");
  ASSERT_FALSE(BarProbe::seen.empty());
  EXPECT_FLOAT_EQ(BarProbe::seen.back(), 0.9f);  // the bar never reaches full before the switch
  EXPECT_GE(engine->time.realTime - start, 10.0);
  EXPECT_EQ(engine->time.gameTime, 0.0) << "real time only: the game stayed frozen";
}

TEST_F(SceneLoadingTest, LoadEnvSceneMutesAndAsksForGamePlay) {
  ASSERT_TRUE(LoadSceneText(LoadingScreen, "LoadingScn"));
  Frames(1);
  Log::SetEcho(false);
  Loader()->OnLoadEnvScene();
  EXPECT_EQ(Listener().volume, 0.0f);
  Run(10.0 + 3 * Frame);
  Log::SetEcho(true);
  // The test build has no gameplay scene: the request is logged and the screen stays.
  EXPECT_TRUE(Log::Contains("Scene \"GamePlay\" is not in the build list"));
  EXPECT_EQ(engine->SceneName(), "LoadingScn");
  EXPECT_EQ(Listener().volume, 0.0f);
}

TEST_F(SceneLoadingTest, StartupGoesToMenuOneSecondOfGameTimeLater) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Boot", "components": [{"type": "LoadingManager",
      "OnstartEvent": [{"target": "/Boot", "component": "LoadingManager", "op": "ProceedToMenu"}]}]}
  ])", "Startup"));
  Frames(1);
  engine->SetTimeScale(0.0f);
  Run(5.0);
  EXPECT_EQ(engine->SceneName(), "Startup") << "the delay runs on game time";
  engine->SetTimeScale(1.0f);
  Run(1.0 - 2 * Frame);
  EXPECT_EQ(engine->SceneName(), "Startup");
  Frames(3);
  EXPECT_EQ(engine->SceneName(), "MainMenu");
}

TEST_F(SceneLoadingTest, ActivationListRunsOnEveryActivation) {
  Log::SetEcho(false);
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Panel", "components": [{"type": "LoadingManager",
      "onActivateEvent": [{"target": "/Count", "component": "SceneLoader", "op": "OnScnLoad"}]}]},
    {"name": "Count", "components": [{"type": "SceneLoader", "scnName": "NoSuchScene"}]}
  ])", "LoadingScn"));
  At("/Panel")->SetActive(false);
  At("/Panel")->SetActive(true);
  Log::SetEcho(true);
  int requests = 0;
  for (const std::string& line : Log::Lines())
    if (line.find("\"NoSuchScene\"") != std::string::npos) ++requests;
  EXPECT_EQ(requests, 2);
}

TEST_F(SceneLoadingTest, SceneLoaderButtonLoadsItsScene) {
  ASSERT_TRUE(LoadSceneText(R"([{"name": "Btn", "components": [{"type": "SceneLoader", "scnName": "MainMenu"}]}])"));
  Frames(1);
  Get<SceneLoader>("/Btn")->OnScnLoad();
  EXPECT_EQ(engine->SceneName(), "MainMenu");
}

// ---- social SDK start-up ------------------------------------------------------------

constexpr const char* StarterScene = R"([{"name": "Social", "components": [{"type": "SocialSdkStarter"}]}])";

TEST_F(SceneLoadingTest, SocialSdkStartsOnceReportsActivationAndFollowsVisibility) {
  SocialSdk& sdk = SocialSdk::Get();
  ASSERT_TRUE(LoadSceneText(StarterScene, "Startup"));
  Frames(1);
  EXPECT_TRUE(sdk.IsInitialised());
  EXPECT_EQ(sdk.InitialiseCalls(), 1);
  EXPECT_EQ(sdk.Activations(), 1);

  NotifyVisibility(false);
  EXPECT_EQ(engine->time.timeScale, 0.0f);
  NotifyVisibility(true);
  EXPECT_EQ(engine->time.timeScale, 1.0f);

  // Back at the start-up scene: activation only, no second start.
  ASSERT_TRUE(LoadSceneText(StarterScene, "Startup"));
  Frames(1);
  EXPECT_EQ(sdk.InitialiseCalls(), 1);
  EXPECT_EQ(sdk.Activations(), 2);
}

TEST_F(SceneLoadingTest, FailedSocialStartIsLoggedAndTheGameRunsOn) {
  SocialSdk& sdk = SocialSdk::Get();
  sdk.appId.clear();
  ASSERT_TRUE(LoadSceneText(StarterScene, "Startup"));
  Log::SetEcho(false);
  Frames(1);
  Log::SetEcho(true);
  EXPECT_FALSE(sdk.IsInitialised());
  EXPECT_EQ(sdk.Activations(), 0);
  EXPECT_TRUE(Log::Contains("Failed to initialise the social SDK"));
  NotifyVisibility(false);  // no hook without a started SDK
  EXPECT_EQ(engine->time.timeScale, 1.0f);
}

}  // namespace
}  // namespace ml
