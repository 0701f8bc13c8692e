// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>

#include "loot/loot_type.h"
#include "platform/object/behaviour.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

// The run's loot totals, one live instance per scene. `totalMoney` is the cash the
// run has earned; the HUD may spend it and the result screens pay it out. A second
// manager removes its own behaviour at creation. Additions saturate at the 32-bit
// limits.
class LootManager : public Behaviour {
 public:
  static Ref<LootManager> instance;

  int32_t totalMoney = 0;
  Ref<Text> labelTotalMoney;
  Ref<Text> labelTotalHP;
  Ref<Text> labelTotalAmmo;
  Ref<Text> labelTotalXP;

  // Adds `lootValue` to the total of `type` and redraws that total's label; a type
  // outside 0..3 changes nothing.
  void IncreaseLoot(LootType type, int32_t lootValue);
  void IncreaseLoot(int type, int lootValue) { IncreaseLoot(static_cast<LootType>(type), lootValue); }
  // Writes "$" and `totalMoney` into the money label.
  void UpdateMoney();
  int32_t TotalHP() const { return totalHP; }
  int32_t TotalAmmo() const { return totalAmmo; }
  int32_t TotalXP() const { return totalXP; }

  void OnCreate() override;
  void OnFirstFrame() override;
  static void Reflect(TypeBuilder<LootManager>& b);

 private:
  int32_t totalHP = 0;
  int32_t totalAmmo = 0;
  int32_t totalXP = 0;
};

}  // namespace ml
