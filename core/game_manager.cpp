// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "core/game_manager.h"

#include <algorithm>

#include "core/level_fail_canvas.h"
#include "core/player_controls.h"
#include "core/stored_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

// Moves the run between its states with coroutines started by events: a crash or the finish starts
// a routine that waits, then swaps canvases. Time scale and the audio listener outlive a scene, so
// they are reset at the first frame and again on a revive. The waits after a crash or a finish use
// real time, while the starting wait uses game time.
Ref<GameManager> GameManager::Instance;
RunEvent GameManager::OnComplete;
RunEvent GameManager::OnRevive;

namespace {

constexpr int32_t LastLevel = 20;

void SetListener(float volume, bool paused) {
  if (AudioSystem* audio = AudioSystem::Find()) {
    audio->listener.volume = volume;
    audio->listener.paused = paused;
  }
}

void Show(const Ref<Canvas>& canvas, bool drawing) {
  if (Canvas* c = canvas.Get()) c->drawing = drawing;
}

}  // namespace

void GameManager::OnCreate() {
  // The first live instance keeps the role; a later one destroys itself and leaves Instance
  // untouched.
  if (Instance && Instance.Get() != this) {
    Engine::Current().Destroy(this);
    return;
  }
  Instance = this;
}

void GameManager::OnFirstFrame() {
  Engine& engine = Engine::Current();
  // Time scale, listener and tweens are global: undo whatever freeze the last scene left.
  engine.SetTimeScale(1.0f);
  SetListener(1.0f, false);
  if (auto* tweens = engine.Service<TweenEngine>()) tweens->ResumeAll();
  onStartEvnt.Invoke();
  PlayerControls::OnPlayerCrash.Subscribe<&GameManager::PlayerControls_OnPlayerCrash>(*this);
  // Started after the time scale is back at 1, because a wait in game time would not elapse while
  // the scale is 0.
  StartRoutine(WaitForGameStart());
}

void GameManager::OnDeactivate() {
  // The crash event is static and outlives this object, so the subscription has to be dropped
  // here.
  PlayerControls::OnPlayerCrash.Unsubscribe<&GameManager::PlayerControls_OnPlayerCrash>(*this);
}

Routine GameManager::WaitForGameStart() {
  co_await WaitGame(1.0);
  gameStarted = true;
}

void GameManager::PlayerControls_OnPlayerCrash() { StartRoutine(OnGameOver(1.0f)); }

Routine GameManager::OnGameOver(float delayTime) {
  // Cleared before the wait, so the throttle is dead from the moment of the crash and not only
  // once the screen appears.
  gameStarted = false;
  Show(gameplayCanvas, false);
  co_await WaitReal(delayTime);
  Show(gameOverCanvas, true);
  ReviveBox(true);
}

void GameManager::PlayerRevive() {
  // Listeners run first, while the game-over screen is still up and gameStarted is still false.
  OnRevive.Raise();
  ReviveBox(false);
  Show(gameOverCanvas, false);
  Show(gameplayCanvas, true);
  Engine::Current().SetTimeScale(1.0f);
  SetListener(1.0f, false);
  gameStarted = true;
}

void GameManager::OnLevelComplete() {
  OnComplete.Raise();
  StartRoutine(LevelComplete());
}

Routine GameManager::LevelComplete() {
  co_await WaitReal(3.0);
  Engine& engine = Engine::Current();
  engine.SetTimeScale(0.0f);
  SetListener(0.0f, true);
  Show(gameplayCanvas, false);
  Show(gameCompleteCanvas, true);
  // A negative stored level played the trial level (see LevelManager): unlock from there.
  const int32_t reached = std::max<int32_t>(engine.store.GetInt(keys::LevelUnlocked), 0);
  // The count stops at 20: a stored 19 becomes 20 and 20 stays, while a stored -1 is raised to 0
  // and becomes 1.
  if (reached < LastLevel) engine.store.SetInt(keys::LevelUnlocked, reached + 1);
}

void GameManager::ReviveBox(bool show) {
  Canvas* screen = gameOverCanvas.Get();
  // Does nothing when the canvas is gone or its object has no LevelFailCanvas.
  if (auto* fail = screen ? screen->Owner().GetComponent<LevelFailCanvas>() : nullptr) fail->ReviveBox(show);
}

void GameManager::Reflect(TypeBuilder<GameManager>& b) {
  b.Field("onStartEvnt", &GameManager::onStartEvnt)
      .Field("gameplayCanvas", &GameManager::gameplayCanvas)
      .Field("gameCompleteCanvas", &GameManager::gameCompleteCanvas)
      .Field("gameOverCanvas", &GameManager::gameOverCanvas)
      .Field("gameStarted", &GameManager::gameStarted)
      .Op("OnLevelComplete", &GameManager::OnLevelComplete)
      .Op("PlayerRevive", &GameManager::PlayerRevive)
      .Op("PlayerControls_OnPlayerCrash", &GameManager::PlayerControls_OnPlayerCrash);
}

}  // namespace ml
