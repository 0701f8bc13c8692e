// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "platform/object/behaviour.h"

namespace ml {

class Text;

// The level-complete screen. At the finish (GameManager::OnComplete) it writes the
// level numbers and the run's cash (LootManager totalMoney) and pays that cash
// into "Currency", 3 s of real time before the run flow draws the screen. Its
// controls double the cash (adding it again on every call), go to the next level
// or back to the main menu. Cash sums stop at the 32-bit limits.
// Hooks: OnFirstFrame subscribes TotalCash to OnComplete (the screen's object is
// active from the scene start; only its drawing is switched); OnDeactivate unsubscribes.
class LevelCompleteCanvas : public Behaviour {
 public:
  Ref<Text> levelNum;      // "Level <n> \nClear!"
  Ref<Text> TotalcashTxt;  // the balance after the payout
  Ref<Text> levelCash;     // the run's cash (twice that after the double-cash action)
  Ref<Text> currentLevel;  // the level number
  Ref<Text> targetLevel;   // the level number + 1

  // Fills the screen and pays the run's cash into "Currency".
  void TotalCash();
  // Pays the run's cash once more and shows twice the run's cash; every call pays again.
  void GetDoubleXCash();
  // Loads "LoadingScn"; the raised "LevelUnlocked" makes that the next level.
  void OnNextLevel();
  // Loads the main menu, build index 1.
  void OnMainMenu();
  // Loads the scene named `scn`.
  void ScnToLoad(std::string scn);
  // Does nothing.
  void WatchRewardedVideo();

  void OnFirstFrame() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<LevelCompleteCanvas>& b);
};

}  // namespace ml
