// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/crossing_signal.h"

#include <algorithm>
#include <cmath>

#include "core/feedback_cues.h"
#include "core/level_manager.h"
#include "platform/object/engine.h"
#include "platform/object/transform.h"
#include "platform/path/path.h"
#include "platform/reflect/type_builder.h"
#include "world/traffic_manager.h"

namespace ml {

namespace {
// Works a crossing's lamps and booms from the time until the next road vehicle reaches the track.
// Each frame SecondsUntilDue is asked about the active vehicles of `traffic`, and the soonest
// answer becomes dueIn, where -1 means none is due. That value sets `warning`, which in turn
// drives the flashing and the booms. OnActivate puts this state back to rest.
constexpr float CaptionRange = 200.0f;  // world units from the train
}  // namespace

// Distances run along the road. With trackAt 100 and zone 10, a vehicle at 40 with speed 20 is due
// in (90 - 40) / 20 = 2.5 s.
float CrossingSignal::SecondsUntilDue(float at, float speed, float length, bool loops) const {
  const float enter = trackAt - zone, leave = trackAt + zone;
  // Tested before the speed, so a vehicle standing on the track still counts as due now.
  if (at >= enter && at <= leave) return 0.0f;
  if (!(speed > 0.0f)) return -1.0f;
  if (at < enter) return (enter - at) / speed;
  // Past the track: due again on its next lap of the road.
  if (!loops || !(length > leave)) return -1.0f;
  // The rest of this lap plus the way to the zone: from 200 on a road of 300, (300 - 200 + 90) /
  // 20 = 9.5 s.
  return (length - at + enter) / speed;
}

void CrossingSignal::OnActivate() {
  warning = false;
  dueIn = -1.0f;
  lowered = 0.0f;
  flashClock = 0.0f;
  Show(false, false);
}

void CrossingSignal::OnFrame() {
  const float dt = Engine::Current().time.deltaTime;
  float due = -1.0f;
  if (TrafficManager* t = traffic.Get()) {
    for (const Ref<SceneObject>& ref : t->vehAry) {
      SceneObject* vehicle = ref.Get();
      if (!vehicle || !vehicle->ActiveInHierarchy()) continue;  // parked, or gone with a revive
      auto* follower = vehicle->GetComponent<PathFollower>();
      Path* road = follower ? follower->CurrentPath() : nullptr;
      if (!road) continue;
      const float s =
          SecondsUntilDue(follower->Distance(), follower->Speed(), road->Length(), follower->loopMode == LoopMode::Loop);
      if (s >= 0.0f && (due < 0.0f || s < due)) due = s;
    }
  }
  dueIn = due;
  const bool was = warning;
  // The -1 for none due is below warnTime too, so it has to be ruled out first.
  warning = due >= 0.0f && due <= warnTime;
  // Runs only on the frame a warning begins, so the flashing starts with the A lamps and the cue
  // is given at most once per warning.
  if (warning && !was) {
    flashClock = 0.0f;
    // Only the crossings near the train are worth a caption.
    const LevelManager* level = LevelManager::instance.Get();
    const SceneObject* train = level ? level->player.Get() : nullptr;
    if (train && glm::distance(train->Position(), Owner().Position()) < CaptionRange) cues::CrossingWarning();
  }
  // With boomSeconds at 2, a 0.1 s frame moves the booms by 0.05 of their travel; at zero or less
  // they move fully in one frame.
  const float step = boomSeconds > 0.0f ? dt / boomSeconds : 1.0f;
  lowered = std::clamp(lowered + (warning ? step : -step), 0.0f, 1.0f);
  if (warning) {
    flashClock += dt;
    const float period = flashPeriod > 0.0f ? flashPeriod : 0.5f;
    // At a period of 0.5 the cycle lasts 1 s: a clock of 0.7 lights the B lamps.
    const bool first = std::fmod(flashClock, 2.0f * period) < period;
    Show(first, !first);
  } else {
    Show(false, false);
  }
  if (!boomsKnown || lowered != boomsLowered) {
    // Raised (0) is -90 degrees about x, halfway -45, and fully lowered 0.
    boomRotation = QuatFromEulerDegrees({-90.0f * (1.0f - lowered), 0, 0});
    boomsLowered = lowered;
    boomsKnown = true;
  }
  // Booms at rest are not moved again.
  for (const Ref<SceneObject>& ref : booms)
    if (SceneObject* boom = ref.Get(); boom && boom->LocalRotation() != boomRotation) boom->SetLocalRotation(boomRotation);
}

void CrossingSignal::Show(bool a, bool b) {
  for (const Ref<SceneObject>& ref : lampsA)
    if (SceneObject* lamp = ref.Get(); lamp && lamp->ActiveSelf() != a) lamp->SetActive(a);
  for (const Ref<SceneObject>& ref : lampsB)
    if (SceneObject* lamp = ref.Get(); lamp && lamp->ActiveSelf() != b) lamp->SetActive(b);
}

void CrossingSignal::Reflect(TypeBuilder<CrossingSignal>& b) {
  b.Field("traffic", &CrossingSignal::traffic)
      .Field("trackAt", &CrossingSignal::trackAt)
      .Field("zone", &CrossingSignal::zone)
      .Field("warnTime", &CrossingSignal::warnTime)
      .Field("flashPeriod", &CrossingSignal::flashPeriod)
      .Field("boomSeconds", &CrossingSignal::boomSeconds)
      .Field("lampsA", &CrossingSignal::lampsA)
      .Field("lampsB", &CrossingSignal::lampsB)
      .Field("booms", &CrossingSignal::booms)
      .Field("warning", &CrossingSignal::warning)
      .Field("dueIn", &CrossingSignal::dueIn)
      .Field("lowered", &CrossingSignal::lowered);
}

}  // namespace ml
