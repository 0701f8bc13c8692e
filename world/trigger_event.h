// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "platform/object/behaviour.h"
#include "platform/reflect/event_list.h"

namespace ml {

// A scripted trigger zone: each time an object tagged `otherTag` enters it, the
// contact list runs once, in its order; other tags run nothing.
// Hook: OnTriggerContact.
class TriggerEvent : public Behaviour {
 public:
  std::string otherTag;
  EventList onContact;

  void OnTriggerContact(const TriggerContact& contact) override;
  static void Reflect(TypeBuilder<TriggerEvent>& b);
};

}  // namespace ml
