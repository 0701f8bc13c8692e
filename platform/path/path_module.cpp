// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/engine_modules.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void RegisterPathTypes(TypeRegistry&) {}

void AddPathServices(Engine&) {}

}  // namespace ml
