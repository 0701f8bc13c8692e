// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/stop_hold_ring.h"

#include <cmath>
#include <string>

#include "core/level_manager.h"
#include "core/player_controls.h"
#include "platform/object/engine.h"
#include "platform/object/scene_object.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

// Mirrors the train's remaining stopper hold on a plate, a ring and a seconds label. OnFrame finds
// the train's controls through the LevelManager, keeps the reference and polls the hold every
// frame; no timer is kept here.
void StopHoldRing::OnActivate() { Show(false); }

void StopHoldRing::Show(bool shown) {
  if (SceneObject* p = plate.Get())
    if (p->ActiveSelf() != shown) p->SetActive(shown);
}

void StopHoldRing::OnFrame() {
  // Retried each frame until the level has a train with controls; until then the hold counts as 0
  // and the plate stays hidden.
  if (!player)
    if (const LevelManager* level = LevelManager::instance.Get())
      if (SceneObject* train = level->player.Get()) player = train->GetComponent<PlayerControls>();
  const PlayerControls* controls = player.Get();
  const float left = controls ? controls->StopperHoldLeft() : 0.0f;
  Show(left > 0.0f);
  if (left <= 0.0f) return;
  if (Image* r = ring.Get()) r->SetFillAmount(left / PlayerControls::StopperHoldSeconds);
  // Rounding up shows 5.2 as 6 and 0.3 as 1; 0 never appears because the method has already
  // returned by then.
  if (Text* t = seconds.Get()) t->text = std::to_string(static_cast<int>(std::ceil(left)));
}

void StopHoldRing::Reflect(TypeBuilder<StopHoldRing>& b) {
  b.Field("plate", &StopHoldRing::plate).Field("ring", &StopHoldRing::ring).Field("seconds", &StopHoldRing::seconds);
}

}  // namespace ml
