// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include "core/run_event.h"
#include "platform/object/behaviour.h"

namespace ml {

class AudioClip;
class AudioSource;
class PathFollower;

// The train's driver, on the root of every train template (with a PathFollower,
// the engine AudioSource and a BoxCollider; the root is tagged "Player", its first
// child carries the Animator with "Crashed"). The follower moves the train along
// the level's path; this behaviour only decides how fast: every frame it turns the
// virtual axis "Horizontal" into a throttle level `launched` in 0..1 and hands
// `launched` x top speed to the follower. It holds the train 6 s of game time at a
// "Stopper", slows it on a "Plateform" approach, honks at traffic ahead, and runs
// the crash on an unshielded "Traffic" contact, raising OnPlayerCrash 1.5 s of real
// time later.
//
//   state     entered by                                  left by
//   waiting   spawn (gameStarted false)                   the run starting
//   driving   gameStarted                                 a crash, a hold
//   held      Stopper contact, StopPlayer(true), finish   the 6 s release, StopPlayer(false)
//   crashed   unshielded traffic contact                  the revive
//
// Hooks: OnFirstFrame takes the follower and engine sound and subscribes to
// GameManager::OnRevive and OnComplete; OnDeactivate unsubscribes; OnFrame drives;
// OnTriggerContact handles the tagged contacts.
class PlayerControls : public Behaviour {
 public:
  // Raised once per crash, at the end of the crash routine.
  static RunEvent OnPlayerCrash;

  Ref<PathFollower> mySpline;                 // the root's follower (taken at the first frame)
  std::vector<Ref<SceneObject>> protectionShield;  // the shield's visible parts
  bool triggercheck = false;                  // platform slow-down active
  Ref<AudioSource> mySource;                  // the root's engine sound (taken at the first frame)
  Ref<AudioSource> hornSound;                 // the latest horn (crash or traffic horn)
  Ref<AudioSource> crashSound;                // the latest crash sound
  Ref<AudioSource> skidSound;                 // the latest skid sound
  const AudioClip* hornClip = nullptr;
  std::vector<const AudioClip*> crashClip;    // four crash sounds, one chosen at random
  const AudioClip* skidClip_2 = nullptr;
  Ref<SceneObject> smokeParticles;            // shown after a crash; origin of the look-ahead ray
  float maxSpeed = 50.0f;                     // path speed at full throttle without boost
  float gasInput = 0.0f;                      // the axis as read this frame, unclamped
  bool brake = false;                         // held: throttle ignored, path speed left alone
  float launched = 0.0f;                      // the throttle level
  Ref<SceneObject> otherVeh;                  // the vehicle of the last crash, removed on revive
  bool isHorn = false;                        // the traffic horn sounds; no look-ahead meanwhile
  bool booster = false;                       // a boost runs (set by the HUD): +50 top speed
  bool shieldWorking = false;                 // a shield runs: traffic does not crash the train

  // The axis value clamped to 0..1; setting stores it unclamped.
  float _gasInput() const;
  void Set_gasInput(float value) { gasInput = value; }

  // Shows or hides every shield part and sets shieldWorking.
  void ActiveShield(bool isActive);
  // Sets brake; true also stops the follower at once (speed 0).
  void StopPlayer(bool isStop);
  // Plays the horn (2D).
  void OnHorn();
  // Gives the follower launched x top speed (+50 while boosted).
  void StartEngine();
  // The release scheduled 6 s after a stopper: clears brake.
  void Stopper();
  // Game seconds left of the stopper hold under way (the first pending release), 0
  // when the train is not held at a stopper; the HUD's countdown ring shows it.
  float StopperHoldLeft() const;
  static constexpr float StopperHoldSeconds = 6.0f;
  // A contact that reached one of the train's carriages (CarriageContact): traffic
  // there is a crash like traffic at the engine; other tags only matter at the engine.
  void OnCarriageContact(const TriggerContact& contact);
  // Sets "Crashed" on the first child's animator to 1, 2 or 3 at random.
  void CrashAnimationHandler();
  // Plays one of the four crash sounds at random (2D).
  void OnCrashSound();
  // Plays the skid sound.
  void OnSkidSound();
  // Level complete: holds the train and lowers the top speed to 20.
  void GameManager_OnComplete();
  // Revive: hides the smoke, clears "Crashed", re-enables the collider, removes
  // the crashed vehicle and resumes every tween.
  void GameManager_OnRevive();

  void OnFirstFrame() override;
  void OnDeactivate() override;
  void OnFrame() override;
  void OnTriggerContact(const TriggerContact& contact) override;
  static void Reflect(TypeBuilder<PlayerControls>& b);

 private:
  Routine OnGameOver();
  Routine TrafficHorn();
  void Crash(const TriggerContact& contact);
  void LookAhead();
  void SetCrashed(int value);
  void SetColliderEnabled(bool enabled);
  AudioSource* MakeSound(const char* name, const AudioClip* clip, float volume, float maxDistance, bool is2D);

  double stopperReleaseAt = 0.0;  // game time of the first pending stopper release
};

}  // namespace ml
