// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/drive_gauge.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/level_manager.h"
#include "core/player_controls.h"
#include "platform/object/engine.h"
#include "platform/path/path.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

// Turns the train's state into two numbers and a lever position, once per frame and with nothing
// carried over between frames. The train is looked up through the level manager each time, so a
// replaced train is picked up by itself. Without a level, a train or its PlayerControls the
// widgets keep what they last showed.
void DriveGauge::OnFrame() {
  LevelManager* level = LevelManager::instance.Get();
  SceneObject* train = level ? level->player.Get() : nullptr;
  const auto* controls = train ? train->GetComponent<PlayerControls>() : nullptr;
  if (!controls) return;
  const auto* follower = train->GetComponent<PathFollower>();
  const float speed = follower ? follower->Speed() : 0.0f;
  const float top = controls->maxSpeed + (controls->booster ? 50.0f : 0.0f);
  // Negative speed reads as 0, and the rest is rounded, so 41.6 shows 42.
  if (Text* t = speedText.Get()) t->text = std::to_string(static_cast<int>(std::lround(std::max(0.0f, speed))));
  if (Text* t = topText.Get()) {
    t->text = "TOP " + std::to_string(static_cast<int>(std::lround(std::max(0.0f, top))));
    t->color = controls->booster ? boostColor : topColor;
  }
  if (RectTransform* r = knob.Get()) {
    const float k = std::clamp(controls->launched, 0.0f, 1.0f);
    // With the default ends, a level of 0.25 gives y = 70 + (-140 * 0.25) = 35.
    r->position = released + (full - released) * k;
    r->landscapePosition = r->position;
  }
}

void DriveGauge::Reflect(TypeBuilder<DriveGauge>& b) {
  b.Field("speedText", &DriveGauge::speedText)
      .Field("topText", &DriveGauge::topText)
      .Field("knob", &DriveGauge::knob)
      .Field("released", &DriveGauge::released)
      .Field("full", &DriveGauge::full)
      .Field("topColor", &DriveGauge::topColor)
      .Field("boostColor", &DriveGauge::boostColor);
}

}  // namespace ml
