// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "settings/cam_setter.h"

#include "core/stored_keys.h"
#include "platform/camera/camera.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

void CamSetter::OnActivate() {
  Engine& engine = Engine::Current();
  sm = engine.FindComponent<FollowCamera>();
  // The slider clamps to its range; a change runs its list, which applies the value.
  if (Slider* s = slider.Get()) s->SetValue(engine.store.GetFloat(keys::CamValue));
}

void CamSetter::SetCam() {
  const Slider* s = slider.Get();
  if (!s) return;
  Engine& engine = Engine::Current();
  // A camera placed after the panel in the scene was not active yet at activation.
  if (!sm) sm = engine.FindComponent<FollowCamera>();
  const float value = s->Value();
  if (FollowCamera* camera = sm.Get()) {
    camera->SetDistance(value);
    camera->SetHeight(value);
  } else {
    Log::Warning("CamSetter on \"" + Owner().Path() + "\": no active FollowCamera in the scene");
  }
  engine.store.SetFloat(keys::CamValue, value);
}

void CamSetter::OnDeactivate() { onDeactivated.Invoke(); }

void CamSetter::Reflect(TypeBuilder<CamSetter>& b) {
  b.Field("onDeactivated", &CamSetter::onDeactivated)
      .Field("slider", &CamSetter::slider)
      .Field("sm", &CamSetter::sm)
      .Op("SetCam", &CamSetter::SetCam);
}

}  // namespace ml
