// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <unistd.h>

#include "frontend/main_menu_manager.h"
#include "platform/log/log.h"
#include "platform/social/store_pages.h"
#include "tests/frontend/frontend_fixture.h"

namespace ml {
namespace {

// Checks the main menu and the two reward relays in one small scene. Loading it resets cash, time
// scale and sound at once, while the labels and the first-run grant wait for the first frame. A
// test that needs its own cash or stocks therefore sets them after LoadMenu, and after a frame
// where the grant would overwrite them. Button handlers are called directly and judged by the
// store, the labels, the panels and the engine's flags. The reward tables are process-wide, so the
// relays on the Rewards object must let go of them when it goes inactive or its scene is replaced.
constexpr const char* MenuScene = R"([
  {"name": "Menu", "components": [{"type": "MainMenuManager", "boostShieldPurchased": "/Purchased",
     "outOfCash": "/NoCash", "currency": "/Cash", "boost": "/Boost", "shields": "/Shields", "level": "/Level",
     "fullscreenBtn": "/Fullscreen", "quitBtn": "/Quit"}]},
  {"name": "Fullscreen"},
  {"name": "Quit"},
  {"name": "Purchased", "active": false},
  {"name": "NoCash", "active": false},
  {"name": "Cash", "components": [{"type": "Text"}]},
  {"name": "Boost", "components": [{"type": "Text"}]},
  {"name": "Shields", "components": [{"type": "Text"}]},
  {"name": "Level", "components": [{"type": "Text"}]},
  {"name": "Rewards", "components": [{"type": "IntegrationDailyRewards"}, {"type": "IntegrationTimedRewards"}]}
])";

class MainMenuTest : public test::FrontendFixture {
 protected:
  void LoadMenu() { ASSERT_TRUE(LoadSceneText(MenuScene, "MainMenu")); }
  MainMenuManager* Menu() { return Get<MainMenuManager>("/Menu"); }
};

// The stored 7 is replaced by 100000 during the load itself, before any frame, while the reached
// level 12 is left alone.
TEST_F(MainMenuTest, EnteringResetsCashTimeAndSoundBeforeTheFirstLabels) {
  engine->store.SetInt(keys::Currency, 7);
  engine->store.SetInt(keys::LevelUnlocked, 12);
  engine->SetTimeScale(0.0f);
  Listener().volume = 0.0f;
  Listener().paused = true;
  LoadMenu();
  EXPECT_EQ(Stored(keys::Currency), 100000);
  EXPECT_EQ(engine->time.timeScale, 1.0f);
  EXPECT_EQ(Listener().volume, 1.0f);
  EXPECT_FALSE(Listener().paused);
  Frames(1);
  EXPECT_EQ(TextOf("/Cash"), "100000");
  EXPECT_EQ(TextOf("/Level"), "12");
  // Labels follow the store within a frame.
  engine->store.SetInt(keys::Currency, 42);
  Frames(1);
  EXPECT_EQ(TextOf("/Cash"), "42");
}

TEST_F(MainMenuTest, FirstRunGrantOverwritesStocksOncePerStore) {
  LoadMenu();
  Frames(1);
  // The labels are written before the grant within the same frame, so they still show 0 although
  // the Reward flag is already stored. The granted 2 appears one frame later.
  EXPECT_EQ(TextOf("/Boost"), "0");
  EXPECT_EQ(TextOf("/Shields"), "0");
  EXPECT_EQ(Stored(keys::Reward), 1);
  Frames(1);
  EXPECT_EQ(TextOf("/Boost"), "2");
  EXPECT_EQ(TextOf("/Shields"), "2");

  // Spent to nothing, then back at the menu: no second grant.
  engine->store.SetInt(keys::Booster, 0);
  engine->store.SetInt(keys::Shield, 0);
  // The store outlives the scene, and its Reward flag is what stops a second grant. Two frames are
  // run so that a late grant would be seen too.
  LoadMenu();
  Frames(2);
  EXPECT_EQ(Stored(keys::Booster), 0);
  EXPECT_EQ(Stored(keys::Shield), 0);
}

// A stock of 9 ends as 2, not 11.
TEST_F(MainMenuTest, GrantSetsStocksRatherThanAdding) {
  engine->store.SetInt(keys::Booster, 9);
  LoadMenu();
  Frames(1);
  EXPECT_EQ(Stored(keys::Booster), 2);
}

// The price is 100 and having exactly 100 is enough. A purchase adds one to its own stock and
// leaves the other at 5; a refused one changes neither cash nor stock and shows the out-of-cash
// panel instead.
TEST_F(MainMenuTest, PurchasesNeedOneHundredCash) {
  struct Case {
    const char* name;
    bool shield;
    int32_t cash;
    int32_t cashAfter;
    int32_t stockAfter;
    bool purchasedShown;
    bool outOfCashShown;
  };
  const Case cases[] = {
      {"boost at 99", false, 99, 99, 5, false, true},
      {"boost at 100", false, 100, 0, 6, true, false},
      {"shield at 99", true, 99, 99, 5, false, true},
      {"shield at 100", true, 100, 0, 6, true, false},
      {"boost at 250", false, 250, 150, 6, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading again in each round brings both panels back hidden, so one round's panel cannot
    // satisfy the next.
    LoadMenu();
    Frames(1);  // the first-run grant
    const char* stock = c.shield ? keys::Shield : keys::Booster;
    const char* other = c.shield ? keys::Booster : keys::Shield;
    // These values must follow the load and the frame above: the load sets cash to 100000, and in
    // the first round the grant would turn the 5 into 2.
    engine->store.SetInt(keys::Currency, c.cash);
    engine->store.SetInt(stock, 5);
    engine->store.SetInt(other, 5);
    if (c.shield)
      Menu()->BuyShield();
    else
      Menu()->BuyBooster();
    EXPECT_EQ(Stored(keys::Currency), c.cashAfter);
    EXPECT_EQ(Stored(stock), c.stockAfter);
    EXPECT_EQ(Stored(other), 5);
    EXPECT_EQ(Shown("/Purchased"), c.purchasedShown);
    EXPECT_EQ(Shown("/NoCash"), c.outOfCashShown);
  }
}

// At the largest int32 the stock stays put instead of wrapping, but the 100 is still charged.
// BonusReward then sets the balance to 1000 rather than adding, so 99900 drops to 1000.
TEST_F(MainMenuTest, StockSaturatesAndBonusSetsTheBalance) {
  LoadMenu();
  Frames(1);
  engine->store.SetInt(keys::Booster, std::numeric_limits<int32_t>::max());
  Menu()->BuyBooster();
  EXPECT_EQ(Stored(keys::Booster), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Stored(keys::Currency), 100000 - 100);
  Menu()->BonusReward();
  EXPECT_EQ(Stored(keys::Currency), 1000);  // lowers a larger balance too
}

// The full-screen and quit buttons follow what the window or page can do: a web
// page cannot close itself, so there the quit button is hidden and quitting
// ends nothing.
TEST_F(MainMenuTest, FullScreenAndQuitFollowWhatThePlatformCanDo) {
  struct Case {
    const char* name;
    bool canFullscreen;
    bool canQuit;
  };
  const Case cases[] = {{"desktop", true, true}, {"web page", true, false}, {"headless", false, true},
                        {"a phone browser without full screen", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int toggles = 0;
    // The engine is shared by all rounds, so a quit asked for in one would otherwise still be set
    // in the next.
    engine->quitRequested = false;
    engine->screen.canQuit = c.canQuit;
    // An empty handler means that the platform has no full screen. Clearing it also drops the
    // previous round's lambda, which refers to a counter that no longer exists.
    engine->screen.toggleFullscreen = nullptr;
    // The comparison is always true here, so the handler counts the call and reports success.
    if (c.canFullscreen) engine->screen.toggleFullscreen = [&toggles] { return ++toggles > 0; };
    LoadMenu();
    Frames(1);
    EXPECT_EQ(Shown("/Fullscreen"), c.canFullscreen);
    EXPECT_EQ(Shown("/Quit"), c.canQuit);
    Log::SetEcho(false);
    Menu()->OnFullscreenBtn();
    Menu()->OnCloseBtn();
    Log::SetEcho(true);
    EXPECT_EQ(toggles, c.canFullscreen ? 1 : 0);
    EXPECT_EQ(engine->quitRequested, c.canQuit);
    EXPECT_EQ(engine->SceneName(), "MainMenu");
  }
  // Puts the defaults back and drops the last handler along with its reference to the loop's
  // counter.
  engine->screen = ScreenMode();
}

TEST_F(MainMenuTest, ButtonsLeavingTheMenu) {
  LoadMenu();
  Frames(1);
  Menu()->SelectMode(3);
  EXPECT_EQ(Stored(keys::SelectedModeIndex), 3);
  // Stands in for the system's link opener and reports success, so no browser starts and
  // lastOpened tells which page was asked for.
  engine->links.opener = [](const std::string&) { return true; };
  Menu()->OnRateUsBtn();
  EXPECT_EQ(engine->links.lastOpened, StorePages::RateUs);
  Menu()->OnMoreGamesBtn();
  EXPECT_EQ(engine->links.lastOpened, StorePages::MoreGames);
  EXPECT_TRUE(LinkHandler::IsAllowed(StorePages::RateUs));
  EXPECT_TRUE(LinkHandler::IsAllowed(StorePages::MoreGames));
  // Closing only raises a flag here, so the test can go on using the engine.
  Menu()->OnCloseBtn();
  EXPECT_TRUE(engine->quitRequested);

  Log::SetEcho(false);
  Menu()->SelectScene(7);  // outside the build list: logged, nothing loads
  // One frame is enough for a valid load, as the end of this test shows; two leave room for a
  // wrong one to appear.
  Frames(2);
  Menu()->OnPlayBtn();
  Log::SetEcho(true);
  EXPECT_TRUE(Log::Contains("build index 7 is not in the build list"));
  EXPECT_TRUE(Log::Contains("\"LoadingScn\""));
  EXPECT_EQ(engine->SceneName(), "MainMenu");

  Menu()->SelectScene(0);  // loads in the background, then comes in by itself
  EXPECT_EQ(engine->SceneName(), "MainMenu");
  Frames(1);
  EXPECT_EQ(engine->SceneName(), "Startup");
}

// ---- reward relays ----------------------------------------------------------------

TEST_F(MainMenuTest, DailyClaimAddsToCashLogsAndFlushes) {
  // The process id in the name keeps test programs running at the same time out of each other's
  // directory.
  const std::string dir = ::testing::TempDir() + "mainline_frontend_" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  engine->store.Open(dir);
  DailyRewards& daily = DailyRewards::Get();
  daily.rewards = {{"Coins", 50}};
  daily.clock.now = [] { return int64_t{1750000000}; };
  daily.clock.utcOffsetSeconds = 0;
  // The load must come before the values below, as it sets cash to 100000. It also brings in the
  // relay that listens for the claim.
  LoadMenu();
  engine->store.SetInt(keys::Currency, 1000);
  engine->store.SetInt(keys::MyRewardKey, 3);

  // Claim returns the table index, and the relay adds that entry's amount to cash: 1000 + 50 =
  // 1050. The key used by timed rewards keeps its 3.
  ASSERT_EQ(daily.Claim(engine->store), 0);
  EXPECT_EQ(Stored(keys::Currency), 1050);
  EXPECT_EQ(Stored(keys::MyRewardKey), 3);
  // Unit text, then amount.
  const auto& lines = Log::Lines();
  // Fatal on purpose: with fewer than two lines, the unsigned size() - 2 below would wrap round to
  // a huge index.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[lines.size() - 2].find("Coins"), std::string::npos);
  EXPECT_NE(lines.back().find("50"), std::string::npos);
  // On the device at once, without waiting for the end of the frame.
  std::ifstream file(engine->store.FilePath());
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("1050"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// Starting 2 below the largest int32, a reward of 7 stops at the limit instead of wrapping to a
// negative number. Cash keeps the 100000 set on entry.
TEST_F(MainMenuTest, TimedClaimAddsToItsOwnKeyOnly) {
  TimedRewards& timed = TimedRewards::Get();
  timed.rewards = {{"Gems", 7}};
  timed.clock.now = [] { return int64_t{1750000000}; };
  LoadMenu();
  engine->store.SetInt(keys::MyRewardKey, std::numeric_limits<int32_t>::max() - 2);
  ASSERT_EQ(timed.Claim(engine->store), 0);
  EXPECT_EQ(Stored(keys::MyRewardKey), std::numeric_limits<int32_t>::max());  // saturates
  EXPECT_EQ(Stored(keys::Currency), 100000);
}

// The reward tables outlive every scene, so a relay that stayed subscribed would be called after
// its object is gone. Both switching the object off and loading another scene must bring the count
// down to 0.
TEST_F(MainMenuTest, RelaysListenOnlyWhileActive) {
  LoadMenu();
  EXPECT_EQ(DailyRewards::Get().onClaimPrize.Count(), 1u);
  EXPECT_EQ(TimedRewards::Get().onClaimPrize.Count(), 1u);
  At("/Rewards")->SetActive(false);
  EXPECT_EQ(DailyRewards::Get().onClaimPrize.Count(), 0u);
  At("/Rewards")->SetActive(true);
  // An empty list is a valid scene with no objects, so this load does nothing but remove the menu.
  ASSERT_TRUE(LoadSceneText("[]", "Empty"));
  EXPECT_EQ(DailyRewards::Get().onClaimPrize.Count(), 0u);
  EXPECT_EQ(TimedRewards::Get().onClaimPrize.Count(), 0u);
}

// Raising the events directly goes round the checks in Claim and hands the relays an index past
// the end and a negative one. They must log it and add nothing.
TEST_F(MainMenuTest, ClaimOutsideTheTableChangesNothing) {
  LoadMenu();
  Log::SetEcho(false);
  DailyRewards::Get().onClaimPrize.Raise(99);
  TimedRewards::Get().onClaimPrize.Raise(-1);
  Log::SetEcho(true);
  EXPECT_EQ(Stored(keys::Currency), 100000);
  EXPECT_EQ(Stored(keys::MyRewardKey), 0);
  EXPECT_TRUE(Log::Contains("no daily reward at index 99"));
  EXPECT_TRUE(Log::Contains("no timed reward at index -1"));
}

}  // namespace
}  // namespace ml
