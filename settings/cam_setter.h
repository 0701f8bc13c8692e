// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"
#include "platform/reflect/event_list.h"

namespace ml {

class FollowCamera;
class Slider;

// The camera slider of a settings panel: sets the follow camera's distance and
// height (one number for both) and remembers it in "CamValue". Opening the panel
// moves the slider to the stored value; when that moves it, the slider's
// value-changed list (bound to SetCam) applies it at once. Nothing chosen yet (the
// key reads 0) or a stored value outside the slider's range (logged) is not
// applied: the slider then shows the camera's distance in force and nothing
// changes until it is moved.
// ApplyStoredCam puts a chosen value on the camera when a level starts.
// Hooks: OnActivate finds the follow camera and restores the slider; OnDeactivate
// runs `onDeactivated`.
class CamSetter : public Behaviour {
 public:
  EventList onDeactivated;  // run each time the panel is switched off
  Ref<Slider> slider;          // the camera slider; its range is set in the scene
  Ref<FollowCamera> sm;        // the first active follow camera, found on activation

  // Follow distance = height = the slider's value, then stored under "CamValue".
  // Without a follow camera in the scene (looked for again here) only the stored
  // value changes, with a warning; without a slider it does nothing.
  void SetCam();
  // The stored value, when it lies in the slider's range, goes to the scene's
  // active follow camera (distance and height); nothing is stored. Works with the
  // panel closed, so a level's start can call it.
  void ApplyStoredCam();

  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<CamSetter>& b);

 private:
  // The stored value if it lies in the slider's range.
  bool StoredInRange(float& value) const;
  FollowCamera* Camera();
};

}  // namespace ml
