// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/brach_anim_controller.h"

#include "platform/anim/animator.h"
#include "platform/reflect/type_builder.h"

namespace ml {

// Passes integers from its callers on to two parameters of one Animator, which is looked up at
// creation and shared by both setters.
void BrachAnimController::OnCreate() {
  // An Animator found on the object replaces the one set in the field; without one, the field's
  // reference stays in use.
  if (auto* own = Owner().GetComponent<Animator>()) myAnim = own;
}

void BrachAnimController::OnSetStateForState(int stateNum) {
  if (Animator* a = myAnim.Get()) a->SetInteger("State", stateNum);
}

void BrachAnimController::OnSetStateIdle(int stateNum) {
  if (Animator* a = myAnim.Get()) a->SetInteger("Idle", stateNum);
}

void BrachAnimController::Reflect(TypeBuilder<BrachAnimController>& b) {
  b.Field("myAnim", &BrachAnimController::myAnim)
      .Field("OnStartEvent", &BrachAnimController::OnStartEvent)
      .Op("OnSetStateForState", &BrachAnimController::OnSetStateForState)
      .Op("OnSetStateIdle", &BrachAnimController::OnSetStateIdle);
}

}  // namespace ml
