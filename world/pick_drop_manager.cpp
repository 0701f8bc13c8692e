// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/pick_drop_manager.h"

#include <string>

#include "core/level_manager.h"
#include "core/player_controls.h"
#include "loot/loot_object.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/reflect/type_builder.h"
#include "world/traffic_manager.h"

namespace ml {

void PickDropManager::OnFirstFrame() {
  // The coin sits on a child, never on the stop itself.
  for (SceneObject* child : Owner().Children())
    if (LootObject* coin = child->GetComponentInChildren<LootObject>(true)) {
      coinsCollect = coin;
      break;
    }
}

namespace {

// True when `object` is `root` or hangs below it.
bool IsWithin(const SceneObject* object, const SceneObject& root) {
  for (const SceneObject* o = object; o; o = o->Parent())
    if (o == &root) return true;
  return false;
}

}  // namespace

void PickDropManager::OnTriggerContact(const TriggerContact& contact) {
  // The collider goes off below, but other contacts of this frame are already on their way.
  if (spent) return;
  // The stop's own parts (its coin's trigger, riders parked under it) overlap it from the start.
  if (IsWithin(contact.otherObject, Owner())) return;
  spent = true;
  if (ispick) ChangeCharcterState();
  if (isdrop) {
    if (SceneObject* riders = toDrop.Get()) riders->SetActive(true);
    Invoke("ChangeCharacterStateDrop", 2.0f);
    if (SceneObject* p = particles1.Get()) p->SetActive(true);
    if (SceneObject* p = particles2.Get()) p->SetActive(true);
    if (LootObject* coin = coinsCollect.Get()) coin->CollectLoot();
  }
  if (auto* box = Owner().GetComponent<BoxCollider>()) box->SetEnabled(false);
}

void PickDropManager::ChangeCharcterState() { WakePoints(trf, PickPoints, "trf"); }

void PickDropManager::ChangeCharacterStateDrop() { WakePoints(trfdropper, DropPoints, "trfdropper"); }

void PickDropManager::WakePoints(const std::vector<Ref<TrafficManager>>& points, size_t used, const char* field) {
  size_t missing = 0;
  for (size_t i = 0; i < used; ++i) {
    TrafficManager* point = i < points.size() ? points[i].Get() : nullptr;
    if (point) point->ChaneState();
    else ++missing;
  }
  if (missing)
    Log::Warning("PickDropManager \"" + Owner().Path() + "\": " + field + " lacks " + std::to_string(missing) +
                 " of the " + std::to_string(used) + " traffic points it uses (" + std::to_string(points.size()) +
                 " given); those riders are skipped");
}

void PickDropManager::TrainHorn() {
  LevelManager* level = LevelManager::instance.Get();
  SceneObject* train = level ? level->player.Get() : nullptr;
  if (auto* controls = train ? train->GetComponent<PlayerControls>() : nullptr) controls->OnHorn();
}

void PickDropManager::Reflect(TypeBuilder<PickDropManager>& b) {
  b.Field("trf", &PickDropManager::trf)
      .Field("trfdropper", &PickDropManager::trfdropper)
      .Field("toDrop", &PickDropManager::toDrop)
      .Field("particles1", &PickDropManager::particles1)
      .Field("particles2", &PickDropManager::particles2)
      .Field("coinsCollect", &PickDropManager::coinsCollect)
      .Field("isdrop", &PickDropManager::isdrop)
      .Field("ispick", &PickDropManager::ispick)
      .Op("ChangeCharcterState", &PickDropManager::ChangeCharcterState)
      .Op("ChangeCharacterStateDrop", &PickDropManager::ChangeCharacterStateDrop)
      .Op("TrainHorn", &PickDropManager::TrainHorn);
}

}  // namespace ml
