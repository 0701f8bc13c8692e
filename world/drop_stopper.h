// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

// The end of a get-off footpath: a rider who got off (tag "RiderDest") entering
// its trigger is removed from the scene; anything else passes untouched.
// Hook: OnTriggerContact.
class DropStopper : public Behaviour {
 public:
  void OnTriggerContact(const TriggerContact& contact) override;
  static void Reflect(TypeBuilder<DropStopper>& b);
};

}  // namespace ml
