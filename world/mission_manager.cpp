// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/mission_manager.h"

#include <string>

#include "core/player_bank.h"
#include "core/stored_keys.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/object_template.h"

namespace ml {

namespace {

// Spawns the chosen train at the start of the level, then lets the scene switch between a crash
// animation and normal play. The first frame reads the stored choice and clones that train into
// `player`, the object the two level 1 operations later hide and show. Unset references are
// skipped.
void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void MissionManager::OnFirstFrame() {
  Engine& engine = Engine::Current();
  // Replaces any value the scene gave this field.
  selectedVehIndex = engine.store.GetInt(keys::SelectedPlayerCarIndex);
  const PlayerBank* bank = PlayerBank::Instance();
  if (!bank) {
    Log::Error("MissionManager: no train catalogue; no train is spawned");
    return;
  }
  const PlayerBank::Player* entry = bank->At(selectedVehIndex);
  if (!entry) {
    Log::Warning("MissionManager: \"" + std::string(keys::SelectedPlayerCarIndex) + "\" " +
                 std::to_string(selectedVehIndex) + " is outside the catalogue's " +
                 std::to_string(bank->players.size()) + " trains; using train 0");
    // Only the entry changes; selectedVehIndex and the store keep the number that was out of
    // range. An empty catalogue has no train 0 either, which the next check catches.
    entry = bank->At(0);
  }
  SceneObject* spawn = spawnLocation.Get();
  // When both the train and the spawn point are missing, the message names the spawn point.
  if (!entry || !entry->playerObject || !spawn) {
    Log::Error("MissionManager \"" + Owner().Path() + "\": " + (spawn ? "no train to clone" : "no spawnLocation") +
               "; no train is spawned");
    return;
  }
  player = engine.Instantiate(*entry->playerObject, spawn->Position(), QuatFromEulerDegrees(spawn->LocalEulerAngles()));
}

// Shows the animation alone. OnLevel_1_GamePlay sets the same four objects the opposite way, so an
// object added to one belongs in the other too.
void MissionManager::OnLevel_1_CrahAnim() {
  SetShown(crashAnimation, true);
  SetShown(player, false);
  SetShown(crashedHeli, false);
  SetShown(firstAidBox, false);
}

void MissionManager::OnLevel_1_GamePlay() {
  SetShown(crashAnimation, false);
  SetShown(player, true);
  SetShown(crashedHeli, true);
  SetShown(firstAidBox, true);
}

void MissionManager::Reflect(TypeBuilder<MissionManager>& b) {
  b.Field("selectedVehIndex", &MissionManager::selectedVehIndex)
      .Field("spawnLocation", &MissionManager::spawnLocation)
      .Field("crashAnimation", &MissionManager::crashAnimation)
      .Field("player", &MissionManager::player)
      .Field("crashedHeli", &MissionManager::crashedHeli)
      .Field("firstAidBox", &MissionManager::firstAidBox)
      .Op("OnLevel_1_CrahAnim", &MissionManager::OnLevel_1_CrahAnim)
      .Op("OnLevel_1_GamePlay", &MissionManager::OnLevel_1_GamePlay);
}

}  // namespace ml
