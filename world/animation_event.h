// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"
#include "platform/reflect/event_list.h"

namespace ml {

// Runs an event list each time its object is activated, and `OnAnimComplete`
// when an animation clip's end event calls AnimComplete. Hook: OnActivate.
class AnimationEvent : public Behaviour {
 public:
  EventList onActivated;
  EventList OnAnimComplete;

  // Runs OnAnimComplete (bound to a clip's end event).
  void AnimComplete() { OnAnimComplete.Invoke(); }

  void OnActivate() override { onActivated.Invoke(); }
  static void Reflect(TypeBuilder<AnimationEvent>& b);
};

}  // namespace ml
