// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "app/autoplay.h"

#include <algorithm>
#include <map>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/carriage_contact.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/player_controls.h"
#include "loot/loot_manager.h"
#include "platform/camera/camera.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/path/path.h"
#include "platform/path/path_trailer.h"
#include "platform/physics/collider.h"
#include "platform/util/random.h"
#include "platform/reflect/type_info.h"
#include "platform/scene/json_text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"
#include "world/crossing_signal.h"

namespace ml {
namespace {

// The pilot presses buttons no faster than a person would.
constexpr double PressInterval = 0.5;
// A crossing's lamps count as on screen inside the view and at most this far off:
// beyond it they are a pixel or two on a phone.
constexpr float SightRange = 250.0f;
// Road half-width the engine's front must pass to be clear of a vehicle's path.
constexpr float ClearOfPath = 2.0f;
// Seconds the cautious policy keeps in hand when it decides to go before a vehicle.
constexpr float SafetySeconds = 0.35f;

// Seconds for a train at `speed` with top speed `top`, throttle held (gaining
// `top` per second), to cover `distance`.
float SecondsToCover(float distance, float speed, float top) {
  if (distance <= 0.0f) return 0.0f;
  if (!(top > 0.0f)) return 1e9f;
  const float ramp = std::max(0.0f, (top - speed) / top);  // seconds to top speed
  const float rampDistance = speed * ramp + 0.5f * top * ramp * ramp;
  if (distance <= rampDistance) {
    // speed t + top t^2 / 2 = distance
    return (-speed + std::sqrt(speed * speed + 2.0f * top * distance)) / top;
  }
  return ramp + (distance - rampDistance) / top;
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
    flashSeen.clear();
    sightings.clear();
    aheadHidden = 0.0;
    // The random player's one release: when in the first 40 s of the run, and how long.
    const uint64_t mixed = settings.seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(completed + 1) * 7919u;
    Random draw(mixed);
    releaseAt = draw.Range(0.0f, 40.0f);
    releaseFor = draw.Range(1.0f, 3.0f);
  }

  struct Sighting {
    double firstSeen = -1.0;  // game time its lamps were first on screen
    double reached = -1.0;    // game time the engine's front reached it
    double hidden = 0.0;      // seconds out of view between the two
  };

  // Whether a world point is inside the main camera's picture.
  bool OnScreen(const glm::mat4& viewProjection, const glm::vec3& p) const {
    const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
    return clip.w > 0.0f && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w && clip.z <= clip.w;
  }

  // The engine's length along the track (its box), for where its front is.
  static float EngineLength(const SceneObject& train) {
    if (const auto* box = train.GetComponent<BoxCollider>()) return box->size.z;
    return 14.0f;
  }

  // From the engine's front to the last carriage's rear, along the track: the
  // carriages' boxes crash the train as the engine's does.
  static float TrainLength(const SceneObject& train) {
    const float engineLength = EngineLength(train);
    float tail = engineLength * 0.5f;
    for (SceneObject* child : train.Children()) {
      const auto* trailer = child->GetComponent<PathTrailer>();
      const auto* box = child->GetComponent<BoxCollider>();
      if (trailer && box && child->GetComponent<CarriageContact>())
        tail = std::max(tail, trailer->gap + box->size.z * 0.5f);
    }
    return engineLength * 0.5f + tail;
  }

  // Records when each crossing's lamps are first on screen and when the engine reaches it.
  void WatchCrossings(const SceneObject& train) {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const float aspect = engine.screenHeight > 0 ? static_cast<float>(engine.screenWidth) / engine.screenHeight : 1.0f;
    const glm::mat4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    const glm::vec3 eye = camera->Owner().Position();
    const glm::vec3 forward = train.Forward();
    const glm::vec3 front = train.Position() + forward * (EngineLength(train) * 0.5f);
    const double now = engine.time.gameTime;
    const float dt = engine.time.deltaTime;
    for (CrossingSignal* signal : engine.FindComponents<CrossingSignal>()) {
      if (!signal->Owner().ActiveInHierarchy()) continue;
      Sighting& seen = sightings[signal];
      const glm::vec3 at = signal->Owner().Position();
      if (seen.reached < 0.0 && glm::dot(at - front, forward) <= 0.0f && glm::distance(at, front) < 30.0f)
        seen.reached = now;
      if (seen.reached >= 0.0) continue;
      const glm::vec3 lamp = at + glm::vec3(0.0f, 3.7f, 0.0f);
      const bool visible = glm::distance(lamp, eye) <= SightRange && OnScreen(viewProjection, lamp);
      if (seen.firstSeen < 0.0) {
        if (visible) seen.firstSeen = now;
      } else if (!visible) {
        seen.hidden += dt;
      }
    }
    // The track 80 units ahead of the engine's front, while the train runs.
    GameManager* game = GameManager::Instance.Get();
    auto* follower = train.GetComponent<PathFollower>();
    Path* track = follower ? follower->CurrentPath() : nullptr;
    if (game && game->gameStarted && track) {
      const SplineCurve& curve = track->Curve();
      const float d = follower->Distance() + EngineLength(train) * 0.5f + 80.0f;
      if (d < curve.Length() && !OnScreen(viewProjection, curve.PointAtDistance(d))) aheadHidden += dt;
    }
  }

  // The nearest crossing ahead that the engine has not yet cleared, and how far
  // ahead of the engine's front its track centre is.
  CrossingSignal* NextCrossing(const SceneObject& train, float& ahead) {
    const glm::vec3 forward = train.Forward();
    const float length = TrainLength(train);
    const glm::vec3 front = train.Position() + forward * (EngineLength(train) * 0.5f);
    CrossingSignal* best = nullptr;
    for (CrossingSignal* signal : engine.FindComponents<CrossingSignal>()) {
      if (!signal->Owner().ActiveInHierarchy()) continue;
      const glm::vec3 d = signal->Owner().Position() - front;
      const float along = glm::dot(d, forward);
      const glm::vec3 side = d - forward * along;
      if (along < -(length + ClearOfPath) || along > 400.0f || glm::length(glm::vec2(side.x, side.z)) > 60.0f)
        continue;
      if (!best || along < ahead) {
        best = signal;
        ahead = along;
      }
    }
    return best;
  }

  // The cautious driver: only the lamps (and when they began to flash), the
  // crossing's place and the train's own speed.
  float CautiousThrottle(const SceneObject& train, const PlayerControls& controls) {
    float ahead = 0.0f;
    CrossingSignal* signal = NextCrossing(train, ahead);
    if (!signal) return 1.0f;
    const double now = engine.time.gameTime;
    if (!signal->warning) {
      flashSeen.erase(signal);
      return 1.0f;
    }
    auto [it, fresh] = flashSeen.emplace(signal, now);
    const float remaining = signal->warnTime - static_cast<float>(now - it->second);
    const float length = TrainLength(train);
    const float speed = controls.mySpline ? controls.mySpline->Speed() : 0.0f;
    const float top = controls.maxSpeed + (controls.booster ? 50.0f : 0.0f);
    if (ahead < -ClearOfPath) return 1.0f;  // already on the crossing: get off it
    const float toClear = ahead + length + ClearOfPath;
    if (SecondsToCover(toClear, speed, top) < remaining - SafetySeconds) return 1.0f;
    // Letting go takes the throttle down at 2 a second: the train runs speed^2 / (4 top) on.
    const float stopping = top > 0.0f ? speed * speed / (4.0f * top) : 0.0f;
    if (ahead - ClearOfPath - stopping > 0.5f) return 0.0f;
    return 1.0f;  // too near to stop: go on
  }

  float RandomThrottle() const {
    const double t = engine.time.gameTime - levelStartGame - 1.0;  // the run starts 1 s in
    return (t >= releaseAt && t < releaseAt + releaseFor) ? 0.0f : 1.0f;
  }

  float DriveLevel() {
    GameManager* game = GameManager::Instance.Get();
    LevelManager* level = LevelManager::instance.Get();
    SceneObject* train = level ? level->player.Get() : nullptr;
    if (!game || reported) return 0.0f;
    float throttle = 1.0f;
    auto* controls = train ? train->GetComponent<PlayerControls>() : nullptr;
    if (train) WatchCrossings(*train);
    if (train && controls) {
      switch (settings.policy) {
        case AutoplayPolicy::Cautious: throttle = CautiousThrottle(*train, *controls); break;
        case AutoplayPolicy::Held: break;
        case AutoplayPolicy::Random: throttle = RandomThrottle(); break;
      }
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
    static const char* const names[] = {"cautious", "held", "random"};
    line["policy"] = names[static_cast<int>(settings.policy)];
    // Per crossing in track order: seconds from its lamps first on screen to the engine reaching it.
    std::vector<std::pair<double, Sighting>> order;
    for (const auto& [signal, seen] : sightings)
      if (seen.reached >= 0.0) order.emplace_back(seen.reached, seen);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    nlohmann::json seenAhead = nlohmann::json::array(), hidden = nlohmann::json::array();
    for (const auto& [reached, seen] : order) {
      seenAhead.push_back(seen.firstSeen < 0.0 ? -1.0 : std::round((reached - seen.firstSeen) * 10.0) / 10.0);
      hidden.push_back(std::round(seen.hidden * 10.0) / 10.0);
    }
    line["lightsSeen"] = seenAhead;  // seconds before the engine reached each crossing
    line["lightsHidden"] = hidden;   // seconds out of view after that first sight
    line["aheadHidden"] = std::round(aheadHidden * 10.0) / 10.0;  // seconds the track 80 ahead was out of view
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
  std::map<const CrossingSignal*, double> flashSeen;  // game time each warning was first seen
  std::map<const CrossingSignal*, Sighting> sightings;
  float releaseAt = 0.0f, releaseFor = 0.0f;
  double aheadHidden = 0.0;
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
