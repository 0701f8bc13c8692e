// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/rewards/daily_rewards.h"

#include <string>

#include "platform/log/log.h"
#include "platform/store/settings_store.h"

namespace ml {

// Gives out one table entry per calendar day, with the progress kept as two integers in the
// caller's settings store. Claim asks CanClaim, takes the index from NextIndex, stores the day and
// the following index, then notifies listeners. The table, clock and listeners are shared through
// one instance.
DailyRewards& DailyRewards::Get() {
  static DailyRewards daily;
  return daily;
}

std::vector<Reward> DailyRewards::DefaultTable() {
  return {{"Coins", 100}, {"Coins", 200}, {"Coins", 300}, {"Coins", 500},
          {"Coins", 750}, {"Coins", 1000}, {"Coins", 2000}};
}

const Reward* DailyRewards::RewardAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= rewards.size()) return nullptr;
  return &rewards[static_cast<size_t>(index)];
}

bool DailyRewards::CanClaim(const SettingsStore& store) const {
  return !rewards.empty() && clock.Today() != store.GetInt(LastDayKey);
}

int DailyRewards::NextIndex(const SettingsStore& store) const {
  if (rewards.empty()) return -1;
  const int32_t lastDay = store.GetInt(LastDayKey);
  // With a last day of 100, days 100 and 101 go on; 99 and 102 start again.
  const int32_t today = clock.Today();
  // The walk goes on from the stored index only without a missed day.
  if (lastDay == 0 || (today != lastDay && today != lastDay + 1)) return 0;
  const int32_t next = store.GetInt(NextIndexKey);
  return RewardAt(next) ? next : 0;
}

int DailyRewards::Claim(SettingsStore& store) {
  if (!CanClaim(store)) return -1;
  const int32_t stored = store.GetInt(NextIndexKey);
  // Must precede the writes: once today is stored, a missed day no longer shows.
  const int index = NextIndex(store);
  if (index == 0 && stored != 0 && !RewardAt(stored))
    Log::Warning(std::string("daily rewards: stored \"") + NextIndexKey + "\" " + std::to_string(stored) +
                 " is outside the table (0.." + std::to_string(rewards.size() - 1) + "); starting from day 1");
  store.SetInt(LastDayKey, clock.Today());
  // CanClaim has ruled out an empty table, so the modulo is defined; index 6 of 7 wraps to 0.
  store.SetInt(NextIndexKey, static_cast<int32_t>((static_cast<size_t>(index) + 1) % rewards.size()));
  onClaimPrize.Raise(index);
  return index;
}

void DailyRewards::ResetForTests() {
  rewards = DefaultTable();
  clock = RewardClock{};
  onClaimPrize.Clear();
}

}  // namespace ml
