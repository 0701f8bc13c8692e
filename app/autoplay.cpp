// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/player_controls.h"
#include "loot/loot_manager.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_info.h"
#include "platform/scene/json_text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace ml {
namespace {

// Traffic this close ahead of the train, and this close to its line, makes the
// pilot let go of the throttle (or raise a shield).
constexpr float DangerAhead = 55.0f;
constexpr float DangerAside = 14.0f;
// The pilot presses buttons no faster than a person would.
constexpr double PressInterval = 0.5;

bool TrafficAhead(Engine& engine, const SceneObject& train) {
  const glm::vec3 at = train.Position();
  const glm::vec3 forward = train.Forward();
  for (SceneObject* t : engine.FindAllByTag("Traffic")) {
    const glm::vec3 d = t->Position() - at;
    const float ahead = glm::dot(d, forward);
    if (ahead < -4.0f || ahead > DangerAhead) continue;
    const glm::vec3 side = d - forward * ahead;
    if (glm::length(glm::vec2(side.x, side.z)) < DangerAside) return true;
  }
  return false;
}

bool Calls(const Button& button, const std::string& op) {
  for (const EventCall& c : button.onClick.calls)
    if (c.op && c.op->name == op) return true;
  return false;
}

// The first active, interactable button whose click calls `op` (any button when
// `op` is empty).
Button* ButtonCalling(Engine& engine, const std::string& op) {
  for (Button* b : engine.FindComponents<Button>())
    if (b->interactable && !b->onClick.calls.empty() && (op.empty() || Calls(*b, op))) return b;
  return nullptr;
}

class Pilot {
 public:
  Pilot(Engine& engine, const AutoplaySettings& settings, std::ostream& out)
      : engine(engine), settings(settings), out(out) {}

  int Run() {
    ui = engine.Service<UiSystem>();
    double levelStartReal = engine.time.realTime;
    while (completed < settings.levels) {
      if (engine.time.realTime - levelStartReal > settings.timeoutSeconds) {
        Log::Error("autoplay: level " + std::to_string(completed + 1) + " of the run did not complete within " +
                   std::to_string(static_cast<int>(settings.timeoutSeconds)) + " s (scene \"" + engine.SceneName() +
                   "\")");
        return 1;
      }
      const std::string scene = engine.SceneName();
      if (scene != lastScene) {
        lastScene = scene;
        lastPress = engine.time.realTime;
        via.push_back(scene);
      }
      // A new run-state singleton means a new level, also when "GamePlay" is loaded again.
      if (scene == "GamePlay" && GameManager::Instance && GameManager::Instance.Get() != lastGame.Get()) {
        lastGame = GameManager::Instance.Get();
        StartLevel();
      }
      if (reported && nextDeadline > 0.0 && engine.time.realTime > nextDeadline) {
        // The next-level button led nowhere (no loading scene in this build): go straight on.
        nextDeadline = 0.0;
        engine.LoadScene("GamePlay");
      }
      float throttle = 0.0f;
      if (scene == "GamePlay") throttle = DriveLevel();
      else if (scene == "MainMenu") PressWhenReady("OnPlayBtn");
      else if (scene == "LoadingScn") PressWhenReady("");  // the story's next button
      engine.axes.Set("Horizontal", throttle, "autoplay");
      engine.Step(settings.frameSeconds);
      if (engine.quitRequested) return 1;
      if (finishedLevel) {
        finishedLevel = false;
        levelStartReal = engine.time.realTime;
        if (completed < settings.levels) NextLevel();
      }
    }
    engine.axes.Set("Horizontal", 0.0f, "autoplay");
    return 0;
  }

 private:
  void PressWhenReady(const std::string& op) {
    if (engine.time.realTime - lastPress < PressInterval) return;
    if (Button* b = ButtonCalling(engine, op)) {
      lastPress = engine.time.realTime;
      if (!ui || !ui->Click(b->Owner())) b->Press();
    }
  }

  void StartLevel() {
    levelStartGame = engine.time.gameTime;
    crashes = boosts = shields = 0;
    reviving = false;
    reported = false;
    nextDeadline = 0.0;
  }

  float DriveLevel() {
    GameManager* game = GameManager::Instance.Get();
    LevelManager* level = LevelManager::instance.Get();
    SceneObject* train = level ? level->player.Get() : nullptr;
    if (!game || reported) return 0.0f;
    float throttle = 1.0f;
    auto* controls = train ? train->GetComponent<PlayerControls>() : nullptr;
    if (train && controls && TrafficAhead(engine, *train) && !controls->shieldWorking) {
      if (!RaiseShield()) throttle = 0.0f;
    }
    const bool overShown = game->gameOverCanvas && game->gameOverCanvas->drawing;
    if (overShown && !reviving) {
      ++crashes;
      reviving = true;
      Button* revive = ButtonCalling(engine, "PlayerRevive");
      if (!revive || !ui || !ui->Click(revive->Owner())) game->PlayerRevive();
    } else if (!overShown) {
      reviving = false;
    }
    if (game->gameCompleteCanvas && game->gameCompleteCanvas->drawing) Report(level);
    return throttle;
  }

  // Presses the HUD's shield button (the trial one in the trial level) when there
  // is stock and it is free.
  bool RaiseShield() {
    if (engine.store.GetInt("Shield") <= 0) return false;
    for (const char* op : {"OnShieldStart", "OnShieldStartForTrial"}) {
      Button* b = ButtonCalling(engine, op);
      if (!b || !b->Owner().ActiveInHierarchy()) continue;
      if (ui && ui->Click(b->Owner())) {
        ++shields;
        return true;
      }
    }
    return false;
  }

  void Report(LevelManager* level) {
    reported = true;
    nlohmann::json line;
    line["level"] = level ? level->levelNumber : 0;
    line["train"] = level ? level->selectedPlayerIndex : 0;
    line["seconds"] = std::round((engine.time.gameTime - levelStartGame) * 100.0) / 100.0;
    line["cash"] = LootManager::instance ? LootManager::instance->totalMoney : 0;
    line["crashes"] = crashes;
    line["boosts"] = boosts;
    line["shields"] = shields;
    line["levelUnlocked"] = engine.store.GetInt("LevelUnlocked");
    line["via"] = via;  // the scenes passed through since the previous level
    via.clear();
    out << DumpJson(line) << std::endl;
    ++completed;
    finishedLevel = true;
  }

  // Through the level-complete screen's next-level button when there is one.
  void NextLevel() {
    nextDeadline = engine.time.realTime + 2.0;
    Button* next = ButtonCalling(engine, "OnNextLevel");
    if (next && ui && ui->Click(next->Owner())) return;
    if (std::find(engine.BuildList().begin(), engine.BuildList().end(), "LoadingScn") != engine.BuildList().end() &&
        engine.assets.Exists("scenes/LoadingScn.json"))
      engine.LoadScene("LoadingScn");
    else
      engine.LoadScene("GamePlay");
  }

  Engine& engine;
  const AutoplaySettings& settings;
  std::ostream& out;
  UiSystem* ui = nullptr;
  std::string lastScene;
  std::vector<std::string> via;
  Ref<GameManager> lastGame;  // goes absent with its scene, so a reload is always seen
  double nextDeadline = 0.0;
  double lastPress = 0.0;
  double levelStartGame = 0.0;
  int completed = 0;
  int crashes = 0, boosts = 0, shields = 0;
  bool reviving = false;
  bool reported = false;
  bool finishedLevel = false;
};

}  // namespace

int RunAutoplay(Engine& engine, const AutoplaySettings& settings, std::ostream& out) {
  Pilot pilot(engine, settings, out);
  return pilot.Run();
}

}  // namespace ml
