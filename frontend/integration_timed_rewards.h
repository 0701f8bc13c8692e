// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

// Keeps the sum of the claimed timed rewards: while active it listens to the timed
// reward table's claims; each one logs the reward's unit text and amount, adds the
// amount to "MY_REWARD_KEY" (not to the cash) and flushes the store at once.
// Hooks: OnActivate subscribes, OnDeactivate unsubscribes.
class IntegrationTimedRewards : public Behaviour {
 public:
  // `index` is the index of the claimed reward; one outside the table is logged and ignored.
  void OnClaimPrizeTimedRewards(int index);

  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<IntegrationTimedRewards>& b);

 private:
  int subscription = 0;
};

}  // namespace ml
