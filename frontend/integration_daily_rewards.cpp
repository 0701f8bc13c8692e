// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "frontend/integration_daily_rewards.h"

#include <string>

#include "core/stored_keys.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/rewards/daily_rewards.h"
#include "util/saturating.h"

namespace ml {

// Adds each claimed daily prize to the stored cash for as long as the behaviour is active.
// Activation and deactivation bracket one subscription, so the handler that captures this object
// is given back before the screen goes quiet; the claim itself carries only an index, which is
// looked up in the same table that raised it.
void IntegrationDailyRewards::OnActivate() {
  subscription = DailyRewards::Get().onClaimPrize.Subscribe([this](int day) { OnClaimPrizeDailyRewards(day); });
}

void IntegrationDailyRewards::OnDeactivate() {
  DailyRewards::Get().onClaimPrize.Unsubscribe(subscription);
  // Cleared so that the field no longer names the ended subscription.
  subscription = 0;
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
  const Reward* reward = DailyRewards::Get().RewardAt(day);
  if (!reward) {
    Log::Error("IntegrationDailyRewards: no daily reward at index " + std::to_string(day) + "; nothing added");
    return;
  }
  Log::Info(reward->unit);
  Log::Info(std::to_string(reward->amount));
  SettingsStore& store = Engine::Current().store;
  // A store without the key counts as 0, so a first reward of 50 leaves 50.
  store.SetInt(keys::Currency, SaturatingAdd(store.GetInt(keys::Currency, 0), reward->amount));
  store.Flush();
}

void IntegrationDailyRewards::Reflect(TypeBuilder<IntegrationDailyRewards>& b) {
  b.Op("OnClaimPrizeDailyRewards", &IntegrationDailyRewards::OnClaimPrizeDailyRewards);
}

}  // namespace ml
