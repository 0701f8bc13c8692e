// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "core/register_game_types.h"

#include "platform/reflect/type_builder.h"

namespace ml {

void RegisterGameTypes() {
  [[maybe_unused]] TypeRegistry& r = TypeRegistry::Get();
}

}  // namespace ml
