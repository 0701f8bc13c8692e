// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "core/level_manager.h"

#include <string>

#include "core/player_bank.h"
#include "core/stored_keys.h"
#include "core/throttle_cruise.h"
#include "loot/loot_object.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/object/transform.h"
#include "platform/path/path.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/object_template.h"

namespace ml {

// Sets a level up at the first frame and later stages the finish effects. The stored level is
// fitted to the levels present, and the result selects the train, root, spawn point and track
// path, so these stay in step. SelectTrain must run before OpenLevel, since SpawnPlayer clones the
// train that selectedPlayerIndex names. A missing root, spawn point or path costs a warning and
// the setup goes on; a missing catalogue or train ends it without a player. CashAnim and
// RepeatFireWork both store their clone in gb, and OnFrame moves whichever came last.
Ref<LevelManager> LevelManager::instance;

namespace {

// Element `index` of a per-level array when it exists and is set; null otherwise.
template <class T>
T* LevelEntry(const std::vector<Ref<T>>& list, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].Get();
}

}  // namespace

// Levels 5, 10, 15 and 20 each have a train of their own and the ranges between them share one: 7
// gives train 6, 15 gives train 8, and 0 gives -1. The results are positions in the catalogue, so
// reordering its entries changes which train a level gets.
int LevelManager::TrainForLevel(int32_t levelUnlocked) {
  if (levelUnlocked >= 1 && levelUnlocked <= 4) return 0;
  if (levelUnlocked == 5) return 2;
  if (levelUnlocked >= 6 && levelUnlocked <= 9) return 6;
  if (levelUnlocked == 10) return 7;
  if (levelUnlocked >= 11 && levelUnlocked <= 14) return 9;
  if (levelUnlocked == 15) return 8;
  if (levelUnlocked >= 16 && levelUnlocked <= 19) return 10;
  if (levelUnlocked == 20) return 3;
  return -1;
}

void LevelManager::OnCreate() {
  // Only another live manager blocks the claim. A Ref left over from a scene that is gone tests as
  // empty, so the next scene's manager can take its place.
  if (instance && instance.Get() != this) {
    Engine::Current().Destroy(this);
    return;
  }
  instance = this;
}

int32_t LevelManager::PlayedLevel(int32_t stored) const {
  // With 21 levels, 20 stays 20, 25 becomes 20 and -3 becomes 0. An empty list hands the stored
  // value back, even a negative one, so the size - 1 below is not reached with a size of 0.
  if (levels.empty() || (stored >= 0 && static_cast<size_t>(stored) < levels.size())) return stored;
  return stored < 0 ? 0 : static_cast<int32_t>(levels.size()) - 1;
}

void LevelManager::OnFirstFrame() {
  const int32_t stored = Engine::Current().store.GetInt(keys::LevelUnlocked);
  levelNumber = PlayedLevel(stored);
  levelNum = levelNumber;
  // The two can differ only when levels is not empty, so levels.size() - 1 in the message cannot
  // wrap around.
  if (levelNumber != stored)
    Log::Warning("LevelManager: \"" + std::string(keys::LevelUnlocked) + "\" " + std::to_string(stored) +
                 " is outside the scene's levels 0.." + std::to_string(levels.size() - 1) + "; playing level " +
                 std::to_string(levelNum));
  SelectTrain();
  OpenLevel();
}

void LevelManager::SelectTrain() {
  Engine& engine = Engine::Current();
  // Reads the store again instead of levelNumber, so this operation also works before levelNumber
  // is set; PlayedLevel gives the same answer as in OnFirstFrame while the stored value is
  // unchanged.
  const int32_t level = PlayedLevel(engine.store.GetInt(keys::LevelUnlocked));
  const int tableTrain = TrainForLevel(level);
  // The table wins over the player's own choice, which counts only outside levels 1..20, as on the
  // trial level 0.
  const int32_t chosen = tableTrain >= 0 ? tableTrain : engine.store.GetInt(keys::SelectedPlayerIndex);
  selectedPlayerIndex = chosen;
  const PlayerBank* bank = PlayerBank::Instance();
  // Falling back to train 0 needs a catalogue with at least one train. Otherwise the index stays
  // as chosen and SpawnPlayer logs the error.
  if (bank && !bank->players.empty() && !bank->At(chosen)) {
    selectedPlayerIndex = 0;
    Log::Warning("LevelManager: train " + std::to_string(chosen) +
                 (tableTrain >= 0 ? std::string(" of level ") + std::to_string(level)
                                  : std::string(" from \"") + keys::SelectedPlayerIndex + "\"") +
                 " is outside the catalogue's " + std::to_string(bank->players.size()) + " trains; using train 0");
  }
}

void LevelManager::OpenLevel() {
  if (SceneObject* root = LevelEntry(levels, levelNum)) root->SetActive(true);
  else Log::Warning("LevelManager: no level root for level " + std::to_string(levelNum));
  SpawnPlayer();
}

void LevelManager::SpawnPlayer() {
  Engine& engine = Engine::Current();
  // The old train goes before any of the early returns below, so a respawn that fails leaves
  // player empty instead of naming the previous train.
  if (SceneObject* old = player.Get()) engine.Destroy(old);
  player.Reset();

  const PlayerBank* bank = PlayerBank::Instance();
  if (!bank) {
    Log::Error("LevelManager: no train catalogue; no train is spawned");
    return;
  }
  const PlayerBank::Player* entry = bank->At(selectedPlayerIndex);
  if (!entry || !entry->playerObject) {
    Log::Error("LevelManager: the catalogue has no train " + std::to_string(selectedPlayerIndex) +
               "; no train is spawned");
    return;
  }

  SceneObject* train = nullptr;
  if (SceneObject* spawn = LevelEntry(spawnLocation, levelNum)) {
    // Angles are the spawn point's local ones: the clone is a root.
    train = engine.Instantiate(*entry->playerObject, spawn->Position(), QuatFromEulerDegrees(spawn->LocalEulerAngles()));
  } else {
    Log::Warning("LevelManager: no spawn point for level " + std::to_string(levelNum) +
                 "; the train starts where its template puts it");
    train = engine.Instantiate(*entry->playerObject);
  }
  if (!train) return;
  // Set before the follower and track are looked up: a train lacking either is still the run's
  // player, just without a path assigned.
  player = train;
  // Drives the throttle between presses when the player chose cruise.
  if (!train->GetComponent<ThrottleCruise>()) train->AddComponent<ThrottleCruise>();

  auto* follower = train->GetComponent<PathFollower>();
  Path* track = LevelEntry(path, levelNum);
  if (!follower) Log::Warning("LevelManager: train \"" + train->name + "\" has no PathFollower");
  else if (!track) Log::Warning("LevelManager: no track path for level " + std::to_string(levelNum));
  else follower->SetPathByName(track->Owner().name);
}

void LevelManager::OnFrame() {
  // gb is empty until the first effect and again once that effect is destroyed; there is nothing
  // to move then.
  if (SceneObject* effect = gb.Get()) PlaceOnCashPoint(*effect);
}

void LevelManager::PlaceOnCashPoint(SceneObject& object) const {
  const SceneObject* point = cashSpawnPos.Get();
  if (!point) return;
  object.SetPosition(point->Position());
  object.SetEulerAngles(point->LocalEulerAngles());
}

SceneObject* LevelManager::CloneOnCashPoint(const ObjectTemplate& effect) const {
  Engine& engine = Engine::Current();
  const SceneObject* point = cashSpawnPos.Get();
  if (!point) return engine.Instantiate(effect);
  return engine.Instantiate(effect, point->Position(), QuatFromEulerDegrees(point->LocalEulerAngles()));
}

void LevelManager::CashAnim() {
  if (!cashPrefeb) return;
  SceneObject* pickup = CloneOnCashPoint(*cashPrefeb);
  if (!pickup) return;
  gb = pickup;
  PlaceOnCashPoint(*pickup);
  StartRoutine(CollectCash(pickup));
}

Routine LevelManager::CollectCash(Ref<SceneObject> pickup) {
  // Real time keeps the collection going even while the time scale is 0.
  co_await WaitReal(0.1);
  // The pickup cloned above, even when a firework has taken over gb meanwhile.
  SceneObject* item = pickup.Get();
  // The pickup may be destroyed during the wait, which leaves the Ref empty.
  if (!item) co_return;
  if (auto* loot = item->GetComponentInChildren<LootObject>(true)) loot->CollectLoot();
}

// The method is given by name, so renaming RepeatFireWork means changing this string and its entry
// in Reflect as well.
void LevelManager::FireWork() { InvokeRepeating("RepeatFireWork", 0.0f, 2.0f); }

void LevelManager::RepeatFireWork() {
  if (!fireWork) return;
  SceneObject* effect = CloneOnCashPoint(*fireWork);
  if (!effect) return;
  // Replaces the effect that follows the point: the previous firework, or a cash pickup still
  // there, stays where it was last placed.
  gb = effect;
  PlaceOnCashPoint(*effect);
}

void LevelManager::Reflect(TypeBuilder<LevelManager>& b) {
  b.Field("player", &LevelManager::player)
      .Field("selectedPlayerIndex", &LevelManager::selectedPlayerIndex)
      .Field("levelNumber", &LevelManager::levelNumber)
      .Field("levelNum", &LevelManager::levelNum)
      .Field("levels", &LevelManager::levels)
      .Field("spawnLocation", &LevelManager::spawnLocation)
      .Field("path", &LevelManager::path)
      .Field("cashSpawnPos", &LevelManager::cashSpawnPos)
      .Field("cashPrefeb", &LevelManager::cashPrefeb)
      .Field("fireWork", &LevelManager::fireWork)
      .Field("gb", &LevelManager::gb)
      .Op("SelectTrain", &LevelManager::SelectTrain)
      .Op("OpenLevel", &LevelManager::OpenLevel)
      .Op("SpawnPlayer", &LevelManager::SpawnPlayer)
      .Op("CashAnim", &LevelManager::CashAnim)
      .Op("FireWork", &LevelManager::FireWork)
      .Op("RepeatFireWork", &LevelManager::RepeatFireWork);
}

}  // namespace ml
