// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "core/carriage_contact.h"

#include "core/player_controls.h"
#include "platform/reflect/type_builder.h"

namespace ml {

PlayerControls* CarriageContact::Train() const {
  for (SceneObject* o = Owner().Parent(); o; o = o->Parent())
    if (auto* train = o->GetComponent<PlayerControls>()) return train;
  return nullptr;
}

void CarriageContact::OnTriggerContact(const TriggerContact& contact) {
  if (PlayerControls* train = Train()) train->OnCarriageContact(contact);
}

void CarriageContact::Reflect(TypeBuilder<CarriageContact>&) {}

}  // namespace ml
