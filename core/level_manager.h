// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object/behaviour.h"

namespace ml {

class ObjectTemplate;
class Path;

// The level setup of the gameplay scene, one per scene. At its first frame, which
// runs before every other behaviour's (executionOrder -1000), it reads the level
// from "LevelUnlocked", picks the level's train, activates the level's root,
// clones the train from the train catalogue onto the level's spawn point and puts
// it on the level's track path. Afterwards other behaviours find the level number
// and the train here. It also stages the finish effects (cash pickup, fireworks)
// and keeps the latest of them on `cashSpawnPos` every frame.
//
// The per-level arrays are indexed by the level number (entry 0: the trial level).
// A stored level outside the arrays plays the nearest level that exists, and that
// level is then the run's level for everyone (number, train, HUD, result screens);
// a train index outside the catalogue falls back to train 0; each with one log line.
// Hooks: OnCreate claims `instance` (a second one removes its own behaviour),
// OnFirstFrame sets up the level, OnFrame keeps `gb` on its point.
class LevelManager : public Behaviour {
 public:
  LevelManager() { executionOrder = -1000; }

  // The live level setup of the gameplay scene; absent once its scene is gone.
  static Ref<LevelManager> instance;

  Ref<SceneObject> player;      // the spawned train (set by SpawnPlayer)
  int32_t selectedPlayerIndex = 0;  // train index of this run (set by SelectTrain)
  int32_t levelNumber = 0;      // "LevelUnlocked" as read at the first frame (PlayedLevel)
  int32_t levelNum = 0;         // the index into the per-level arrays
  std::vector<Ref<SceneObject>> levels;         // each level's root, held inactive by the scene
  std::vector<Ref<SceneObject>> spawnLocation;  // each level's train spawn point
  std::vector<Ref<Path>> path;                  // each level's track path

  Ref<SceneObject> cashSpawnPos;             // where the finish effects appear and stay
  const ObjectTemplate* cashPrefeb = nullptr;  // the finish cash pickup (carries a LootObject)
  const ObjectTemplate* fireWork = nullptr;    // one firework effect
  Ref<SceneObject> gb;                       // the latest finish effect, which follows cashSpawnPos

  // The train of level `levelUnlocked` in the level-to-train table, or -1 outside
  // 1..20 (the chosen train is used then).
  static int TrainForLevel(int32_t levelUnlocked);

  // The level a stored "LevelUnlocked" plays: the value itself when the scene has
  // that level (or has no levels to check against), else the nearest one it has.
  int32_t PlayedLevel(int32_t stored) const;

  // Fills selectedPlayerIndex from the level-to-train table, or from
  // "SelectedPlayerIndex" for a level outside 1..20.
  void SelectTrain();
  // Activates the current level's root, then SpawnPlayer.
  void OpenLevel();
  // Destroys the previous train, clones the chosen one onto the level's spawn point
  // and assigns the level's path to its follower (which starts it at its own speed).
  void SpawnPlayer();
  // Clones the cash pickup onto cashSpawnPos and collects it 0.1 s of real time later.
  void CashAnim();
  // Runs RepeatFireWork now and then every 2 s of game time until the scene goes.
  void FireWork();
  // Clones one firework onto cashSpawnPos; it becomes the effect that follows the point.
  void RepeatFireWork();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  static void Reflect(TypeBuilder<LevelManager>& b);

 private:
  Routine CollectCash(Ref<SceneObject> pickup);
  // Puts `object` on cashSpawnPos: its world position, and its local angles as the object's angles.
  void PlaceOnCashPoint(SceneObject& object) const;
  // Clones `effect` already on the point, so what it does on activation (a
  // firework's burst) happens there and not where the template stands.
  SceneObject* CloneOnCashPoint(const ObjectTemplate& effect) const;
};

}  // namespace ml
