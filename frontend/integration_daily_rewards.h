// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

// Turns a claimed daily reward into cash: while active it listens to the daily
// reward table's claims; each one logs the reward's unit text and amount, adds the
// amount to "Currency" and flushes the store to the device at once.
// Hooks: OnActivate subscribes, OnDeactivate unsubscribes.
class IntegrationDailyRewards : public Behaviour {
 public:
  // `day` is the index of the claimed reward; one outside the table is logged and ignored.
  void OnClaimPrizeDailyRewards(int day);

  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<IntegrationDailyRewards>& b);

 private:
  int subscription = 0;
};

}  // namespace ml
