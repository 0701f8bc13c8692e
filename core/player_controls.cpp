// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "core/player_controls.h"

#include <algorithm>

#include "core/carriage_contact.h"
#include "core/feedback_cues.h"
#include "core/game_manager.h"
#include "core/train_crash_listener.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/path/path.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/reflect/type_builder.h"
#include "platform/tween/tween_engine.h"

namespace ml {

RunEvent PlayerControls::OnPlayerCrash;

namespace {

constexpr float BoostBonus = 50.0f;      // top speed added while a boost runs
constexpr float ThrottleRelease = 2.0f;  // throttle lost per second below half input
constexpr float PlatformDrag = 1.3f;     // throttle lost per second on a platform approach
constexpr float PlatformSpeed = 5.0f;    // the approach slows the train to this speed
constexpr float LookAheadRange = 20.0f;

const std::string& TagOf(const TriggerContact& contact) {
  static const std::string none;
  if (contact.otherObject) return contact.otherObject->tag;
  return contact.otherTag ? *contact.otherTag : none;
}

void PauseTweens(bool pause) {
  if (auto* tweens = Engine::Current().Service<TweenEngine>()) {
    if (pause) tweens->PauseAll();
    else tweens->ResumeAll();
  }
}

}  // namespace

float PlayerControls::_gasInput() const { return std::clamp(gasInput, 0.0f, 1.0f); }

void PlayerControls::OnFirstFrame() {
  mySpline = Owner().GetComponent<PathFollower>();
  mySource = Owner().GetComponent<AudioSource>();
  GameManager::OnRevive.Subscribe<&PlayerControls::GameManager_OnRevive>(*this);
  GameManager::OnComplete.Subscribe<&PlayerControls::GameManager_OnComplete>(*this);
}

void PlayerControls::OnDeactivate() {
  GameManager::OnRevive.Unsubscribe<&PlayerControls::GameManager_OnRevive>(*this);
  GameManager::OnComplete.Unsubscribe<&PlayerControls::GameManager_OnComplete>(*this);
}

void PlayerControls::OnFrame() {
  const GameManager* run = GameManager::Instance.Get();
  if (!run || !run->gameStarted) return;
  Engine& engine = Engine::Current();
  const float dt = engine.time.deltaTime;

  gasInput = engine.axes.Get("Horizontal");
  const float g = _gasInput();
  // Input held at less than half counts as released.
  if (g >= 0.5f && !brake) launched += g * dt;
  else launched -= ThrottleRelease * dt;
  // The pitch follows the throttle before it is clamped, so it dips below 1.5 when idle.
  if (AudioSource* engineSound = mySource.Get()) engineSound->pitch = launched + 1.5f;
  launched = std::clamp(launched, 0.0f, 1.0f);

  // Left unclamped until the next frame: with full input the net is -0.3 per
  // second, so the train settles at the approach speed.
  if (triggercheck && mySpline && mySpline->Speed() > PlatformSpeed) launched -= PlatformDrag * dt;

  if (!brake) StartEngine();
  if (isHorn) return;
  LookAhead();
}

void PlayerControls::StartEngine() {
  const float top = booster ? maxSpeed + BoostBonus : maxSpeed;
  if (PathFollower* follower = mySpline.Get()) follower->ChangeSpeed(launched * top);
}

void PlayerControls::LookAhead() {
  const SceneObject* eye = smokeParticles.Get();
  auto* physics = Engine::Current().Service<PhysicsWorld>();
  if (!eye || !physics) return;
  const auto hit = physics->Raycast(eye->Position(), eye->Forward(), LookAheadRange);
  if (hit && hit->object && hit->object->tag == "Traffic") {
    isHorn = true;
    StartRoutine(TrafficHorn());
  }
}

Routine PlayerControls::TrafficHorn() {
  hornSound = MakeSound("Traffic Sound AudioSource", hornClip, 0.5f, 50.0f, true);
  co_await WaitReal(10.0);
  isHorn = false;
}

void PlayerControls::OnTriggerContact(const TriggerContact& contact) {
  const std::string& tag = TagOf(contact);
  if (tag == "Traffic") {
    if (!shieldWorking) Crash(contact);
  } else if (tag == "Rider") {
    if (contact.otherObject) Engine::Current().Destroy(contact.otherObject);
  } else if (tag == "Plateform") {
    triggercheck = true;
    cues::StationAhead();
  } else if (tag == "Stopper") {
    StopPlayer(true);
    cues::StationStop();
    triggercheck = false;
    // Every stopper schedules its own release; the first one pending ends the hold.
    const double now = Engine::Current().time.gameTime;
    if (stopperReleaseAt <= now) stopperReleaseAt = now + StopperHoldSeconds;
    Invoke("Stopper", StopperHoldSeconds);
  }
}

float PlayerControls::StopperHoldLeft() const {
  if (!brake) return 0.0f;
  const double left = stopperReleaseAt - Engine::Current().time.gameTime;
  return left > 0.0 ? static_cast<float>(std::min<double>(left, StopperHoldSeconds)) : 0.0f;
}

void PlayerControls::OnCarriageContact(const TriggerContact& contact) {
  if (TagOf(contact) == "Traffic" && !shieldWorking) Crash(contact);
}

void PlayerControls::Crash(const TriggerContact& contact) {
  StartRoutine(OnGameOver());
  if (contact.otherObject)
    if (auto* hit = contact.otherObject->GetComponent<TrainCrashListener>()) hit->OnTrainCrash();
  CrashAnimationHandler();
  cues::Crash();
  // No further contact: no second crash, no finish.
  SetColliderEnabled(false);
  if (SceneObject* smoke = smokeParticles.Get()) smoke->SetActive(true);
  // The engine falls silent with the wreck; the revive starts it again.
  if (AudioSource* engineSound = mySource.Get()) engineSound->Stop();
  OnHorn();
  OnCrashSound();
  OnSkidSound();
  otherVeh = contact.otherObject ? contact.otherObject->Parent() : nullptr;
}

Routine PlayerControls::OnGameOver() {
  co_await WaitReal(0.5);
  // Halts the train's path movement together with every other tween.
  PauseTweens(true);
  co_await WaitReal(1.0);
  OnPlayerCrash.Raise();
}

void PlayerControls::GameManager_OnRevive() {
  if (SceneObject* smoke = smokeParticles.Get()) smoke->SetActive(false);
  SetCrashed(0);
  // The wreck is switched off before the collider comes back: destruction waits for
  // the end of the frame, and this frame's contacts would find it still overlapping
  // the train (it stays put while the game is paused) and crash it again.
  if (SceneObject* vehicle = otherVeh.Get()) {
    vehicle->SetActive(false);
    Engine::Current().Destroy(vehicle);
  }
  SetColliderEnabled(true);
  if (AudioSource* engineSound = mySource.Get()) engineSound->Play();
  PauseTweens(false);
}

void PlayerControls::GameManager_OnComplete() {
  brake = true;
  maxSpeed = 20.0f;
}

void PlayerControls::ActiveShield(bool isActive) {
  for (const Ref<SceneObject>& part : protectionShield)
    if (SceneObject* o = part.Get()) o->SetActive(isActive);
  shieldWorking = isActive;
}

void PlayerControls::StopPlayer(bool isStop) {
  brake = isStop;
  if (isStop)
    if (PathFollower* follower = mySpline.Get()) follower->ChangeSpeed(0.0f);
}

void PlayerControls::Stopper() {
  brake = false;
  stopperReleaseAt = 0.0;
  cues::Departure();
}

void PlayerControls::CrashAnimationHandler() { SetCrashed(Engine::Current().random.Range(1, 4)); }

void PlayerControls::SetCrashed(int value) {
  SceneObject* body = Owner().Child(0);
  if (Animator* animator = body ? body->GetComponent<Animator>() : nullptr) animator->SetInteger("Crashed", value);
}

void PlayerControls::SetColliderEnabled(bool enabled) {
  if (auto* box = Owner().GetComponent<BoxCollider>()) box->SetEnabled(enabled);
  // The carriages' boxes go with the engine's: no second crash through a carriage.
  for (SceneObject* child : Owner().Children())
    if (child->GetComponent<CarriageContact>())
      if (auto* box = child->GetComponent<BoxCollider>()) box->SetEnabled(enabled);
}

void PlayerControls::OnHorn() { hornSound = MakeSound("Horn/Siren Sound AudioSource", hornClip, 0.5f, 50.0f, true); }

void PlayerControls::OnCrashSound() {
  const int index = Engine::Current().random.Range(0, 4);
  if (crashClip.empty()) return;
  if (static_cast<size_t>(index) >= crashClip.size()) {
    Log::Warning("PlayerControls on \"" + Owner().name + "\": crash sound " + std::to_string(index) +
                 " is missing (crashClip holds " + std::to_string(crashClip.size()) + ")");
    return;
  }
  crashSound = MakeSound("Crash Sound AudioSource", crashClip[static_cast<size_t>(index)], 0.7f, 150.0f, true);
}

void PlayerControls::OnSkidSound() { skidSound = MakeSound("Skid Sound AudioSource", skidClip_2, 0.2f, 50.0f, false); }

AudioSource* PlayerControls::MakeSound(const char* name, const AudioClip* clip, float volume, float maxDistance,
                                       bool is2D) {
  AudioSystem* audio = AudioSystem::Find();
  if (!clip || !audio) return nullptr;
  AudioSource* source = audio->CreateSource(Owner(), name, clip, volume, 5.0f, maxDistance);
  if (source && is2D) source->spatialBlend = 0.0f;
  return source;
}

void PlayerControls::Reflect(TypeBuilder<PlayerControls>& b) {
  b.Field("mySpline", &PlayerControls::mySpline)
      .Field("protectionShield", &PlayerControls::protectionShield)
      .Field("triggercheck", &PlayerControls::triggercheck)
      .Field("mySource", &PlayerControls::mySource)
      .Field("hornSound", &PlayerControls::hornSound)
      .Field("crashSound", &PlayerControls::crashSound)
      .Field("skidSound", &PlayerControls::skidSound)
      .Field("hornClip", &PlayerControls::hornClip)
      .Field("crashClip", &PlayerControls::crashClip)
      .Field("skidClip_2", &PlayerControls::skidClip_2)
      .Field("smokeParticles", &PlayerControls::smokeParticles)
      .Field("maxSpeed", &PlayerControls::maxSpeed)
      .Field("gasInput", &PlayerControls::gasInput)
      .Property("_gasInput", &PlayerControls::_gasInput, &PlayerControls::Set_gasInput)
      .Field("brake", &PlayerControls::brake)
      .Field("launched", &PlayerControls::launched)
      .Field("otherVeh", &PlayerControls::otherVeh)
      .Field("isHorn", &PlayerControls::isHorn)
      .Field("booster", &PlayerControls::booster)
      .Field("shieldWorking", &PlayerControls::shieldWorking)
      .Op("ActiveShield", &PlayerControls::ActiveShield)
      .Op("StopPlayer", &PlayerControls::StopPlayer)
      .Op("OnHorn", &PlayerControls::OnHorn)
      .Op("StartEngine", &PlayerControls::StartEngine)
      .Op("Stopper", &PlayerControls::Stopper)
      .Op("CrashAnimationHandler", &PlayerControls::CrashAnimationHandler)
      .Op("OnCrashSound", &PlayerControls::OnCrashSound)
      .Op("OnSkidSound", &PlayerControls::OnSkidSound)
      .Op("GameManager_OnComplete", &PlayerControls::GameManager_OnComplete)
      .Op("GameManager_OnRevive", &PlayerControls::GameManager_OnRevive);
}

}  // namespace ml
