// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

class Text;

// A second pair of level-number labels (current and next level), filled 2 s of
// game time after the scene starts, when the level setup has long read the level.
// Hooks: OnFirstFrame claims `instance` when none is set and schedules LateStart.
class ProgressHandler : public Behaviour {
 public:
  // The first ProgressHandler of the live scene.
  static Ref<ProgressHandler> instance;

  Ref<Text> currentMission;
  Ref<Text> targetMission;

  // Writes the level number and the next one; without a level setup it does nothing.
  void LateStart();

  void OnFirstFrame() override;
  static void Reflect(TypeBuilder<ProgressHandler>& b);
};

}  // namespace ml
