// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "platform/object/behaviour.h"

namespace ml {

class Text;

// The game-over screen, on the same object as the run flow's game-over canvas.
// After a crash it shows the revive box; declining (NoReward) freezes the game
// (time scale 0, listener muted and paused) until a scene is loaded, and pays the
// run's cash (LootManager totalMoney) into "Currency", saturating at the 32-bit
// limits. Its controls restart the level or go back to the main menu.
class LevelFailCanvas : public Behaviour {
 public:
  Ref<SceneObject> reviveBox;  // the revive offer
  Ref<Text> TotalcashTxt;      // the balance after the payout
  Ref<Text> levelCash;         // "$<cash>   CASH EARNED"
  Ref<Text> currentLevel;      // the level number
  Ref<Text> targetLevel;       // the level number + 1

  // Shows or hides the revive box.
  void ReviveBox(bool istrue);
  // Declines the revive: freezes the game and pays out the run's cash.
  void NoReward();
  // Loads "LoadingScn"; "LevelUnlocked" is unchanged, so the same level again.
  void OnRestart();
  // Loads the main menu, build index 1.
  void OnMainMenu();
  // Loads the scene named `scn`.
  void ScnToLoad(std::string scn);
  // Does nothing.
  void LifeReward();

  static void Reflect(TypeBuilder<LevelFailCanvas>& b);
};

}  // namespace ml
