// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"
#include "platform/reflect/event_list.h"

namespace ml {

class AudioClip;
class AudioSource;

// The finish line of a level. When the train (tag "Player") enters its trigger it
// switches its own object off, so the finish fires once per scene load, starts the
// level-complete sequence of the run flow, starts the fireworks of the level
// setup, plays the finish sound (on the parent object, so it plays to its end) and
// then runs OnFinishEvent. Any other collider leaves it armed.
// Hooks: OnTriggerContact.
class LevelCompleteTrigger : public Behaviour {
 public:
  Ref<AudioSource> mySource;          // the finish sound, made at the finish
  const AudioClip* soundClip = nullptr;
  EventList OnFinishEvent;            // run at the finish, after everything else

  // Starts the run flow's level-complete sequence.
  void OnLevelComplete();
  // Starts the level setup's repeated fireworks.
  void FireWork();
  // Plays soundClip at volume `vol` (2D) under the parent object; nothing without a
  // parent or a clip.
  void OnPlayeSound(float vol);
  // Stages the finish cash pickup of the level setup.
  void CashCollect();

  void OnTriggerContact(const TriggerContact& contact) override;
  static void Reflect(TypeBuilder<LevelCompleteTrigger>& b);
};

}  // namespace ml
