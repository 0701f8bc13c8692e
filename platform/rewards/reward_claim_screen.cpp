// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/rewards/reward_claim_screen.h"

#include <cstdio>

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/rewards/daily_rewards.h"
#include "platform/rewards/timed_rewards.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

// Draws the claim screen without keeping any reward state of its own: Refresh reads the chosen
// table against the engine's settings store every frame and again after a successful claim, so a
// changed `timed`, clock or store shows on the next frame. Claim goes through the same table, and
// its result decides whether anything else happens. FormatWait turns the countdown into text; 3725
// seconds read 1:02:05.
std::string RewardClaimScreen::FormatWait(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lld:%02d:%02d", static_cast<long long>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return buffer;
}

void RewardClaimScreen::Claim() {
  SettingsStore& store = Engine::Current().store;
  const int claimed = timed ? TimedRewards::Get().Claim(store) : DailyRewards::Get().Claim(store);
  if (claimed < 0) return;
  // Redrawn before the event runs, so listeners find the labels and button already showing the
  // state after the claim.
  Refresh();
  onClaimed.Invoke();
}

void RewardClaimScreen::OnFrame() { Refresh(); }

void RewardClaimScreen::Refresh() {
  const SettingsStore& store = Engine::Current().store;
  bool open = false;
  std::string reward;
  std::string status;
  if (timed) {
    const TimedRewards& table = TimedRewards::Get();
    open = table.CanClaim(store);
    // An empty table gives index -1 and so a null entry; `reward` then stays empty and the label
    // is cleared.
    if (const Reward* r = table.RewardAt(table.NextIndex(store)))
      reward = std::to_string(r->amount) + " " + r->unit;
    status = open ? "Claim your reward" : "Next reward in " + FormatWait(table.SecondsUntilClaim(store));
  } else {
    const DailyRewards& table = DailyRewards::Get();
    open = table.CanClaim(store);
    const int index = table.NextIndex(store);
    // The index counts from 0 and days from 1, so index 2 reads "Day 3".
    if (const Reward* r = table.RewardAt(index))
      reward = "Day " + std::to_string(index + 1) + ": " + std::to_string(r->amount) + " " + r->unit;
    status = open ? "Claim your reward" : "Come back tomorrow";
  }
  if (Button* b = claimButton.Get()) b->SetInteractable(open);
  if (Text* t = rewardText.Get()) t->SetText(reward);
  if (Text* t = statusText.Get()) t->SetText(status);
}

void RewardClaimScreen::Reflect(TypeBuilder<RewardClaimScreen>& b) {
  b.Field("timed", &RewardClaimScreen::timed)
      .Field("claimButton", &RewardClaimScreen::claimButton)
      .Field("rewardText", &RewardClaimScreen::rewardText)
      .Field("statusText", &RewardClaimScreen::statusText)
      .Field("onClaimed", &RewardClaimScreen::onClaimed)
      .Op("Claim", &RewardClaimScreen::Claim);
}

}  // namespace ml
