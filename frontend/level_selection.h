// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object/behaviour.h"

namespace ml {

// The level selection screen. On its first frame it resumes time and sound, hides
// the play button, gives a fresh store its first level ("LevelUnlocked" 0 becomes
// 1), locks every level button (the direct children of `levelParent`, level 1
// first) and opens the first "LevelUnlocked" of them: lock mark (the button's first
// child) hidden, button interactable. The buttons are read once; a later change of
// "LevelUnlocked" shows when the screen is entered again. A tap highlights its
// button (scale 1.1 over 0.5 s, the others back to 1), stores the level in
// "SelectedSceneIndex", which only informs, and shows the play button.
// Hooks: OnFirstFrame.
class LevelSelection : public Behaviour {
 public:
  static constexpr float HighlightScale = 1.1f;
  static constexpr float HighlightSeconds = 0.5f;

  Ref<SceneObject> playBtn;                // hidden until a level is tapped
  Ref<SceneObject> levelParent;            // its children are the level buttons
  std::vector<Ref<SceneObject>> levelNum;  // the level buttons, read on the first frame
  int32_t unlocked = 0;                    // "LevelUnlocked" as read on the first frame
  int32_t childs = 0;                      // the number of level buttons

  // Highlights the button of 1-based `level`, stores it and shows playBtn. A level
  // outside 1..childs is logged and the tap ignored.
  void OnLevelSelect(int level);
  // Loads "LoadingScene" at once.
  void SelectScene();
  // Loads the scene at build index 1 (the main menu) at once.
  void OnBackBtn();

  void OnFirstFrame() override;
  static void Reflect(TypeBuilder<LevelSelection>& b);
};

}  // namespace ml
