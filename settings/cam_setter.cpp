// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "settings/cam_setter.h"

#include <algorithm>
#include <cmath>

#include "core/stored_keys.h"
#include "platform/camera/camera.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

bool CamSetter::StoredInRange(float& value) const {
  const Slider* s = slider.Get();
  if (!s) return false;
  value = Engine::Current().store.GetFloat(keys::CamValue);
  const float low = std::min(s->minValue, s->maxValue), high = std::max(s->minValue, s->maxValue);
  // 0 is what a store without the key reads: nothing chosen yet, nothing to report
  // (no camera sits at distance 0).
  if (value == 0.0f) return false;
  if (std::isfinite(value) && value >= low && value <= high) return true;
  Log::Warning("CamSetter on \"" + Owner().Path() + "\": stored \"" + keys::CamValue + "\" " + std::to_string(value) +
                 " is outside the slider's range " + std::to_string(low) + " to " + std::to_string(high) +
                 "; the camera keeps its view");
  return false;
}

FollowCamera* CamSetter::Camera() {
  // A camera placed after the panel in the scene was not active yet at activation.
  if (!sm) sm = Engine::Current().FindComponent<FollowCamera>();
  return sm.Get();
}

void CamSetter::OnActivate() {
  sm = Engine::Current().FindComponent<FollowCamera>();
  Slider* s = slider.Get();
  if (!s) return;
  float stored = 0.0f;
  if (StoredInRange(stored)) {
    // A change runs the slider's list, which applies the value; an unchanged slider
    // still shows the camera in force.
    const float before = s->Value();
    s->SetValue(stored);
    if (s->Value() == before) ApplyStoredCam();
  } else if (const FollowCamera* camera = sm.Get()) {
    s->SetValueWithoutNotify(camera->distance);
  }
}

void CamSetter::ApplyStoredCam() {
  float stored = 0.0f;
  if (!StoredInRange(stored)) return;
  if (FollowCamera* camera = Camera()) {
    camera->SetDistance(stored);
    camera->SetHeight(stored);
  }
}

void CamSetter::SetCam() {
  const Slider* s = slider.Get();
  if (!s) return;
  const float value = s->Value();
  if (FollowCamera* camera = Camera()) {
    camera->SetDistance(value);
    camera->SetHeight(value);
  } else {
    Log::Warning("CamSetter on \"" + Owner().Path() + "\": no active FollowCamera in the scene");
  }
  Engine::Current().store.SetFloat(keys::CamValue, value);
}

void CamSetter::OnDeactivate() { onDeactivated.Invoke(); }

void CamSetter::Reflect(TypeBuilder<CamSetter>& b) {
  b.Field("onDeactivated", &CamSetter::onDeactivated)
      .Field("slider", &CamSetter::slider)
      .Field("sm", &CamSetter::sm)
      .Op("SetCam", &CamSetter::SetCam)
      .Op("ApplyStoredCam", &CamSetter::ApplyStoredCam);
}

}  // namespace ml
