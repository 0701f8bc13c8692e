// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

// The screen that leads into a level ("LoadingScn"). Each time it is activated it
// activates exactly one panel (and deactivates none) by "LevelUnlocked":
//   0 levelZero, 1 levelOne, 6 levelSix, 11 levelEleven, 16 levelSixteen,
//   anything else loadingScreen.
// An unset panel leaves that activation out. Hooks: OnActivate.
class StoryScreen : public Behaviour {
 public:
  Ref<SceneObject> loadingScreen;
  Ref<SceneObject> levelZero;
  Ref<SceneObject> levelOne;
  Ref<SceneObject> levelSix;
  Ref<SceneObject> levelEleven;
  Ref<SceneObject> levelSixteen;

  // The panel for a stored level.
  SceneObject* PanelFor(int levelUnlocked) const;

  void OnActivate() override;
  static void Reflect(TypeBuilder<StoryScreen>& b);
};

}  // namespace ml
