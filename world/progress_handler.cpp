// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/progress_handler.h"

#include <string>

#include "core/level_manager.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"
#include "util/saturating.h"

namespace ml {

// Writes the current and the following level number into two labels after a delay. OnFirstFrame
// schedules LateStart by name, and that reads the number from the LevelManager instance at that
// moment; nothing here refreshes the labels afterwards.
Ref<ProgressHandler> ProgressHandler::instance;

void ProgressHandler::OnFirstFrame() {
  if (!instance) instance = this;
  Invoke("LateStart", 2.0f);
}

void ProgressHandler::LateStart() {
  LevelManager* level = LevelManager::instance.Get();
  if (!level) return;
  if (Text* t = currentMission.Get()) t->text = std::to_string(level->levelNumber);
  // Saturating keeps the sum in range: level 7 gives "8", while the largest value repeats itself
  // rather than overflowing.
  if (Text* t = targetMission.Get()) t->text = std::to_string(SaturatingAdd(level->levelNumber, 1));
}

void ProgressHandler::Reflect(TypeBuilder<ProgressHandler>& b) {
  b.Field("currentMission", &ProgressHandler::currentMission)
      .Field("targetMission", &ProgressHandler::targetMission)
      .Op("LateStart", &ProgressHandler::LateStart);
}

}  // namespace ml
