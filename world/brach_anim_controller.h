// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"
#include "platform/reflect/event_list.h"

namespace ml {

class Animator;

// Drives a scripted figure's state machine from event lists ("State" and "Idle")
// and runs `OnStartEvent` at its first frame. Hooks: OnCreate takes the Animator
// of its own object; OnFirstFrame runs the list. Without an Animator the setters
// do nothing.
class BrachAnimController : public Behaviour {
 public:
  Ref<Animator> myAnim;
  EventList OnStartEvent;

  // Sets the integer parameter "State" to `stateNum`.
  void OnSetStateForState(int stateNum);
  // Sets the integer parameter "Idle" to `stateNum`.
  void OnSetStateIdle(int stateNum);

  void OnCreate() override;
  void OnFirstFrame() override { OnStartEvent.Invoke(); }
  static void Reflect(TypeBuilder<BrachAnimController>& b);
};

}  // namespace ml
