// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "core/run_event.h"
#include "platform/object/behaviour.h"
#include "platform/reflect/event_list.h"

namespace ml {

class Canvas;

// The run state of the gameplay scene, one per scene. It starts the run 1 s of
// game time after its first frame, turns a crash into the game-over screen,
// brings the run back on a revive, and runs the level-complete sequence: 3 s of
// real time after the finish it freezes the game, swaps the HUD for the
// level-complete screen and unlocks the next level. Screens are shown and hidden
// by their canvas's drawing only, so the behaviours on them keep running.
//
//   state          gameStarted  time scale  screens
//   starting       false        1           HUD
//   running        true         1           HUD
//   crashed        false        1           none for 1 s of real time, then game over + revive box
//   running again  true         1           HUD (PlayerRevive)
//   finishing      unchanged    1           HUD for 3 s of real time
//   complete       unchanged    0           level complete
//
// Raises OnComplete and OnRevive; listens to PlayerControls::OnPlayerCrash.
// Hooks: OnCreate claims Instance (a second one removes its own behaviour);
// OnFirstFrame undoes any freeze left behind, runs onStartEvnt and subscribes;
// OnDeactivate unsubscribes.
class GameManager : public Behaviour {
 public:
  // The live run state of the gameplay scene; absent once its scene is gone.
  static Ref<GameManager> Instance;
  // Raised when the train reaches the finish.
  static RunEvent OnComplete;
  // Raised when the player revives after a crash.
  static RunEvent OnRevive;

  EventList onStartEvnt;         // run once at the first frame
  Ref<Canvas> gameplayCanvas;    // the HUD
  Ref<Canvas> gameCompleteCanvas;
  Ref<Canvas> gameOverCanvas;    // its object carries the LevelFailCanvas
  bool gameStarted = false;      // the train obeys the throttle

  // The finish: raises OnComplete and starts the 3 s level-complete routine.
  void OnLevelComplete();
  // The revive control: raises OnRevive, hides the game-over screen, shows the
  // HUD, unfreezes time and sound and restarts the run. Free, any number of times.
  void PlayerRevive();
  // The crash handler: the game-over routine with a 1 s delay.
  void PlayerControls_OnPlayerCrash();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<GameManager>& b);

 private:
  Routine WaitForGameStart();
  Routine OnGameOver(float delayTime);
  Routine LevelComplete();
  void ReviveBox(bool show);
};

}  // namespace ml
