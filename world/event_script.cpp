// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/event_script.h"

#include "platform/camera/camera.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

// Relays the object's activation and deactivation to the event lists set in the scene, and gives
// those lists an operation that switches the free-look camera's object.
void EventScript::OnActivate() { onActivated.Invoke(); }

void EventScript::OnDeactivate() { onDeactivated.Invoke(); }

void EventScript::OnCharacterCam(bool isTure) {
  // The search takes inactive rigs too, since the rig may be hidden when it is first asked for.
  // Later calls reuse the kept reference.
  if (!characterCam) {
    if (auto* rig = Engine::Current().FindComponent<FreeLookCameraRig>(true)) characterCam = rig->OwnerPtr();
  }
  SceneObject* cam = characterCam.Get();
  if (!cam) {
    Log::Warning("EventScript \"" + Owner().Path() + "\": the scene has no FreeLookCameraRig to switch");
    return;
  }
  cam->SetActive(isTure);
}

void EventScript::Reflect(TypeBuilder<EventScript>& b) {
  b.Field("onActivated", &EventScript::onActivated)
      .Field("onDeactivated", &EventScript::onDeactivated)
      .Field("characterCam", &EventScript::characterCam)
      .Op("OnCharacterCam", &EventScript::OnCharacterCam)
      .Op("OnCrouch", &EventScript::OnCrouch);
}

}  // namespace ml
