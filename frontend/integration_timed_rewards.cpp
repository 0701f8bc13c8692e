// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "frontend/integration_timed_rewards.h"

#include <string>

#include "core/stored_keys.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/rewards/timed_rewards.h"
#include "util/saturating.h"

namespace ml {

// Adds each claimed timed prize to a stored total of its own while the behaviour is active. The
// table announces a claim by index, the handler looks the reward up again by that index, and the
// new total is written and flushed before the handler returns. Activation and deactivation must
// stay paired, because the subscribed handler captures this object.
void IntegrationTimedRewards::OnActivate() {
  subscription = TimedRewards::Get().onClaimPrize.Subscribe([this](int index) { OnClaimPrizeTimedRewards(index); });
}

void IntegrationTimedRewards::OnDeactivate() {
  TimedRewards::Get().onClaimPrize.Unsubscribe(subscription);
  subscription = 0;
}

void IntegrationTimedRewards::OnClaimPrizeTimedRewards(int index) {
  const Reward* reward = TimedRewards::Get().RewardAt(index);
  if (!reward) {
    Log::Error("IntegrationTimedRewards: no timed reward at index " + std::to_string(index) + "; nothing added");
    return;
  }
  // Past this point the reward exists; an index without one has already returned, leaving the
  // total untouched.
  Log::Info(reward->unit);
  Log::Info(std::to_string(reward->amount));
  SettingsStore& store = Engine::Current().store;
  store.SetInt(keys::MyRewardKey, SaturatingAdd(store.GetInt(keys::MyRewardKey, 0), reward->amount));
  store.Flush();
}

void IntegrationTimedRewards::Reflect(TypeBuilder<IntegrationTimedRewards>& b) {
  b.Op("OnClaimPrizeTimedRewards", &IntegrationTimedRewards::OnClaimPrizeTimedRewards);
}

}  // namespace ml
