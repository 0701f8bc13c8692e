// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "frontend/player_select_manager.h"

#include <cmath>

#include "core/player_bank.h"
#include "core/player_controls.h"
#include "core/stored_keys.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/path/path.h"
#include "platform/path/path_trailer.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/object_template.h"
#include "platform/ui/ui_widgets.h"
#include "util/saturating.h"

namespace ml {

namespace {

// Shows the trains of the player bank one at a time and lets the player choose or buy them.
// Creation makes one preview per catalogue entry; after that each change of index passes through
// SpawnPlayer, which settles ownership, buttons, the visible preview and the info text together.
// Ownership, cash and the chosen train live in the settings store, and the ownership key is built
// from the preview's name, so the previews must exist before the first SpawnPlayer.
constexpr int32_t CoinReward = 50;

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

// "MeadowRunner" -> "MEADOW RUNNER".
std::string DisplayName(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // A space goes in only where a capital follows a small letter, so a run of capitals stays
    // together: "OldABC" becomes "OLD ABC".
    if (i > 0 && c >= 'A' && c <= 'Z' && name[i - 1] >= 'a' && name[i - 1] <= 'z') out += ' ';
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

// A missing bank counts as an empty catalogue, which lets CheckIndex treat both cases alike.
size_t TrainCount() {
  const PlayerBank* bank = PlayerBank::Instance();
  return bank ? bank->players.size() : 0;
}

}  // namespace

void PlayerSelectManager::OnCreate() {
  playerIndex = Engine::Current().store.GetInt(keys::SelectedPlayerIndex);
  CreateCars();
  SpawnPlayer();
}

// Previews are matched to catalogue entries by position alone, so the list is emptied first and
// then filled in bank order.
void PlayerSelectManager::CreateCars() {
  createdPlayer.clear();
  const PlayerBank* bank = PlayerBank::Instance();
  if (!bank) return;
  Engine& engine = Engine::Current();
  for (const PlayerBank::Player& entry : bank->players) {
    SceneObject* clone = entry.playerObject ? engine.Instantiate(*entry.playerObject) : nullptr;
    if (clone) {
      // A preview stands still and takes no input.
      if (auto* controls = clone->GetComponent<PlayerControls>()) controls->SetEnabled(false);
      // The follower is stopped too, so that it does not move the preview along a path away from
      // the stand.
      if (auto* follower = clone->GetComponent<PathFollower>()) follower->SetEnabled(false);
      for (SceneObject* child : clone->Children())
        if (child->GetComponent<PathTrailer>()) child->SetActive(false);
    }
    // A failed or absent clone is stored as an empty entry; skipping it would shift every later
    // train onto the wrong price and key.
    createdPlayer.push_back(clone);
  }
}

// The live preview's name comes first. The fallback builds the same kind of key from the
// template's name, so a train "Comet" is looked up as "Comet(Clone)" either way.
std::string PlayerSelectManager::OwnedKeyOf(int index) const {
  if (index >= 0 && static_cast<size_t>(index) < createdPlayer.size())
    if (SceneObject* preview = createdPlayer[static_cast<size_t>(index)].Get()) return keys::OwnedKey(preview->name);
  // Without its preview the key is still the one the clone would have had.
  const PlayerBank* bank = PlayerBank::Instance();
  const PlayerBank::Player* entry = bank ? bank->At(index) : nullptr;
  const std::string name = entry && entry->playerObject ? entry->playerObject->name : std::string();
  return keys::OwnedKey(name + "(Clone)");
}

// False means there is nothing to show. Otherwise the index has been brought into the catalogue,
// which callers rely on before they dereference the entry.
bool PlayerSelectManager::CheckIndex() {
  const size_t count = TrainCount();
  if (count == 0) return false;
  if (playerIndex < 0 || static_cast<size_t>(playerIndex) >= count) {
    Log::Warning("PlayerSelectManager: train index " + std::to_string(playerIndex) +
                 " is outside the catalogue (0.." + std::to_string(count - 1) + "); showing train 0");
    playerIndex = 0;
  }
  return true;
}

void PlayerSelectManager::SpawnPlayer() {
  if (!CheckIndex()) return;
  const PlayerBank::Player& entry = *PlayerBank::Instance()->At(playerIndex);
  SettingsStore& store = Engine::Current().store;
  const std::string ownedKey = OwnedKeyOf(playerIndex);
  // Free and pre-unlocked trains are written to the store as owned, so the test below and later
  // visits need only the one key.
  if (entry.price <= 0 || entry.unlocked) store.SetInt(ownedKey, 1);

  // The tag is the label's parent object, so hiding it removes whatever surrounds the price along
  // with the text.
  SceneObject* priceTag = playerPrice ? playerPrice->Owner().Parent() : nullptr;
  if (store.GetInt(ownedKey) == 1) {
    SetShown(buyCarButton, false);
    SetShown(selectButton, true);
    if (priceTag) priceTag->SetActive(false);
    // Merely showing an owned train makes it the selected one. Showing a train that is not owned
    // leaves the earlier choice stored.
    store.SetInt(keys::SelectedPlayerIndex, playerIndex);
  } else {
    SetShown(selectButton, false);
    SetShown(buyCarButton, true);
    if (priceTag) priceTag->SetActive(true);
    if (Text* t = playerPrice.Get()) t->SetText("BUY $" + std::to_string(entry.price));
  }

  SceneObject* stand = playerSpawnLocation.Get();
  for (Ref<SceneObject>& preview : createdPlayer) {
    SceneObject* p = preview.Get();
    if (!p) continue;
    // Every preview is hidden and moved to the stand before one is shown, so the previous train
    // disappears and the new one appears in place.
    p->SetActive(false);
    if (stand) {
      p->SetPosition(stand->Position());
      p->SetRotation(stand->Rotation());
    }
  }
  // The preview list is checked separately from the catalogue, as the index was tested only
  // against the latter.
  SceneObject* shown = static_cast<size_t>(playerIndex) < createdPlayer.size()
                           ? createdPlayer[static_cast<size_t>(playerIndex)].Get()
                           : nullptr;
  if (shown) shown->SetActive(true);
  if (Text* info = trainInfo.Get()) {
    const std::string name = entry.playerObject ? entry.playerObject->name : std::string();
    // The controls are disabled on a preview, but their speed setting can still be read.
    const PlayerControls* controls = shown ? shown->GetComponent<PlayerControls>() : nullptr;
    // Path speed is in metres a second.
    const int kmh = controls ? static_cast<int>(std::lround(controls->maxSpeed * 3.6f)) : 0;
    // The speed line is left out when there are no controls or the speed rounds to 0. A maximum of
    // 25 gives 90 KM/H.
    info->SetText(DisplayName(name) + (kmh > 0 ? "\nTOP SPEED " + std::to_string(kmh) + " KM/H" : ""));
  }
}

// The index is taken unchecked here; SpawnPlayer replaces one outside the catalogue with 0.
void PlayerSelectManager::SelectPlayer(int index) {
  playerIndex = index;
  SpawnPlayer();
}

// Steps forward and wraps: with 5 previews, index 4 goes to 0.
void PlayerSelectManager::PositiveIndex() {
  const int count = static_cast<int>(createdPlayer.size());
  playerIndex = playerIndex + 1 >= count ? 0 : playerIndex + 1;
  SpawnPlayer();
}

// Steps back and wraps: with 5 previews, index 0 goes to 4.
void PlayerSelectManager::NegativeIndex() {
  const int count = static_cast<int>(createdPlayer.size());
  playerIndex = playerIndex - 1 < 0 ? count - 1 : playerIndex - 1;
  SpawnPlayer();
}

void PlayerSelectManager::BuyPlayer() {
  if (!CheckIndex()) return;
  const PlayerBank::Player& entry = *PlayerBank::Instance()->At(playerIndex);
  SettingsStore& store = Engine::Current().store;
  const int32_t cash = store.GetInt(keys::Currency);
  if (cash < entry.price) {
    SetShown(outOfCash, true);
    return;
  }
  // The price is widened before the minus sign, since the lowest 32-bit value has no positive
  // counterpart in 32 bits.
  store.SetInt(keys::Currency, SaturatingAdd(cash, -static_cast<int64_t>(entry.price)));
  store.SetInt(OwnedKeyOf(playerIndex), 1);
  // Runs after the ownership write, so the same pass swaps the buy button for the select button
  // and stores this train as the chosen one.
  SpawnPlayer();
}

void PlayerSelectManager::RewardCoins50() {
  SettingsStore& store = Engine::Current().store;
  // Only the store changes here; OnFrame brings the new sum to the label.
  store.SetInt(keys::Currency, SaturatingAdd(store.GetInt(keys::Currency), CoinReward));
}

void PlayerSelectManager::OnBackBtn() { Engine::Current().LoadScene("GamePlay"); }

void PlayerSelectManager::OnFrame() {
  if (Text* t = currency.Get()) t->SetText(std::to_string(Engine::Current().store.GetInt(keys::Currency)));
}

void PlayerSelectManager::Reflect(TypeBuilder<PlayerSelectManager>& b) {
  b.Field("playerSpawnLocation", &PlayerSelectManager::playerSpawnLocation)
      .Field("buyCarButton", &PlayerSelectManager::buyCarButton)
      .Field("playerPrice", &PlayerSelectManager::playerPrice)
      .Field("selectButton", &PlayerSelectManager::selectButton)
      .Field("currency", &PlayerSelectManager::currency)
      .Field("playerIndex", &PlayerSelectManager::playerIndex)
      .Field("createdPlayer", &PlayerSelectManager::createdPlayer)
      .Field("outOfCash", &PlayerSelectManager::outOfCash)
      .Field("trainInfo", &PlayerSelectManager::trainInfo)
      .Op("SpawnPlayer", &PlayerSelectManager::SpawnPlayer)
      .Op("SelectPlayer", &PlayerSelectManager::SelectPlayer)
      .Op("PositiveIndex", &PlayerSelectManager::PositiveIndex)
      .Op("NegativeIndex", &PlayerSelectManager::NegativeIndex)
      .Op("BuyPlayer", &PlayerSelectManager::BuyPlayer)
      .Op("RewardCoins50", &PlayerSelectManager::RewardCoins50)
      .Op("WatchVideo100Coins", &PlayerSelectManager::WatchVideo100Coins)
      .Op("OnBackBtn", &PlayerSelectManager::OnBackBtn);
}

}  // namespace ml
