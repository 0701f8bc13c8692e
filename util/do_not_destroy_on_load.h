// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

// Keeps the first copy of an object across scene loads: the first one activated
// claims `instance` and survives every load; any one activated while a live
// `instance` exists removes its own object, the survivor itself included when it
// is switched off and on again. One `instance` serves every object carrying this.
// Hook: OnActivate.
class DoNotDestroyOnLoad : public Behaviour {
 public:
  // The surviving copy; absent once it is destroyed.
  static Ref<DoNotDestroyOnLoad> instance;

  void OnActivate() override;
  static void Reflect(TypeBuilder<DoNotDestroyOnLoad>&) {}
};

}  // namespace ml
