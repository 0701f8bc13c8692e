// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <string>

#include "platform/object/behaviour.h"

namespace ml {

class AudioClip;
class AudioSource;
class ObjectTemplate;
class SceneObject;

// A collectible. Its value is fixed on its first frame (a random integer from
// lootValueMin to lootValueMax, both included, or lootValueMin when the maximum is
// 0; reversed bounds are read swapped). The train ("Player") touching its trigger
// collects it: the value goes to the loot totals, the collect sound, effect and
// floating value text play, and the item is switched off and removed.
class LootObject : public Behaviour {
 public:
  int32_t lootType = 0;  // LootType
  int32_t lootValueMin = 0;
  int32_t lootValueMax = 0;
  bool showHighlight = false;
  const ObjectTemplate* highlightEffect = nullptr;
  bool playAudio = false;
  const AudioClip* spawnClip = nullptr;
  const AudioClip* idleClip = nullptr;
  const AudioClip* collectClip = nullptr;
  bool showEffects = false;
  const ObjectTemplate* lootCollectEffect = nullptr;
  bool displayValue = false;
  const ObjectTemplate* valueText = nullptr;
  std::string valuePrefix;
  std::string valueSuffix;

  // Counts the item once and removes it; later calls do nothing.
  void CollectLoot();
  int32_t LootValue() const { return lootValue; }

  void OnFirstFrame() override;
  void OnTriggerContact(const TriggerContact& contact) override;
  static void Reflect(TypeBuilder<LootObject>& b);

 private:
  Routine PlayIdleAudio();
  int32_t lootValue = 0;
  bool collected = false;
  Ref<AudioSource> audioSource;
  Ref<SceneObject> lootFXContainer;
};

// The scene-root object that collect effects and value texts are parented to, so
// that they outlive their item; created empty when absent.
SceneObject* FindOrCreateLootFXContainer();

}  // namespace ml
