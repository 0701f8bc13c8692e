// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "util/follow_tag.h"

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

// Looks the tag up only while no target is held, so a missing target costs a search each late
// frame until one appears. The offset is rotated but not scaled, and offsetRotation multiplies on
// the right to turn about the target's own axes.
void FollowTag::OnLateFrame() {
  if (!target && !targetTag.empty()) target = Engine::Current().FindByTag(targetTag);
  const SceneObject* t = target.Get();
  if (!t) return;
  const glm::quat rotation = t->Rotation();
  Owner().SetPosition(t->Position() + rotation * offset);
  Owner().SetRotation(rotation * QuatFromEulerDegrees(offsetRotation));
}

void FollowTag::Reflect(TypeBuilder<FollowTag>& b) {
  b.Field("targetTag", &FollowTag::targetTag)
      .Field("offset", &FollowTag::offset)
      .Field("offsetRotation", &FollowTag::offsetRotation);
}

}  // namespace ml
