// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "app/autoplay.h"

#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/player_controls.h"
#include "loot/loot_manager.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/ui/ui_widgets.h"

namespace ml {
namespace {

// Traffic this close ahead of the train, and this close to its line, makes the
// pilot let go of the throttle.
constexpr float DangerAhead = 55.0f;
constexpr float DangerAside = 14.0f;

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

struct LevelRun {
  int level = 0;
  int train = 0;
  double startGameTime = 0.0;
  double startRealTime = 0.0;
  int crashes = 0;
  bool reviving = false;
};

}  // namespace

int RunAutoplay(Engine& engine, const AutoplaySettings& settings, std::ostream& out) {
  int completed = 0;
  for (int n = 0; n < settings.levels; ++n) {
    if (!engine.LoadScene("GamePlay")) return 1;
    LevelRun run;
    run.startGameTime = engine.time.gameTime;
    run.startRealTime = engine.time.realTime;
    bool done = false;
    while (!done) {
      if (engine.time.realTime - run.startRealTime > settings.timeoutSeconds) {
        Log::Error("autoplay: the level did not complete within " + std::to_string(settings.timeoutSeconds) + " s");
        return 1;
      }
      GameManager* game = GameManager::Instance.Get();
      LevelManager* level = LevelManager::instance.Get();
      SceneObject* train = level ? level->player.Get() : nullptr;
      float throttle = 1.0f;
      if (train && TrafficAhead(engine, *train)) {
        auto* controls = train->GetComponent<PlayerControls>();
        if (!controls || !controls->shieldWorking) throttle = 0.0f;
      }
      engine.axes.Set("Horizontal", throttle, "autoplay");
      engine.Step(settings.frameSeconds);
      if (engine.quitRequested) return 1;
      if (!game) continue;
      if (level) {
        run.level = level->levelNumber;
        run.train = level->selectedPlayerIndex;
      }
      const bool overShown = game->gameOverCanvas && game->gameOverCanvas->drawing;
      if (overShown && !run.reviving) {
        ++run.crashes;
        run.reviving = true;
        game->PlayerRevive();
      } else if (!overShown) {
        run.reviving = false;
      }
      if (game->gameCompleteCanvas && game->gameCompleteCanvas->drawing) done = true;
    }
    nlohmann::json line;
    line["level"] = run.level;
    line["train"] = run.train;
    line["seconds"] = std::round((engine.time.gameTime - run.startGameTime) * 100.0) / 100.0;
    line["cash"] = LootManager::instance ? LootManager::instance->totalMoney : 0;
    line["crashes"] = run.crashes;
    line["levelUnlocked"] = engine.store.GetInt("LevelUnlocked");
    out << line.dump() << std::endl;
    ++completed;
  }
  engine.axes.Set("Horizontal", 0.0f, "autoplay");
  return completed == settings.levels ? 0 : 1;
}

}  // namespace ml
