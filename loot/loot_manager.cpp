// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "loot/loot_manager.h"

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "util/saturating.h"

namespace ml {

// Keeps the running totals and writes each change into the label of that total. Collected items
// reach it through the static `instance`, which OnCreate claims, and hand their value to
// IncreaseLoot. A missing label only skips the text, since the total is added to before the label
// is checked.
Ref<LootManager> LootManager::instance;

void LootManager::OnCreate() {
  // An empty `instance` lets this manager take the place; a manager that already holds it passes
  // through and sets it again.
  if (instance && instance.Get() != this) {
    Engine::Current().Destroy(this);  // the first manager keeps counting
    return;
  }
  instance = this;
}

void LootManager::OnFirstFrame() {
  // The money label starts without the "$"; it gets it at the first change.
  if (labelTotalMoney) labelTotalMoney->text = "0";
}

void LootManager::IncreaseLoot(LootType type, int32_t lootValue) {
  switch (type) {
    case LootType::Money:
      // The sum stops at the limit instead of overflowing: 2147483600 plus 100 gives 2147483647.
      totalMoney = SaturatingAdd(totalMoney, lootValue);
      if (labelTotalMoney) labelTotalMoney->text = "$" + std::to_string(totalMoney);
      break;
    case LootType::Health:
      totalHP = SaturatingAdd(totalHP, lootValue);
      if (labelTotalHP) labelTotalHP->text = "HP - " + std::to_string(totalHP);
      break;
    case LootType::Ammo:
      totalAmmo = SaturatingAdd(totalAmmo, lootValue);
      if (labelTotalAmmo) labelTotalAmmo->text = "Ammo - " + std::to_string(totalAmmo);
      break;
    case LootType::Experience:
      totalXP = SaturatingAdd(totalXP, lootValue);
      if (labelTotalXP) labelTotalXP->text = "XP - " + std::to_string(totalXP);
      break;
  }
}

// `totalMoney` is public, and writing it directly does not touch the label, so code that does so
// calls this afterwards.
void LootManager::UpdateMoney() {
  if (labelTotalMoney) labelTotalMoney->text = "$" + std::to_string(totalMoney);
}

void LootManager::Reflect(TypeBuilder<LootManager>& b) {
  b.Field("totalMoney", &LootManager::totalMoney)
      .Field("labelTotalMoney", &LootManager::labelTotalMoney)
      .Field("labelTotalHP", &LootManager::labelTotalHP)
      .Field("labelTotalAmmo", &LootManager::labelTotalAmmo)
      .Field("labelTotalXP", &LootManager::labelTotalXP)
      .Op("UpdateMoney", &LootManager::UpdateMoney);
}

}  // namespace ml
