// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/headlight_switch.h"

#include "core/level_manager.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void HeadlightSwitch::OnFrame() {
  LevelManager* level = LevelManager::instance.Get();
  SceneObject* train = level ? level->player.Get() : nullptr;
  if (!train || train == lit.Get()) return;
  lit = train;
  if (SceneObject* lamps = train->FindChild(lights)) lamps->SetActive(true);
}

void HeadlightSwitch::Reflect(TypeBuilder<HeadlightSwitch>& b) { b.Field("lights", &HeadlightSwitch::lights); }

}  // namespace ml
