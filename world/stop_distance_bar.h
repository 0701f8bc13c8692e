// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

class AudioSource;
class PlayerControls;
class SceneObject;
class Slider;

// The station-stop cue beyond sound: from the train's "Plateform" contact to its
// stopper, `bar` shows (with "OptStopBar") and `slider` fills from 0 to 1 as the
// train nears the stopper; with "OptStopTone" `tone` beeps, quicker and higher the
// closer it gets. The stopper is the nearest one ahead of the train at the contact,
// the fill the share of that first distance covered. Hooks: OnFrame.
class StopDistanceBar : public Behaviour {
 public:
  Ref<SceneObject> bar;
  Ref<Slider> slider;
  Ref<AudioSource> tone;

  float Progress() const { return progress; }

  void OnActivate() override;
  void OnFrame() override;
  static void Reflect(TypeBuilder<StopDistanceBar>& b);

 private:
  void Approach(const SceneObject& train);
  void Show(bool shown);

  Ref<PlayerControls> player;
  Ref<SceneObject> stopper;
  float startDistance = 0.0f;
  float progress = 0.0f;
  float untilBeep = 0.0f;
  bool approaching = false;
};

}  // namespace ml
