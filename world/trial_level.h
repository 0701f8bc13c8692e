// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>

#include "platform/object/behaviour.h"

namespace ml {

class Animator;

// The tutorial of the trial level. `myInt` is the step, set by scene events:
//   1  start: hold the throttle       2  the boost lesson
//   3  the shield lesson              0  idle
// A lesson ends the first frame the throttle (virtual axis "Horizontal") is above
// 0.5 (exactly 0.5 does not count): the step goes to 0, the hold hint hides, and
// the boost lesson enables the boost ring's state machine (logging "Once for
// Booster"), the shield lesson the shield ring's. The brake is the scene's to
// release (MovePlayer). Hook: OnFrame.
class TrialLevel : public Behaviour {
 public:
  Ref<SceneObject> holdPlay;
  Ref<Animator> ringAnimBooster;
  Ref<Animator> ringAnimShield;
  int32_t myInt = 1;

  void SetIntSeq(int a) { myInt = a; }
  // Brakes (StopPlayer(true)) or releases (StopPlayer(false)) the level's train;
  // nothing without a train.
  void StopPlayer();
  void MovePlayer();

  void OnFrame() override;
  static void Reflect(TypeBuilder<TrialLevel>& b);
};

}  // namespace ml
