// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rewards/reward.h"
#include "platform/rewards/reward_claim_event.h"
#include "platform/rewards/reward_clock.h"

namespace ml {

class SettingsStore;

// The timed reward table, one per process: a claim opens every `intervalSeconds`
// after the previous one (the first at once). Claims walk the table and wrap to
// the first entry after the last. The state lives in the stored settings under its
// own two keys. A stored opening more than one interval ahead means the clock was
// set back: the claim is open rather than closed until the old time comes round.
class TimedRewards {
 public:
  // int: when the next claim opens, in seconds since Epoch; absent: at once.
  static constexpr const char* NextClaimKey = "TimedRewardsNextClaim";
  // int: the table index the next claim gives.
  static constexpr const char* NextIndexKey = "TimedRewardsNextIndex";
  // 2024-01-01 00:00 UTC: stored times count from here to fit 32 bits until 2092.
  static constexpr int64_t Epoch = 1704067200;

  static TimedRewards& Get();
  static std::vector<Reward> DefaultTable();

  std::vector<Reward> rewards = DefaultTable();
  int32_t intervalSeconds = 4 * 3600;  // 0 or less: always open
  RewardClock clock;
  // Raised after each claim with the index of the claimed reward.
  RewardClaimEvent onClaimPrize;

  // The entry at `index`, or null outside the table.
  const Reward* RewardAt(int index) const;
  // Seconds until the next claim opens (0..intervalSeconds); 0 when it is open.
  int64_t SecondsUntilClaim(const SettingsStore& store) const;
  bool CanClaim(const SettingsStore& store) const;
  // The index the next claim gives; -1 for an empty table.
  int NextIndex(const SettingsStore& store) const;
  // Claims the open reward: writes both keys, then raises onClaimPrize. Returns the
  // claimed index, or -1 (nothing written) when no claim is open.
  int Claim(SettingsStore& store);

  // Default table and interval, device clock, no listeners (tests).
  void ResetForTests();
};

}  // namespace ml
