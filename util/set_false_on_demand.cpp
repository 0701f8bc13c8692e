// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "util/set_false_on_demand.h"

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void SetFalseOnDemand::SetFalseObject() { Invoke("DestroyOnDemand", time); }

void SetFalseOnDemand::DestroyOnDemand() { Engine::Current().Destroy(&Owner()); }

void SetFalseOnDemand::SetFalse() { Owner().SetActive(false); }

void SetFalseOnDemand::Reflect(TypeBuilder<SetFalseOnDemand>& b) {
  b.Field("time", &SetFalseOnDemand::time)
      .Op("SetFalseObject", &SetFalseOnDemand::SetFalseObject)
      .Op("DestroyOnDemand", &SetFalseOnDemand::DestroyOnDemand)
      .Op("SetFalse", &SetFalseOnDemand::SetFalse);
}

}  // namespace ml
