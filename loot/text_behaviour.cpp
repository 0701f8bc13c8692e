// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "loot/text_behaviour.h"

#include <algorithm>

#include "loot/loot_object.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/text_mesh.h"

namespace ml {

// Runs a floating text from its first frame to its removal. OnFirstFrame sets the full colour and
// moves the target under the shared effects container. OnFrame then counts down, follows the
// target and, once the countdown is spent, lowers `alpha` through ApplyColour until both objects
// are destroyed. ApplyColour replaces the alpha of `textColour`, so that component shows only
// until the fade starts.
void TextBehaviour::ApplyColour(float a) {
  if (auto* mesh = Owner().GetComponent<TextMesh>()) mesh->color = glm::vec4(glm::vec3(textColour), a);
}

void TextBehaviour::OnFirstFrame() {
  if (auto* mesh = Owner().GetComponent<TextMesh>()) mesh->color = textColour;
  lootFXContainer = FindOrCreateLootFXContainer();
  if (targetTransform) targetTransform->SetParent(lootFXContainer.Get(), true);
}

void TextBehaviour::OnFrame() {
  Engine& engine = Engine::Current();
  const float dt = engine.time.deltaTime;
  // The field itself is the countdown. The frame that uses it up does not fade yet: 0.03 s at 0.02
  // s steps goes to 0.01, then -0.01, and the third frame starts the fade.
  if (timeVisible > 0.0f) timeVisible -= dt;
  else fadeOut = true;
  if (SceneObject* target = targetTransform.Get()) {
    // This is a share of the remaining distance, so the text slows as it nears the target. The
    // clamp prevents overshoot: a 0.5 s frame at speed 4 gives 2, cut to 1, which lands exactly on
    // the target.
    const float move = std::clamp(dt * moveSpeed, 0.0f, 1.0f);
    Owner().SetPosition(glm::mix(Owner().Position(), target->Position(), move));
    const float turn = std::clamp(dt * rotateSpeed, 0.0f, 1.0f);
    glm::quat from = Owner().Rotation(), to = target->Rotation();
    if (glm::dot(from, to) < 0.0f) to = -to;  // the short way round
    // Blending the components shortens the quaternion, so it is normalized to remain a pure
    // rotation.
    Owner().SetRotation(glm::normalize(glm::quat(from.w + (to.w - from.w) * turn, from.x + (to.x - from.x) * turn,
                                                 from.y + (to.y - from.y) * turn, from.z + (to.z - from.z) * turn)));
  }
  if (fadeOut) {
    alpha -= dt * fadeSpeed;
    ApplyColour(alpha);
  }
  if (alpha <= 0.0f) {
    // The target no longer hangs under the text, so it has to be destroyed separately.
    if (targetTransform) engine.Destroy(targetTransform.Get());
    engine.Destroy(&Owner());
  }
}

void TextBehaviour::Reflect(TypeBuilder<TextBehaviour>& b) {
  b.Field("textColour", &TextBehaviour::textColour)
      .Field("targetTransform", &TextBehaviour::targetTransform)
      .Field("moveSpeed", &TextBehaviour::moveSpeed)
      .Field("rotateSpeed", &TextBehaviour::rotateSpeed)
      .Field("timeVisible", &TextBehaviour::timeVisible)
      .Field("fadeSpeed", &TextBehaviour::fadeSpeed);
}

}  // namespace ml
