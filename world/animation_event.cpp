// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/animation_event.h"

#include "platform/reflect/type_builder.h"

namespace ml {

void AnimationEvent::Reflect(TypeBuilder<AnimationEvent>& b) {
  b.Field("onActivated", &AnimationEvent::onActivated)
      .Field("OnAnimComplete", &AnimationEvent::OnAnimComplete)
      .Op("AnimComplete", &AnimationEvent::AnimComplete);
}

}  // namespace ml
