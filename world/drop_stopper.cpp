// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/drop_stopper.h"

#include "platform/object/engine.h"
#include "platform/physics/collider.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void DropStopper::OnTriggerContact(const TriggerContact& contact) {
  if (contact.otherObject && contact.otherTag && *contact.otherTag == "RiderDest")
    Engine::Current().Destroy(contact.otherObject);
}

void DropStopper::Reflect(TypeBuilder<DropStopper>&) {}

}  // namespace ml
