// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"
#include "platform/reflect/event_list.h"

namespace ml {

class FollowCamera;
class Slider;

// The camera slider of the settings panel: sets the follow camera's distance and
// height (one number for both) and remembers it in "CamValue". Opening the panel
// moves the slider to the stored value; when that moves it, the slider's
// value-changed list (bound to SetCam) applies it at once. Hooks: OnActivate finds
// the follow camera and restores the slider; OnDeactivate runs `onDeactivated`.
class CamSetter : public Behaviour {
 public:
  EventList onDeactivated;  // run each time the panel is switched off
  Ref<Slider> slider;          // the camera slider; its range is set in the scene
  Ref<FollowCamera> sm;        // the first active follow camera, found on activation

  // Follow distance = height = the slider's value, then stored under "CamValue".
  // Without a follow camera in the scene (looked for again here) only the stored
  // value changes, with a warning; without a slider it does nothing.
  void SetCam();

  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<CamSetter>& b);
};

}  // namespace ml
