// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/trigger_event.h"

#include "platform/physics/collider.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void TriggerEvent::OnTriggerContact(const TriggerContact& contact) {
  if (contact.otherTag && *contact.otherTag == otherTag) onContact.Invoke();
}

void TriggerEvent::Reflect(TypeBuilder<TriggerEvent>& b) {
  b.Field("otherTag", &TriggerEvent::otherTag).Field("onContact", &TriggerEvent::onContact);
}

}  // namespace ml
