// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/trial_level.h"

#include "core/level_manager.h"
#include "core/player_controls.h"
#include "platform/anim/animator.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

namespace {

// Ends tutorial steps when the player pushes the throttle, and lets scene events brake or release
// the train. OnFrame acts on myInt, which SetIntSeq sets and each handled step clears to 0, so a
// throttle held down does not repeat a lesson's ending. The train methods do not touch the step.
constexpr float PushedThrottle = 0.5f;

// Looked up afresh on each call; a missing level, train or controls component gives null, and the
// callers then do nothing.
PlayerControls* TrainControls() {
  LevelManager* level = LevelManager::instance.Get();
  SceneObject* train = level ? level->player.Get() : nullptr;
  return train ? train->GetComponent<PlayerControls>() : nullptr;
}

}  // namespace

void TrialLevel::OnFrame() {
  const bool pushed = Engine::Current().axes.Get("Horizontal") > PushedThrottle;
  if (!pushed) return;
  if (myInt == 1) {
    myInt = 0;
    if (SceneObject* hint = holdPlay.Get()) hint->SetActive(false);
  }
  // A step handled above has already set myInt to 0, so one frame ends one lesson at most.
  if (myInt == 2) {
    myInt = 0;
    if (SceneObject* hint = holdPlay.Get()) hint->SetActive(false);
    if (Animator* ring = ringAnimBooster.Get()) ring->SetEnabled(true);
    Log::Info("Once for Booster");
  }
  if (myInt == 3) {
    myInt = 0;
    if (SceneObject* hint = holdPlay.Get()) hint->SetActive(false);
    if (Animator* ring = ringAnimShield.Get()) ring->SetEnabled(true);
  }
}

void TrialLevel::StopPlayer() {
  if (PlayerControls* train = TrainControls()) train->StopPlayer(true);
}

void TrialLevel::MovePlayer() {
  if (PlayerControls* train = TrainControls()) train->StopPlayer(false);
}

void TrialLevel::Reflect(TypeBuilder<TrialLevel>& b) {
  b.Field("holdPlay", &TrialLevel::holdPlay)
      .Field("ringAnimBooster", &TrialLevel::ringAnimBooster)
      .Field("ringAnimShield", &TrialLevel::ringAnimShield)
      .Field("myInt", &TrialLevel::myInt)
      .Op("SetIntSeq", &TrialLevel::SetIntSeq)
      .Op("StopPlayer", &TrialLevel::StopPlayer)
      .Op("MovePlayer", &TrialLevel::MovePlayer);
}

}  // namespace ml
