// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/log/log.h"
#include "platform/rewards/reward_claim_screen.h"
#include "tests/frontend/frontend_fixture.h"

namespace ml {
namespace {

// Checks the rules of the daily and timed rewards against a clock that the tests set by hand, then
// the screens that show them. Claim takes the time from the fixture's now, and the next index and
// last claim from the store. An open claim returns its table index and raises an event, which the
// fixture records in claims; a closed one returns -1 and raises nothing. Time moves only when a
// test changes now.
constexpr int64_t Day = 86400;
// 2025-06-15 00:00 UTC.
constexpr int64_t Midnight = 1749945600;

// The base SetUp must run first, because it resets both reward tables and would undo the clocks
// and entries set here. Only the daily table is filled; the timed one keeps its default three
// entries.
class RewardPackageTest : public test::FrontendFixture {
 protected:
  void SetUp() override {
    FrontendFixture::SetUp();
    for (RewardClock* clock : {&DailyRewards::Get().clock, &TimedRewards::Get().clock}) {
      // Reads the member at each call, so assigning to now moves both clocks at once.
      clock->now = [this] { return now; };
      clock->utcOffsetSeconds = 0;
    }
    DailyRewards::Get().rewards = {{"Coins", 10}, {"Coins", 20}, {"Coins", 30}};
    DailyRewards::Get().onClaimPrize.Subscribe([this](int index) { claims.push_back(index); });
    TimedRewards::Get().onClaimPrize.Subscribe([this](int index) { claims.push_back(index); });
  }
  int ClaimDaily() { return DailyRewards::Get().Claim(engine->store); }
  int ClaimTimed() { return TimedRewards::Get().Claim(engine->store); }

  // Starts at 10:00, so a whole day can be told apart from 24 hours after the first claim.
  int64_t now = Midnight + 10 * 3600;
  std::vector<int> claims;
};

TEST_F(RewardPackageTest, DailyClaimOncePerCalendarDayWalkingTheTable) {
  EXPECT_TRUE(DailyRewards::Get().CanClaim(engine->store));
  EXPECT_EQ(ClaimDaily(), 0);
  now = Midnight + Day - 1;  // 23:59:59 the same day
  EXPECT_FALSE(DailyRewards::Get().CanClaim(engine->store));
  EXPECT_EQ(ClaimDaily(), -1);
  // The index moves on at the claim itself, so it already names the next entry while the claim is
  // still closed.
  EXPECT_EQ(DailyRewards::Get().NextIndex(engine->store), 1);  // tomorrow's
  now = Midnight + Day;  // midnight: a new day, not 24 h later
  EXPECT_EQ(ClaimDaily(), 1);
  now += Day;
  EXPECT_EQ(ClaimDaily(), 2);
  now += Day;
  EXPECT_EQ(ClaimDaily(), 0) << "after the last entry the walk wraps";
  EXPECT_EQ(claims, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(RewardPackageTest, MissedDayStartsTheWalkAgain) {
  EXPECT_EQ(ClaimDaily(), 0);
  now += Day;
  EXPECT_EQ(ClaimDaily(), 1);
  // Two days on means that one calendar day went by without a claim, so the walk returns to entry
  // 0 instead of going on to 2.
  now += 2 * Day;
  EXPECT_EQ(DailyRewards::Get().NextIndex(engine->store), 0);
  EXPECT_EQ(ClaimDaily(), 0);
}

// The offset is added before the day is worked out. The two claims are about an hour apart on one
// UTC date, but 21:00 + 2 h is 23:00 and 22:00:30 + 2 h is past local midnight.
TEST_F(RewardPackageTest, DailyDaysAreLocalCalendarDays) {
  DailyRewards::Get().clock.utcOffsetSeconds = 2 * 3600;
  now = Midnight + 21 * 3600;  // 21:00 UTC, 23:00 local
  EXPECT_EQ(ClaimDaily(), 0);
  now = Midnight + 22 * 3600 + 30;  // 00:00:30 local the next day
  EXPECT_EQ(ClaimDaily(), 1);
}

// Any day other than the last claimed one opens the claim, even an earlier one. It is not the day
// after the last claim, so the walk restarts at 0.
TEST_F(RewardPackageTest, ClockSetBackOpensTheDailyClaimAgainFromTheStart) {
  EXPECT_EQ(ClaimDaily(), 0);
  now += Day;
  EXPECT_EQ(ClaimDaily(), 1);
  now -= 5 * Day;
  EXPECT_EQ(ClaimDaily(), 0);
}

TEST_F(RewardPackageTest, StoredDailyIndexOutsideTheTableStartsAtTheFirst) {
  EXPECT_EQ(ClaimDaily(), 0);
  engine->store.SetInt(DailyRewards::NextIndexKey, 99);
  // Exactly one day on, so the walk is unbroken and the stored 99 would be used; it is logged and
  // entry 0 is given.
  now += Day;
  Log::SetEcho(false);
  EXPECT_EQ(ClaimDaily(), 0);
  Log::SetEcho(true);
  EXPECT_TRUE(Log::Contains("\"DailyRewardsNextIndex\" 99 is outside the table"));
}

// Claims are an interval apart, counted from the last claim. Unlike the daily walk, a long wait
// does not restart this one: after five hours it goes on to entry 2, then wraps to 0.
TEST_F(RewardPackageTest, TimedClaimOpensEveryInterval) {
  TimedRewards& timed = TimedRewards::Get();
  timed.intervalSeconds = 3600;
  EXPECT_EQ(ClaimTimed(), 0) << "the first claim is open at once";
  EXPECT_EQ(timed.SecondsUntilClaim(engine->store), 3600);
  now += 3599;
  EXPECT_EQ(timed.SecondsUntilClaim(engine->store), 1);
  EXPECT_EQ(ClaimTimed(), -1);
  now += 1;
  EXPECT_EQ(ClaimTimed(), 1);
  now += 5 * 3600;  // a long wait gives one claim, not five
  EXPECT_EQ(ClaimTimed(), 2);
  EXPECT_EQ(ClaimTimed(), -1);
  now += 3600;
  EXPECT_EQ(ClaimTimed(), 0);
  EXPECT_EQ(claims, (std::vector<int>{0, 1, 2, 0}));
}

// A last claim that lies in the future would otherwise keep the reward shut for 30 days. It opens
// at once, and the walk goes on to entry 1.
TEST_F(RewardPackageTest, ClockSetBackOpensTheTimedClaim) {
  EXPECT_EQ(ClaimTimed(), 0);
  now -= 30 * Day;
  EXPECT_EQ(TimedRewards::Get().SecondsUntilClaim(engine->store), 0);
  EXPECT_EQ(ClaimTimed(), 1);
}

TEST_F(RewardPackageTest, EmptyTablesGiveNothing) {
  DailyRewards::Get().rewards.clear();
  TimedRewards::Get().rewards.clear();
  EXPECT_EQ(ClaimDaily(), -1);
  EXPECT_EQ(ClaimTimed(), -1);
  EXPECT_TRUE(claims.empty());
}

TEST_F(RewardPackageTest, ClaimScreensShowTheNextRewardAndClaimIt) {
  // Four hours, so that the countdown below has hours, minutes and seconds to show.
  TimedRewards::Get().intervalSeconds = 4 * 3600;
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Daily", "components": [{"type": "RewardClaimScreen", "claimButton": "/Daily/Claim",
       "rewardText": "/Daily/Reward", "statusText": "/Daily/Status",
       "onClaimed": [{"target": "/Daily/Claimed", "op": "SetActive", "arg": true}]}],
     "children": [{"name": "Claim", "components": [{"type": "Button"}]},
                  {"name": "Reward", "components": [{"type": "Text"}]},
                  {"name": "Status", "components": [{"type": "Text"}]},
                  {"name": "Claimed", "active": false}]},
    {"name": "Timed", "components": [{"type": "RewardClaimScreen", "timed": true, "claimButton": "/Timed/Claim",
       "rewardText": "/Timed/Reward", "statusText": "/Timed/Status"}],
     "children": [{"name": "Claim", "components": [{"type": "Button"}]},
                  {"name": "Reward", "components": [{"type": "Text"}]},
                  {"name": "Status", "components": [{"type": "Text"}]}]}
  ])"));
  Frames(1);
  EXPECT_EQ(TextOf("/Daily/Reward"), "Day 1: 10 Coins");
  EXPECT_EQ(TextOf("/Daily/Status"), "Claim your reward");
  EXPECT_TRUE(Get<Button>("/Daily/Claim")->interactable);
  EXPECT_EQ(TextOf("/Timed/Reward"), "50 Coins");

  Get<RewardClaimScreen>("/Daily")->Claim();
  Get<RewardClaimScreen>("/Timed")->Claim();
  EXPECT_EQ(claims, (std::vector<int>{0, 0}));
  EXPECT_TRUE(Shown("/Daily/Claimed"));
  // No frame has run since the claim, so the screen updates its own texts and button within Claim.
  EXPECT_EQ(TextOf("/Daily/Reward"), "Day 2: 20 Coins");
  EXPECT_EQ(TextOf("/Daily/Status"), "Come back tomorrow");
  EXPECT_FALSE(Get<Button>("/Daily/Claim")->interactable);
  // 14400 - 2 = 14398 seconds left, shown as 3:59:58. The countdown is brought up to date by the
  // frame.
  now += 2;
  Frames(1);
  EXPECT_EQ(TextOf("/Timed/Reward"), "100 Coins");
  EXPECT_EQ(TextOf("/Timed/Status"), "Next reward in 3:59:58");
  EXPECT_FALSE(Get<Button>("/Timed/Claim")->interactable);

  Get<RewardClaimScreen>("/Daily")->Claim();  // closed: nothing happens
  EXPECT_EQ(claims.size(), 2u);
}

}  // namespace
}  // namespace ml
