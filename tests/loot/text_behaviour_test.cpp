// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <string>

#include <gtest/gtest.h>

#include "loot/text_behaviour.h"
#include "platform/ui/text_mesh.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

constexpr float Frame = 1.0f / 60.0f;

class TextBehaviourTest : public test::EngineFixture {
 protected:
  // A half-transparent green label at the origin whose target sits 2 up and a
  // quarter turn round; `fields` adds TextBehaviour members.
  bool LoadLabel(const std::string& fields, const std::string& scene) {
    return LoadSceneText(R"([
      {"name": "Label", "components": [{"type": "TextMesh", "text": "+150"},
         {"type": "TextBehaviour", "targetTransform": "Target", "textColour": [0, 1, 0, 0.5], )" + fields + R"(}],
       "children": [{"name": "Target", "position": [0, 2, 0], "rotation": [0, 90, 0]}]}
    ])", scene);
  }
  SceneObject* Label() { return engine->FindByName("Label"); }
  TextBehaviour* Text() { return Label()->GetComponent<TextBehaviour>(); }
  glm::vec4 Colour() { return Label()->GetComponent<TextMesh>()->color; }
};

TEST_F(TextBehaviourTest, FadesFromFullOpacityAndRemovesItselfAndItsTarget) {
  ASSERT_TRUE(LoadLabel(R"("timeVisible": 0, "fadeSpeed": 2, "moveSpeed": 0, "rotateSpeed": 0)", "LootTextFade"));
  Ref<SceneObject> label = Label();
  Ref<SceneObject> target = label->FindChild("Target");
  engine->Step(Frame);
  // The target stays where it was spawned, under the effects container.
  ASSERT_TRUE(target);
  EXPECT_EQ(target->Parent(), engine->FindByName("LootFXContainer"));
  EXPECT_NEAR(target->Position().y, 2.0f, 1e-5f);
  // Fading starts on the first frame, from 1 whatever the colour's own alpha.
  EXPECT_TRUE(Text()->FadingOut());
  EXPECT_NEAR(Colour().w, 1.0f - 2 * Frame, 1e-4f);
  EXPECT_EQ(glm::vec3(Colour()), glm::vec3(0, 1, 0));
  // Frozen, it holds.
  engine->SetTimeScale(0);
  Run(1.0);
  ASSERT_TRUE(label);
  EXPECT_NEAR(Text()->Alpha(), 1.0f - 2 * Frame, 1e-4f);
  engine->SetTimeScale(1);
  Run(0.4);
  ASSERT_TRUE(label);
  EXPECT_NEAR(Text()->Alpha(), 1.0f - 2 * (0.4f + Frame), 1e-3f);
  Run(0.1 + 2 * Frame);
  EXPECT_FALSE(label);
  EXPECT_FALSE(target);
}

TEST_F(TextBehaviourTest, WaitsItsVisibleTimeBeforeFading) {
  ASSERT_TRUE(LoadLabel(R"("timeVisible": 0.5, "fadeSpeed": 4)", "LootTextVisible"));
  engine->Step(Frame);
  EXPECT_EQ(Colour(), glm::vec4(0, 1, 0, 0.5f));  // its own colour while visible
  Run(0.45);
  EXPECT_FALSE(Text()->FadingOut());
  Run(0.1);
  EXPECT_TRUE(Text()->FadingOut());
  Ref<SceneObject> label = Label();
  Run(0.3);
  EXPECT_FALSE(label);
}

TEST_F(TextBehaviourTest, DriftsAndTurnsTowardsTheTargetOnGameTime) {
  ASSERT_TRUE(LoadLabel(R"("timeVisible": 0.3, "fadeSpeed": 2, "moveSpeed": 3, "rotateSpeed": 3)", "LootTextFrozen"));
  engine->Step(Frame);
  const glm::vec3 start = Label()->Position();
  const glm::quat startTurn = Label()->Rotation();

  // Frozen, it neither moves nor counts down.
  engine->SetTimeScale(0);
  Run(2.0);
  ASSERT_NE(Label(), nullptr);
  EXPECT_EQ(Label()->Position(), start);
  EXPECT_EQ(Label()->Rotation(), startTurn);
  EXPECT_FALSE(Text()->FadingOut());

  engine->SetTimeScale(1);
  Run(0.2);
  // An exponential approach: well on the way, not there.
  const float y = Label()->Position().y;
  EXPECT_GT(y, 0.5f);
  EXPECT_LT(y, 1.9f);
  const float turned = glm::degrees(glm::angle(Label()->Rotation()));
  EXPECT_GT(turned, 20.0f);
  EXPECT_LT(turned, 89.0f);
  Ref<SceneObject> label = Label();
  Run(0.65);  // 0.3 s visible and 0.5 s of fade in all
  EXPECT_FALSE(label);
}

}  // namespace
}  // namespace ml
