// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "util/keyboard_only.h"

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void KeyboardOnly::OnActivate() {
  if (!Engine::Current().keyboard.present) Owner().SetActive(false);
}

void KeyboardOnly::Reflect(TypeBuilder<KeyboardOnly>&) {}

}  // namespace ml
