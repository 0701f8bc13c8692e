// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "util/destroy_after.h"

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void DestroyAfter::OnFirstFrame() { Invoke("Destroy", time); }

void DestroyAfter::Destroy() { Engine::Current().Destroy(&Owner()); }

void DestroyAfter::Reflect(TypeBuilder<DestroyAfter>& b) {
  b.Field("time", &DestroyAfter::time).Op("Destroy", &DestroyAfter::Destroy);
}

}  // namespace ml
