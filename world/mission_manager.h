// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>

#include "platform/object/behaviour.h"

namespace ml {

// The train spawner of the scripted mission scene. At its first frame it reads the
// catalogue index from "SelectedPlayerCarIndex" (an index outside the catalogue
// falls back to train 0 with a log line), clones that train onto `spawnLocation`
// (its position, with its local angles) and keeps it in `player`. Event lists then
// switch between the crash cut-scene and the playable set. Without a spawn point
// or a catalogue no train is spawned (one log line). Hook: OnFirstFrame.
class MissionManager : public Behaviour {
 public:
  int32_t selectedVehIndex = 0;
  Ref<SceneObject> spawnLocation;
  Ref<SceneObject> crashAnimation;
  Ref<SceneObject> player;  // the spawned train
  Ref<SceneObject> crashedHeli;
  Ref<SceneObject> firstAidBox;

  // Shows the crash cut-scene and hides the train, the crashed helicopter and the first-aid box.
  void OnLevel_1_CrahAnim();
  // Hides the cut-scene and shows the train, the helicopter and the box.
  void OnLevel_1_GamePlay();

  void OnFirstFrame() override;
  static void Reflect(TypeBuilder<MissionManager>& b);
};

}  // namespace ml
