// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "frontend/set_scroll.h"

#include "core/stored_keys.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

float SetScroll::StripX(int32_t levelUnlocked) {
  if (levelUnlocked <= 4) return 1650.0f;
  if (levelUnlocked <= 8) return 750.0f;
  // 11 stays with 9 and 10: the strip moves on once level 12 is reached.
  if (levelUnlocked <= 11) return -420.0f;
  return -1250.0f;
}

void SetScroll::OnActivate() {
  const int32_t level = Engine::Current().store.GetInt(keys::LevelUnlocked);
  Owner().SetLocalPosition(glm::vec3(StripX(level), 0.0f, 0.0f));
}

void SetScroll::Reflect(TypeBuilder<SetScroll>&) {}

}  // namespace ml
