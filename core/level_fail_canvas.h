// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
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

  // Shows or hides the revive box. Showing it also fills the screen with the run
  // as it stands (level, cash earned so far, the balance before any payout), so the
  // screen never shows its placeholders.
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

 private:
  void ShowRun(int32_t cash, int32_t balance);
};

}  // namespace ml
