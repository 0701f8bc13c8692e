// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>

#include "platform/object/behaviour.h"

namespace ml {

class Text;

// The main menu ("MainMenu"). On creation it resumes time and sound and sets the
// cash to 100000, every time the menu is entered. Every frame it shows cash, boost
// and shield stock and level from the stored settings, then gives the first-run
// grant once per store ("Reward" 0: 2 boosts and 2 shields, overwriting the
// stocks). It sells boosts and shields for 100 each and has the buttons that leave
// the menu, and the full-screen button. Where the window or page cannot go full
// screen or quit (a web page does not close itself), it hides those buttons on
// creation. It keeps no copy of any value. Hooks: OnCreate, OnFrame.
class MainMenuManager : public Behaviour {
 public:
  static constexpr int32_t ItemPrice = 100;

  Ref<SceneObject> boostShieldPurchased;  // notice after a purchase; closed by its own controls
  Ref<SceneObject> outOfCash;             // notice when the cash does not cover a purchase
  Ref<Text> currency;
  Ref<Text> boost;
  Ref<Text> shields;
  Ref<Text> level;
  Ref<SceneObject> fullscreenBtn;  // hidden where there is no full screen
  Ref<SceneObject> quitBtn;        // hidden where the game cannot quit

  // Loads "LoadingScn" at once.
  void OnPlayBtn();
  // Opens the game's store page.
  void OnRateUsBtn();
  // Opens the developers' store page.
  void OnMoreGamesBtn();
  // Stores the chosen mode in "SelectedModeIndex".
  void SelectMode(int _modeIndex);
  // Loads the scene at build index `levelIndex` in the background; it comes in
  // once loaded. An index outside the build list is logged and nothing loads.
  void SelectScene(int levelIndex);
  // Quits the application; where it cannot quit, only logs that it does not.
  void OnCloseBtn();
  // Switches full screen on or off, as the window or page allows.
  void OnFullscreenBtn();
  // Sets the cash to 1000, whatever it was.
  void BonusReward();
  // Below 100 cash: shows outOfCash, nothing else; otherwise -100 cash, +1 boost,
  // shows boostShieldPurchased.
  void BuyBooster();
  // As BuyBooster, for a shield.
  void BuyShield();

  void OnCreate() override;
  void OnFrame() override;
  static void Reflect(TypeBuilder<MainMenuManager>& b);

 private:
  void Buy(const char* stockKey);
};

}  // namespace ml
