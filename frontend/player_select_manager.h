// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/behaviour.h"

namespace ml {

class Text;

// The train selection screen. On creation it takes the stored train
// ("SelectedPlayerIndex"), clones every catalogue train once as a still preview
// (driving and path follower disabled) and shows the stored one. Showing a train
// owns it when it is free (price 0 or less) or unlocked in the catalogue, and
// selects it when it is owned; one that is not owned shows its price and the buy
// button. Ownership is the stored "<clone name>Owned" (for a template T:
// "T(Clone)Owned"). Every frame it shows the cash.
// An index outside the catalogue (stored or passed) shows train 0, with one log
// line. Without a catalogue the screen stays empty. A preview shows the engine
// alone: its carriages follow a path, and a preview has none. `trainInfo` (when
// set) names the train on show and its top speed. Hooks: OnCreate, OnFrame.
class PlayerSelectManager : public Behaviour {
 public:
  Ref<SceneObject> playerSpawnLocation;  // where the preview stands (position and rotation)
  Ref<SceneObject> buyCarButton;         // shown for a train that is not owned
  Ref<Text> playerPrice;                 // "BUY $5000"; its parent, the price tag, is shown and hidden
  Ref<SceneObject> selectButton;         // shown for an owned train
  Ref<Text> currency;
  int32_t playerIndex = 0;                   // the train on show
  std::vector<Ref<SceneObject>> createdPlayer;  // one preview per catalogue entry
  Ref<SceneObject> outOfCash;            // notice when the cash does not cover the price
  Ref<Text> trainInfo;                   // "MEADOW RUNNER" and "TOP SPEED 180 KM/H"

  // Shows the train at playerIndex and sets buttons, price tag and selection.
  void SpawnPlayer();
  // Shows train `index`.
  void SelectPlayer(int index);
  // Next train, from the last back to the first.
  void PositiveIndex();
  // Previous train, from the first round to the last.
  void NegativeIndex();
  // Cash below the price: shows outOfCash, nothing else. Otherwise pays the price,
  // owns the train and shows it again (now selected).
  void BuyPlayer();
  // Adds 50 to the cash.
  void RewardCoins50();
  void WatchVideo100Coins() {}
  // Loads "GamePlay" at once.
  void OnBackBtn();

  // The ownership key of catalogue entry `index` ("T(Clone)Owned").
  std::string OwnedKeyOf(int index) const;

  void OnCreate() override;
  void OnFrame() override;
  static void Reflect(TypeBuilder<PlayerSelectManager>& b);

 private:
  void CreateCars();
  // Brings playerIndex inside the catalogue; false when there is no catalogue.
  bool CheckIndex();
};

}  // namespace ml
