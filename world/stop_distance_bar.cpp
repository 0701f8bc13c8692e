// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/stop_distance_bar.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/option_keys.h"
#include "core/player_controls.h"
#include "platform/audio/audio_source.h"
#include "platform/object/engine.h"
#include "platform/object/scene_object.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

namespace {

// Turns the train's distance to its stopper into a bar fill and a beep rate. OnFrame watches the
// train's triggercheck flag; when it rises, Approach picks the stopper and records the starting
// distance, and later frames measure progress against that fixed pair. Losing the flag, the
// stopper or the train hides the bar and ends the frame early.
constexpr float FarBeepSeconds = 0.6f;   // between beeps at the platform's start
constexpr float NearBeepSeconds = 0.15f; // between beeps at the stopper

bool On(const Engine& engine, const char* key) { return engine.store.GetInt(key) == 1; }

}  // namespace

void StopDistanceBar::OnActivate() {
  approaching = false;
  progress = 0.0f;
  Show(false);
}

void StopDistanceBar::Show(bool shown) {
  if (SceneObject* b = bar.Get())
    if (b->ActiveSelf() != shown) b->SetActive(shown);
}

// The stopper this approach ends at: the nearest one ahead of the train.
void StopDistanceBar::Approach(const SceneObject& train) {
  stopper = nullptr;
  float best = 0.0f;
  for (SceneObject* s : Engine::Current().FindAllByTag("Stopper")) {
    const glm::vec3 to = s->Position() - train.Position();
    const float d = glm::length(to);
    // A stopper beside or behind the train gives a dot product of zero or less, so one already
    // passed is not chosen even when it is nearest.
    if (glm::dot(to, train.Forward()) <= 0.0f) continue;
    if (!stopper || d < best) {
      stopper = s;
      best = d;
    }
  }
  // Stays 0 when no stopper lies ahead, which OnFrame treats as no approach, so it never divides
  // by it.
  startDistance = best;
  progress = 0.0f;
  untilBeep = 0.0f;
}

void StopDistanceBar::OnFrame() {
  Engine& engine = Engine::Current();
  if (!player) player = engine.FindComponent<PlayerControls>();
  const PlayerControls* controls = player.Get();
  const bool now = controls && controls->triggercheck;
  if (now && !approaching) Approach(controls->Owner());
  approaching = now;
  const SceneObject* end = stopper.Get();
  if (!approaching || !end || startDistance <= 0.0f) {
    Show(false);
    return;
  }
  const float left = glm::length(end->Position() - controls->Owner().Position());
  // With 200 at the start and 50 left the progress is 0.75; the clamp holds it at 0 if the train
  // gets farther away than it began.
  progress = std::clamp(1.0f - left / startDistance, 0.0f, 1.0f);

  Show(On(engine, keys::StopBar));
  if (Slider* s = slider.Get()) s->SetValueWithoutNotify(progress);
  if (!On(engine, keys::StopTone)) return;
  untilBeep -= engine.time.deltaTime;
  if (untilBeep > 0.0f) return;
  // At progress 0.75 the gap is 0.6 - 0.45 * 0.75, about 0.26 s, and the pitch below is 1.75.
  untilBeep = FarBeepSeconds + (NearBeepSeconds - FarBeepSeconds) * progress;
  if (AudioSource* t = tone.Get()) {
    t->pitch = 1.0f + progress;
    t->Play();
  }
}

void StopDistanceBar::Reflect(TypeBuilder<StopDistanceBar>& b) {
  b.Field("bar", &StopDistanceBar::bar).Field("slider", &StopDistanceBar::slider).Field("tone", &StopDistanceBar::tone);
}

}  // namespace ml
