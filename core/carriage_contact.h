// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

class PlayerControls;

// On each carriage of a train, beside the carriage's box: hands the contacts that
// reach the box to the train's PlayerControls (on the nearest ancestor that has
// one), so a road vehicle that hits a carriage crashes the train as one that hits
// the engine does. The train switches the boxes off and on with its own.
// Hooks: OnTriggerContact.
class CarriageContact : public Behaviour {
 public:
  void OnTriggerContact(const TriggerContact& contact) override;
  static void Reflect(TypeBuilder<CarriageContact>& b);

 private:
  PlayerControls* Train() const;
};

}  // namespace ml
