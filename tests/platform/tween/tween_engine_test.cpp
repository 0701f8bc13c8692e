// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/tween/tween_engine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"
#include "tests/support/engine_fixture.h"

namespace ml {

// An image the tests can attach without the UI's own registration.
class FadeImage : public Image {
 public:
  static void Reflect(TypeBuilder<FadeImage>&) {}
};

namespace {

// Frames of 1/64 s keep the clock and the expected values exact.
constexpr float Frame = 1.0f / 64.0f;

class TweenEngineTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TypeRegistry::Get().Add<FadeImage, Component>("FadeImage");
    tweens = engine->Service<TweenEngine>();
    ASSERT_NE(tweens, nullptr);
  }
  void Run(double seconds) { EngineFixture::Run(seconds, Frame); }
  FadeImage* NewImage(const std::string& name, float alpha) {
    auto* image = engine->CreateObject(name)->AddComponent<FadeImage>();
    image->color.w = alpha;
    return image;
  }
  TweenEngine* tweens = nullptr;
};

struct ScaleStart {
  float to;
  float seconds;
  double at;
};
struct ScaleCheck {
  double at;
  float scale;
};
struct OverlapCase {
  std::string name;
  std::vector<ScaleStart> starts;
  std::vector<ScaleCheck> checks;
};

TEST_F(TweenEngineTest, LaterScaleTweenWinsWhereTheyOverlap) {
  const std::vector<OverlapCase> cases = {
      // Two tweens started in one step: the later decides the end, as a tapped level button does.
      {"same length, larger last", {{1.0f, 0.5f, 0.0}, {1.1f, 0.5f, 0.0}}, {{0.25, 1.05f}, {0.5, 1.1f}, {1.0, 1.1f}}},
      {"same length, smaller last", {{1.1f, 0.5f, 0.0}, {1.0f, 0.5f, 0.0}}, {{0.25, 1.0f}, {1.0, 1.0f}}},
      // Outside the overlap the earlier one goes on.
      {"shorter one last", {{2.0f, 1.0f, 0.0}, {3.0f, 0.5f, 0.0}}, {{0.25, 2.0f}, {0.5, 3.0f}, {0.75, 1.75f}, {1.5, 2.0f}}},
      // A tween started later starts from the value of that moment.
      {"later start", {{2.0f, 1.0f, 0.0}, {1.0f, 0.5f, 0.5}}, {{0.5, 1.5f}, {0.75, 1.25f}, {1.0, 1.0f}, {2.0, 1.0f}}},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* button = engine->CreateObject("Button " + c.name);
    for (int frame = 0; frame <= 2 * 64; ++frame) {
      const double now = frame * static_cast<double>(Frame);
      for (const ScaleCheck& check : c.checks) {
        if (check.at == now) {
          EXPECT_NEAR(button->LocalScale().x, check.scale, 1e-5f) << "at " << now << " s";
        }
      }
      for (const ScaleStart& s : c.starts)
        if (s.at == now) tweens->ScaleTo(*button, glm::vec3(s.to), s.seconds);
      engine->Step(Frame);
    }
    EXPECT_EQ(tweens->ActiveCount(), 0u);
  }
}

TEST_F(TweenEngineTest, PauseAllHaltsRunningTweensUntilResumed) {
  SceneObject* a = engine->CreateObject("A");
  SceneObject* b = engine->CreateObject("B");
  tweens->ScaleTo(*a, glm::vec3(3.0f), 1.0f);
  Run(0.5);
  EXPECT_FLOAT_EQ(a->LocalScale().x, 2.0f);

  tweens->PauseAll();
  EXPECT_TRUE(tweens->Paused());
  // One started during the pause is not halted by it.
  tweens->ScaleTo(*b, glm::vec3(2.0f), 1.0f);
  Run(1.0);
  EXPECT_FLOAT_EQ(a->LocalScale().x, 2.0f);
  EXPECT_FLOAT_EQ(b->LocalScale().x, 2.0f);
  EXPECT_EQ(tweens->ActiveCount(), 1u);

  tweens->ResumeAll();
  EXPECT_FALSE(tweens->Paused());
  Run(0.25);
  EXPECT_FLOAT_EQ(a->LocalScale().x, 2.5f);

  // Tweens run on game time: at time scale 0 nothing moves either.
  engine->SetTimeScale(0.0f);
  Run(1.0);
  EXPECT_FLOAT_EQ(a->LocalScale().x, 2.5f);
  engine->SetTimeScale(1.0f);
  Run(0.25);
  EXPECT_FLOAT_EQ(a->LocalScale().x, 3.0f);
  EXPECT_EQ(tweens->ActiveCount(), 0u);
}

TEST_F(TweenEngineTest, FadeCallsBackOnceAtTheEndUnlessItsTargetWentFirst) {
  enum class Gone { Nothing, Image, ImageObject, Owner };
  struct Case {
    std::string name;
    Gone gone;
    int calls;
  };
  const std::vector<Case> cases = {
      {"runs to the end", Gone::Nothing, 1},
      {"image destroyed first", Gone::Image, 0},
      {"image's object destroyed first", Gone::ImageObject, 0},
      {"owner destroyed first", Gone::Owner, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FadeImage* image = NewImage("Screen " + c.name, 1.0f);
    FadeImage* owner = NewImage("Owner " + c.name, 1.0f);
    int calls = 0;
    tweens->FadeAlpha(*image, 0.0f, 1.0f, [&calls] { ++calls; }, owner);
    Run(0.5);
    EXPECT_FLOAT_EQ(image->color.w, 0.5f);
    if (c.gone == Gone::Image) engine->Destroy(image);
    if (c.gone == Gone::ImageObject) engine->DestroyImmediate(&image->Owner());
    if (c.gone == Gone::Owner) engine->DestroyImmediate(&owner->Owner());
    EXPECT_EQ(calls, 0);
    Run(0.5);
    if (c.gone == Gone::Nothing || c.gone == Gone::Owner) {
      // An ended fade leaves the alpha where it was.
      EXPECT_FLOAT_EQ(image->color.w, c.gone == Gone::Nothing ? 0.0f : 0.5f);
    }
    Run(1.0);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(tweens->ActiveCount(), 0u);
  }
}

TEST_F(TweenEngineTest, FadeCallbackCanStartTheNextFade) {
  // A screen fade in, then out again once it is fully in.
  FadeImage* screen = NewImage("Screen", 0.0f);
  std::vector<std::string> log;
  tweens->FadeAlpha(*screen, 1.0f, 1.0f, [&] {
    log.push_back("in");
    tweens->FadeAlpha(*screen, 0.0f, 1.0f, [&] { log.push_back("out"); });
  });
  Run(1.0);
  EXPECT_FLOAT_EQ(screen->color.w, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"in"}));
  Run(0.5);
  EXPECT_FLOAT_EQ(screen->color.w, 0.5f);
  Run(1.0);
  EXPECT_FLOAT_EQ(screen->color.w, 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"in", "out"}));
}

TEST_F(TweenEngineTest, SceneLoadDropsTheOldScenesTweens) {
  ASSERT_TRUE(LoadSceneText(R"([{"name": "Old"}, {"name": "Kept"}])", "First"));
  SceneObject* kept = engine->FindByName("Kept");
  engine->MarkSurvivor(kept);
  tweens->ScaleTo(*engine->FindByName("Old"), glm::vec3(2.0f), 1.0f);
  tweens->ScaleTo(*kept, glm::vec3(2.0f), 1.0f);
  tweens->PauseAll();
  ASSERT_TRUE(LoadSceneText(R"([{"name": "New"}])", "Second"));
  EXPECT_EQ(tweens->ActiveCount(), 1u);
  // The survivor's tween stays halted by the pause from the old scene.
  Run(1.0);
  EXPECT_FLOAT_EQ(kept->LocalScale().x, 1.0f);
  tweens->ResumeAll();
  Run(1.0);
  EXPECT_FLOAT_EQ(kept->LocalScale().x, 2.0f);
}

}  // namespace
}  // namespace ml
