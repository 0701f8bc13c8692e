// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/rewards/timed_rewards.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/log/log.h"
#include "platform/store/settings_store.h"

namespace ml {

// Hands out a looping list of rewards, one per interval, with the progress kept in the settings
// store rather than in the object. SecondsUntilClaim and NextIndex interpret the two stored keys,
// CanClaim builds on the former, and Claim relies on both before it writes the keys and notifies
// listeners.
TimedRewards& TimedRewards::Get() {
  static TimedRewards timed;
  return timed;
}

std::vector<Reward> TimedRewards::DefaultTable() { return {{"Coins", 50}, {"Coins", 100}, {"Coins", 200}}; }

const Reward* TimedRewards::RewardAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= rewards.size()) return nullptr;
  return &rewards[static_cast<size_t>(index)];
}

int64_t TimedRewards::SecondsUntilClaim(const SettingsStore& store) const {
  const int64_t interval = std::max<int64_t>(intervalSeconds, 0);
  const int64_t wait = static_cast<int64_t>(store.GetInt(NextClaimKey)) - (clock.Now() - Epoch);
  // With an interval of 14400, a wait of 14400 just after a claim still counts, while 20000 reads
  // as open.
  if (wait <= 0 || wait > interval) return 0;
  return wait;
}

bool TimedRewards::CanClaim(const SettingsStore& store) const {
  return !rewards.empty() && SecondsUntilClaim(store) == 0;
}

int TimedRewards::NextIndex(const SettingsStore& store) const {
  if (rewards.empty()) return -1;
  const int32_t next = store.GetInt(NextIndexKey);
  // A stored index the table doesn't cover, say 5 with three entries, falls back to the first.
  return RewardAt(next) ? next : 0;
}

int TimedRewards::Claim(SettingsStore& store) {
  if (!CanClaim(store)) return -1;
  const int32_t stored = store.GetInt(NextIndexKey);
  const int index = NextIndex(store);
  if (index != stored)
    Log::Warning(std::string("timed rewards: stored \"") + NextIndexKey + "\" " + std::to_string(stored) +
                 " is outside the table (0.." + std::to_string(rewards.size() - 1) + "); starting from the first");
  const int64_t opens = clock.Now() - Epoch + std::max<int64_t>(intervalSeconds, 0);
  // Clamped while still 64-bit, as narrowing first could wrap a far opening into the past.
  store.SetInt(NextClaimKey, static_cast<int32_t>(std::clamp<int64_t>(opens, std::numeric_limits<int32_t>::min(),
                                                                      std::numeric_limits<int32_t>::max())));
  // CanClaim has ruled out an empty table, so the modulo is defined; with three entries index 2
  // wraps to 0.
  store.SetInt(NextIndexKey, static_cast<int32_t>((static_cast<size_t>(index) + 1) % rewards.size()));
  onClaimPrize.Raise(index);
  return index;
}

void TimedRewards::ResetForTests() {
  rewards = DefaultTable();
  intervalSeconds = 4 * 3600;
  clock = RewardClock{};
  onClaimPrize.Clear();
}

}  // namespace ml
