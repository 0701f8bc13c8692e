// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "core/level_complete_trigger.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/physics/collider.h"
#include "platform/reflect/type_builder.h"

namespace ml {

// Turns a contact with the player into the finish of the level. The handler filters on the tag,
// disarms its own object and then runs the steps in a fixed order: completion, fireworks, sound,
// event list. Completion and fireworks are passed to the singleton managers and skipped when those
// are absent, so the later steps still run. CashCollect stands outside this chain.
void LevelCompleteTrigger::OnTriggerContact(const TriggerContact& contact) {
  // The other object's tag is preferred; without an object the contact's own tag pointer is used,
  // and when that is null too the contact is ignored.
  const std::string* tag = contact.otherObject ? &contact.otherObject->tag : contact.otherTag;
  // The activity test rejects a contact that still arrives after the switch-off, for example from
  // a second "Player" collider.
  if (!tag || *tag != "Player" || !Owner().ActiveInHierarchy()) return;
  // Switched off first, so the finish fires once.
  Owner().SetActive(false);
  OnLevelComplete();
  FireWork();
  OnPlayeSound(0.5f);
  OnFinishEvent.Invoke();
}

void LevelCompleteTrigger::OnLevelComplete() {
  if (GameManager* run = GameManager::Instance.Get()) run->OnLevelComplete();
}

void LevelCompleteTrigger::FireWork() {
  if (LevelManager* level = LevelManager::instance.Get()) level->FireWork();
}

void LevelCompleteTrigger::CashCollect() {
  if (LevelManager* level = LevelManager::instance.Get()) level->CashAnim();
}

void LevelCompleteTrigger::OnPlayeSound(float vol) {
  AudioSystem* audio = AudioSystem::Find();
  if (!audio || !soundClip) return;
  // The parent, not this object: the trigger is switched off at the finish.
  SceneObject* parent = Owner().Parent();
  if (!parent) {
    Log::Warning("LevelCompleteTrigger on \"" + Owner().name + "\" has no parent to play the finish sound on");
    return;
  }
  AudioSource* source = audio->CreateSource(*parent, "Sound", soundClip, vol, 5.0f, 150.0f);
  if (source) source->spatialBlend = 0.0f;
  // Assigned even when no source was made, so mySource then lets go of an earlier one.
  mySource = source;
}

void LevelCompleteTrigger::Reflect(TypeBuilder<LevelCompleteTrigger>& b) {
  b.Field("mySource", &LevelCompleteTrigger::mySource)
      .Field("soundClip", &LevelCompleteTrigger::soundClip)
      .Field("OnFinishEvent", &LevelCompleteTrigger::OnFinishEvent)
      .Op("OnLevelComplete", &LevelCompleteTrigger::OnLevelComplete)
      .Op("FireWork", &LevelCompleteTrigger::FireWork)
      .Op("OnPlayeSound", &LevelCompleteTrigger::OnPlayeSound)
      .Op("CashCollect", &LevelCompleteTrigger::CashCollect);
}

}  // namespace ml
