// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "loot/loot_object.h"

#include <algorithm>

#include "loot/destroy_particle_system.h"
#include "loot/loot_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/physics/collider.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/object_template.h"
#include "platform/ui/text_mesh.h"

namespace ml {

namespace {
// Carries a loot item from its first frame to its removal. OnFirstFrame fixes the value, readies
// the audio source and caches the shared effects container. A trigger contact leads to
// CollectLoot, which passes the value to LootManager and then spawns sound, effect and text under
// that container. The item is switched off only after these have taken its position and audio
// settings.
constexpr int CoinPulseMilliseconds = 25;  // a tick in the hand with each coin
}  // namespace

// The lookup by name is what makes loot items and floating texts share one container: the first
// caller creates it and later callers find it.
SceneObject* FindOrCreateLootFXContainer() {
  Engine& engine = Engine::Current();
  if (SceneObject* c = engine.FindByName("LootFXContainer")) return c;
  return engine.CreateObject("LootFXContainer");
}

void LootObject::OnFirstFrame() {
  // An audio source already on the object is kept, with its volume and distances, which
  // CollectLoot copies to the collect sound.
  AudioSource* source = Owner().GetComponent<AudioSource>();
  if (!source) source = Owner().AddComponent<AudioSource>();
  audioSource = source;
  lootFXContainer = FindOrCreateLootFXContainer();

  Engine& engine = Engine::Current();
  // A maximum of 0 means a fixed value, not a range: minimum 5 with maximum 0 gives 5, never a
  // draw from 0 to 5.
  if (lootValueMax != 0) {
    const int64_t lo = std::min(lootValueMin, lootValueMax);
    const int64_t hi = std::max(lootValueMin, lootValueMax);
    // The + 1 makes the upper bound reachable and keeps the divisor above 0. With bounds 3 and 5
    // the span is 3, so a draw of 7 leaves 1 and the value is 4. The full 32-bit range has
    // 4294967296 values, which is why this is worked out in 64 bits.
    const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
    lootValue = static_cast<int32_t>(lo + static_cast<int64_t>(engine.random.Next() % span));
  } else {
    lootValue = lootValueMin;
  }

  if (showHighlight && highlightEffect) {
    if (SceneObject* h = engine.Instantiate(*highlightEffect, Owner().Position(), Owner().Rotation()))
      h->SetParent(&Owner(), true);
  }
  if (playAudio && spawnClip && audioSource) {
    audioSource->clip = spawnClip;
    audioSource->Play();
    if (idleClip) StartRoutine(PlayIdleAudio());
  }
}

// Spawn and idle sounds share one source, so the idle clip waits in game time for the spawn clip's
// length before it replaces it and loops.
Routine LootObject::PlayIdleAudio() {
  co_await WaitGame(spawnClip ? spawnClip->length : 0.0f);
  // Checked again because the source may have gone during the wait.
  if (!audioSource || !idleClip) co_return;
  audioSource->clip = idleClip;
  audioSource->loop = true;
  audioSource->Play();
}

void LootObject::OnTriggerContact(const TriggerContact& contact) {
  // A contact without a tag is ignored, and the null check must come before the comparison.
  if (contact.otherTag && *contact.otherTag == "Player") CollectLoot();
}

void LootObject::CollectLoot() {
  // The item can outlive its collection while the sound plays, and CollectLoot can also be called
  // by name through Reflect. Setting the flag before any other work keeps a second call from
  // counting the value twice.
  if (collected) return;
  collected = true;
  Engine& engine = Engine::Current();
  engine.haptics.Pulse(CoinPulseMilliseconds);
  // Without a manager only the counting is lost: the effects still play and the item is still
  // removed.
  if (LootManager* totals = LootManager::instance.Get()) {
    totals->IncreaseLoot(static_cast<LootType>(lootType), lootValue);
  } else {
    Log::Warning("\"" + Owner().name + "\" collected with no loot totals in the scene: its value is not counted");
  }
  // Decided once, because it also sets the removal delay at the end, where it guards the read of
  // `collectClip->length`.
  const bool collectSound = playAudio && collectClip && audioSource;
  // Finds the container again when the cached reference is empty, so the effects below have a
  // parent.
  SceneObject* container = lootFXContainer ? lootFXContainer.Get() : FindOrCreateLootFXContainer();
  if (collectSound) {
    // The item is switched off below, which would cut its own source short: the
    // collect sound plays from the effects container, where it is heard to its end.
    audioSource->Stop();
    audioSource->loop = false;
    if (auto* audio = engine.Service<AudioSystem>()) {
      if (AudioSource* s = audio->CreateSource(*container, "Collect Sound AudioSource", collectClip,
                                               audioSource->volume, audioSource->minDistance, audioSource->maxDistance)) {
        s->Owner().SetPosition(Owner().Position());
        // Heard as the item's own source would be: a 2D item stays 2D, not a faint
        // sound at the item's place far from the listener.
        s->spatialBlend = audioSource->spatialBlend;
      }
    }
  }
  if (showEffects && lootCollectEffect) {
    if (SceneObject* fx = engine.Instantiate(*lootCollectEffect, Owner().Position(), Owner().Rotation())) {
      fx->SetParent(container, true);
      fx->AddComponent<DestroyParticleSystem>();
    }
  }
  if (displayValue && valueText) {
    if (SceneObject* label = engine.Instantiate(*valueText, Owner().Position(), Owner().Rotation())) {
      label->SetParent(container, true);
      // With prefix "+", value 25 and suffix " XP" the label reads "+25 XP". A template without a
      // TextMesh on its root object keeps its own look.
      if (auto* mesh = label->GetComponent<TextMesh>()) mesh->text = valuePrefix + std::to_string(lootValue) + valueSuffix;
    }
  }
  Owner().SetActive(false);
  // The item is already inactive here, so the delay is not seen: with a 1.5 s collect clip it is
  // destroyed 1.5 s later, without a sound after 0 s.
  engine.Destroy(&Owner(), collectSound ? collectClip->length : 0.0f);
}

void LootObject::Reflect(TypeBuilder<LootObject>& b) {
  // `lootValue` is registered as well, but OnFirstFrame overwrites whatever was set in it earlier.
  b.Field("lootType", &LootObject::lootType)
      .Field("lootValueMin", &LootObject::lootValueMin)
      .Field("lootValueMax", &LootObject::lootValueMax)
      .Field("showHighlight", &LootObject::showHighlight)
      .Field("highlightEffect", &LootObject::highlightEffect)
      .Field("playAudio", &LootObject::playAudio)
      .Field("spawnClip", &LootObject::spawnClip)
      .Field("idleClip", &LootObject::idleClip)
      .Field("collectClip", &LootObject::collectClip)
      .Field("showEffects", &LootObject::showEffects)
      .Field("lootCollectEffect", &LootObject::lootCollectEffect)
      .Field("displayValue", &LootObject::displayValue)
      .Field("valueText", &LootObject::valueText)
      .Field("valuePrefix", &LootObject::valuePrefix)
      .Field("valueSuffix", &LootObject::valueSuffix)
      .Field("lootValue", &LootObject::lootValue)
      .Op("CollectLoot", &LootObject::CollectLoot);
}

}  // namespace ml
