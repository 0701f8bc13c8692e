// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "util/shown_with_option.h"

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void ShownWithOption::OnActivate() {
  if (Engine::Current().store.GetInt(option) != 1) Owner().SetActive(false);
}

void ShownWithOption::Reflect(TypeBuilder<ShownWithOption>& b) { b.Field("option", &ShownWithOption::option); }

}  // namespace ml
