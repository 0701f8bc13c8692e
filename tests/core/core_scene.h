// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "core/game_manager.h"
#include "core/level_complete_canvas.h"
#include "core/level_fail_canvas.h"
#include "core/level_manager.h"
#include "core/player_controls.h"
#include "core/stored_keys.h"
#include "loot/loot_manager.h"
#include "platform/path/path.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_widgets.h"
#include "tests/support/engine_fixture.h"

namespace ml::test {

// A gameplay scene of `levelCount` levels: level i has its root "/Levels/L<i>"
// (inactive), its spawn point at x = 10 i and a straight track "Track<i>" along +z,
// plus the run flow, the loot totals, the HUD and both result screens.
inline std::string GameplaySceneText(int levelCount) {
  std::string levels, spawns, paths, roots;
  for (int i = 0; i < levelCount; ++i) {
    const std::string n = std::to_string(i);
    const std::string x = std::to_string(10 * i);
    if (i) {
      levels += ", ";
      spawns += ", ";
      paths += ", ";
      roots += ",\n";
    }
    levels += "\"/Levels/L" + n + "\"";
    spawns += "\"/Levels/L" + n + "/Spawn" + n + "\"";
    paths += "\"/Levels/L" + n + "/Track" + n + "\"";
    roots += "{\"name\": \"L" + n + "\", \"active\": false, \"children\": [" +
             "{\"name\": \"Spawn" + n + "\", \"position\": [" + x + ", 0, 0]}, " +
             "{\"name\": \"Track" + n + "\", \"components\": [{\"type\": \"Path\", \"points\": [[" + x +
             ", 0, 0], [" + x + ", 0, 5000]]}]}]}";
  }
  return R"([
    {"name": "Level", "components": [{"type": "LevelManager", "levels": [)" + levels +
         R"(], "spawnLocation": [)" + spawns + R"(], "path": [)" + paths + R"(],
       "cashSpawnPos": "/CashPoint", "cashPrefeb": "templates/effects/cash_pickup.json",
       "fireWork": "templates/effects/firework.json"}]},
    {"name": "Run", "components": [{"type": "GameManager", "gameplayCanvas": "/HUD",
       "gameCompleteCanvas": "/Complete", "gameOverCanvas": "/GameOver"}]},
    {"name": "Loot", "components": [{"type": "LootManager"}]},
    {"name": "HUD", "components": [{"type": "Canvas"}]},
    {"name": "Complete", "components": [{"type": "Canvas", "drawing": false},
       {"type": "LevelCompleteCanvas", "levelNum": "Banner", "TotalcashTxt": "Balance", "levelCash": "Cash",
        "currentLevel": "Current", "targetLevel": "Target"}],
     "children": [{"name": "Banner", "components": [{"type": "Text"}]},
                  {"name": "Balance", "components": [{"type": "Text"}]},
                  {"name": "Cash", "components": [{"type": "Text"}]},
                  {"name": "Current", "components": [{"type": "Text"}]},
                  {"name": "Target", "components": [{"type": "Text"}]}]},
    {"name": "GameOver", "components": [{"type": "Canvas", "drawing": false},
       {"type": "LevelFailCanvas", "reviveBox": "ReviveBox", "TotalcashTxt": "Balance", "levelCash": "Cash",
        "currentLevel": "Current", "targetLevel": "Target"}],
     "children": [{"name": "ReviveBox", "active": false},
                  {"name": "Balance", "components": [{"type": "Text"}]},
                  {"name": "Cash", "components": [{"type": "Text"}]},
                  {"name": "Current", "components": [{"type": "Text"}]},
                  {"name": "Target", "components": [{"type": "Text"}]}]},
    {"name": "CashPoint", "position": [0, 2, 100], "rotation": [0, 45, 0]},
    {"name": "Levels", "children": [)" +
         roots + "]}\n  ]";
}

// The gameplay scene on the test assets, with shortcuts to its parts.
class CoreFixture : public EngineFixture {
 protected:
  static constexpr float Frame = 1.0f / 60.0f;

  void SetUp() override {
    EngineFixture::SetUp();
    // The run events are static: start every test from empty lists.
    GameManager::OnComplete.Clear();
    GameManager::OnRevive.Clear();
    PlayerControls::OnPlayerCrash.Clear();
  }

  // Loads the gameplay scene with "LevelUnlocked" = `level` and steps its first frame.
  void LoadGameplay(int32_t level, int levelCount = 3) {
    engine->store.SetInt(keys::LevelUnlocked, level);
    ASSERT_TRUE(LoadSceneText(GameplaySceneText(levelCount), "GamePlay"));
    engine->Step(Frame);
  }
  // Loads the scene and steps until the run has started (1 s of game time).
  void StartRun(int32_t level = 1, int levelCount = 3) {
    LoadGameplay(level, levelCount);
    while (!Game()->gameStarted && engine->time.realTime < 5.0) engine->Step(Frame);
    ASSERT_TRUE(Game()->gameStarted);
  }

  GameManager* Game() const { return GameManager::Instance.Get(); }
  LevelManager* Level() const { return LevelManager::instance.Get(); }
  SceneObject* Train() const { return Level() ? Level()->player.Get() : nullptr; }
  PlayerControls* Controls() const { return Train() ? Train()->GetComponent<PlayerControls>() : nullptr; }
  PathFollower* Follower() const { return Train() ? Train()->GetComponent<PathFollower>() : nullptr; }
  Canvas* CanvasOf(const char* path) const { return engine->FindByPath(path)->GetComponent<Canvas>(); }
  std::string TextOf(const std::string& path) const { return engine->FindByPath(path)->GetComponent<Text>()->text; }

  // A root object tagged `tag` with a box collider.
  SceneObject* Tagged(const std::string& name, const std::string& tag, SceneObject* parent = nullptr) {
    SceneObject* o = engine->CreateObject(name, parent);
    o->tag = tag;
    o->AddComponent<BoxCollider>();
    return o;
  }
  // What the physics service hands over when `other` enters a trigger.
  static TriggerContact ContactWith(SceneObject& other) {
    TriggerContact c;
    c.otherObject = &other;
    c.otherTag = &other.tag;
    c.other = other.GetComponent<Collider>();
    return c;
  }
  void SetThrottle(float value) { engine->axes.Set("Horizontal", value); }
};

}  // namespace ml::test
