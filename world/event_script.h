// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"
#include "platform/reflect/event_list.h"

namespace ml {

// Runs one event list each time its object is activated and another each time it
// is deactivated (switched off, or on its way out with its scene), and switches
// the scene's free-look camera for the lists that call OnCharacterCam.
// Hooks: OnActivate, OnDeactivate.
class EventScript : public Behaviour {
 public:
  EventList onActivated;
  EventList onDeactivated;
  Ref<SceneObject> characterCam;  // the free-look camera; found on first use when unset

  // Shows (true) or hides the free-look camera. Unset, the first FreeLookCameraRig
  // of the scene (inactive ones too) is found and kept; with none it logs and does nothing.
  void OnCharacterCam(bool isTure);
  // Does nothing; scene lists call it.
  void OnCrouch() {}

  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<EventScript>& b);
};

}  // namespace ml
