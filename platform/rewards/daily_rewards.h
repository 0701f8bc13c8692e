// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include "platform/rewards/reward.h"
#include "platform/rewards/reward_claim_event.h"
#include "platform/rewards/reward_clock.h"

namespace ml {

class SettingsStore;

// The daily reward table, one per process: one claim per local calendar day.
// Claims on consecutive days walk the table (day 1, day 2, ...) and wrap to the
// first entry after the last; a day without a claim starts the walk again at the
// first entry. The state lives in the stored settings under its own two keys. A
// clock set back to an earlier day opens the claim (and starts the walk again)
// rather than locking the player out until the stored day comes round.
class DailyRewards {
 public:
  // int: the calendar day of the last claim (RewardClock::Today); absent: never.
  static constexpr const char* LastDayKey = "DailyRewardsLastDay";
  // int: the table index the next claim gives when it follows on the next day.
  static constexpr const char* NextIndexKey = "DailyRewardsNextIndex";

  static DailyRewards& Get();
  static std::vector<Reward> DefaultTable();

  std::vector<Reward> rewards = DefaultTable();
  RewardClock clock;
  // Raised after each claim with the index of the claimed reward.
  RewardClaimEvent onClaimPrize;

  // The entry at `index`, or null outside the table.
  const Reward* RewardAt(int index) const;
  // True when the table is not empty and the last claim was on another day.
  bool CanClaim(const SettingsStore& store) const;
  // The index the next claim gives (today's, or tomorrow's once today's is taken);
  // -1 for an empty table.
  int NextIndex(const SettingsStore& store) const;
  // Claims today's reward: writes both keys, then raises onClaimPrize. Returns the
  // claimed index, or -1 (nothing written) when the claim is not open.
  int Claim(SettingsStore& store);

  // Default table, device clock, no listeners (tests).
  void ResetForTests();
};

}  // namespace ml
