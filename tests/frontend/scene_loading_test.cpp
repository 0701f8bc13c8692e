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

  // What the player sees: the bar as drawn at the end of each frame of the screen.
  std::vector<float> drawn;
  engine->draw = [&drawn, this](Engine& e) {
    if (e.SceneName() == "LoadingScn") drawn.push_back(Get<Image>("/Canvas/Bar")->fillAmount);
  };
  RunUntilReal(start + 10.0 + 5 * Frame);
  engine->draw = nullptr;
  EXPECT_EQ(engine->SceneName(), "MainMenu");
  ASSERT_FALSE(BarProbe::seen.empty());
  EXPECT_FLOAT_EQ(BarProbe::seen.back(), 0.9f);  // the bar never reaches full before the switch
  ASSERT_FALSE(drawn.empty());
  EXPECT_FLOAT_EQ(drawn.back(), 0.9f) << "the frame at 0.9 is drawn before the switch";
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

// Showing the game again gives back the time scale in force before the hide: a
// paused game or a frozen result screen must not run on behind its panel.
TEST_F(SceneLoadingTest, ShowingTheGameAgainRestoresTheScaleFromBeforeTheHide) {
  struct Case {
    const char* name;
    float before;
    bool hideTwice;
    float setWhileHidden;  // < 0: the game sets nothing while hidden
    float expected;
  };
  const Case cases[] = {
      {"running", 1.0f, false, -1.0f, 1.0f},
      {"paused stays paused", 0.0f, false, -1.0f, 0.0f},
      {"slowed", 0.5f, false, -1.0f, 0.5f},
      {"focus lost, then minimised", 0.0f, true, -1.0f, 0.0f},
      {"frozen by the game while hidden", 1.0f, false, 0.0f, 0.0f},
      {"resumed by a new scene while hidden", 0.0f, false, 1.0f, 1.0f},
  };
  ASSERT_TRUE(LoadSceneText(StarterScene, "Startup"));
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine->SetTimeScale(c.before);
    NotifyVisibility(false);
    if (c.hideTwice) NotifyVisibility(false);
    EXPECT_EQ(engine->time.timeScale, 0.0f);
    if (c.setWhileHidden >= 0.0f) engine->SetTimeScale(c.setWhileHidden);
    Frames(2);
    NotifyVisibility(true);
    EXPECT_EQ(engine->time.timeScale, c.expected);
    NotifyVisibility(true);  // a second show changes nothing
    EXPECT_EQ(engine->time.timeScale, c.expected);
  }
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
