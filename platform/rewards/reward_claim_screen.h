// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <string>

#include "platform/object/behaviour.h"
#include "platform/reflect/event_list.h"

namespace ml {

class Button;
class Text;

// The claim screen of the daily rewards (`timed` false) or the timed rewards
// (`timed` true). Every frame it shows the reward the next claim gives and whether
// it can be claimed, and makes the claim button interactable only then; Claim
// (bound to that button) takes the reward, which raises the table's claim
// notification, then runs `onClaimed`. Unset labels or button are left alone.
//   rewardText  "Day 3: 300 Coins" (daily) / "100 Coins" (timed)
//   statusText  "Claim your reward", "Come back tomorrow" or "Next reward in 3:59:58"
class RewardClaimScreen : public Behaviour {
 public:
  bool timed = false;
  Ref<Button> claimButton;
  Ref<Text> rewardText;
  Ref<Text> statusText;
  EventList onClaimed;  // after a successful claim (close the screen, play a sound)

  // Claims the open reward; nothing when none is open.
  void Claim();
  // H:MM:SS for a wait in seconds (negative reads 0).
  static std::string FormatWait(int64_t seconds);

  void OnFrame() override;
  static void Reflect(TypeBuilder<RewardClaimScreen>& b);

 private:
  void Refresh();
};

}  // namespace ml
