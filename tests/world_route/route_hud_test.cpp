// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/audio_system.h"
#include "platform/path/path.h"
#include "tests/world_route/route_fixture.h"
#include "world/progress_handler.h"

namespace ml {
namespace {

using test::RouteFixture;

// One consumable as the HUD drives it: its store key, its operations and widgets.
struct EffectCase {
  // The names in this struct are operation names and scene paths, so one test body can drive the
  // boost, the shield and their trial forms.
  const char* name;
  int32_t level;  // 0 plays the trial widgets
  // The store entry that holds the number of units left. The ordinary and trial forms of an effect
  // share it.
  const char* key;
  const char* start;
  const char* button;
  // The ring's "RingFill" reads 0 before any use, 1 once an effect has started and 2 when it is
  // ready again.
  const char* ring;
  const char* label;
  const char* effect;  // speed lines or overlay
  // Has to match the clip length in the HUD scene: 5 s for the boost rings and 8 s for the shield
  // rings.
  double seconds;      // the ring clip that times the effect
  bool boost;          // else shield
};

class EffectTest : public RouteFixture, public ::testing::WithParamInterface<EffectCase> {
 protected:
  // Reads the flag on the train itself, so the tests cover the effect and not just its widgets.
  bool TrainEffectOn() const { return GetParam().boost ? Controls()->booster : Controls()->shieldWorking; }
};

// Nothing is stored for the key, so the stock reads 0 and the start operation has to stop at the
// dialog.
TEST_P(EffectTest, WithoutStockTheBuyDialogOpensAndNothingElseChanges) {
  const EffectCase& c = GetParam();
  LoadHud(c.level);
  CallOp(*Hud(), c.start);
  EXPECT_TRUE(Shown("/HUD/Buy"));
  EXPECT_EQ(Stored(c.key), 0);
  EXPECT_FALSE(TrainEffectOn());
  EXPECT_FALSE(Shown(c.effect));
  EXPECT_TRUE(Comp<Button>(c.button)->interactable);
  EXPECT_EQ(RingFill(c.ring), 0);
}

// Runs once with a single unit and once with two, because the state of the ring after the effect
// depends on whether any stock is left.
TEST_P(EffectTest, AStartSpendsOneUnitAndTheRingEndsTheEffect) {
  const EffectCase& c = GetParam();
  for (int32_t stock : {1, 2}) {
    SCOPED_TRACE(stock);
    engine->store.SetInt(c.key, stock);
    // Loading again gives each round a new train and a ring back at 0, so the second round can't
    // inherit the first one's state.
    LoadHud(c.level);
    CallOp(*Hud(), c.start);
    EXPECT_FALSE(Shown("/HUD/Buy"));
    EXPECT_EQ(Stored(c.key), stock - 1);
    EXPECT_EQ(TextOf(c.label), std::to_string(stock - 1));
    EXPECT_EQ(RingFill(c.ring), 1);
    EXPECT_TRUE(TrainEffectOn());
    EXPECT_TRUE(Shown(c.effect));
    // The button is locked while the effect runs, which keeps a second press from spending another
    // unit.
    EXPECT_FALSE(Comp<Button>(c.button)->interactable);

    // The checks sit on both sides of the ring's end: for the boost, still on at 4.9 s and off at
    // 5 s.
    Run(c.seconds - 0.1);
    EXPECT_TRUE(TrainEffectOn());
    Run(0.1);
    EXPECT_FALSE(TrainEffectOn());
    EXPECT_FALSE(Shown(c.effect));
    EXPECT_TRUE(Comp<Button>(c.button)->interactable);
    // With no stock left the ring keeps showing the spent state.
    EXPECT_EQ(RingFill(c.ring), stock == 1 ? 1 : 2);
    EXPECT_EQ(Stored(c.key), stock - 1);
  }
}

// Level 4 uses the ordinary widgets and level 0 the trial ones. The trial rows have their own
// button, ring and label but share the store keys, the speed lines and the overlay.
INSTANTIATE_TEST_SUITE_P(
    Cases, EffectTest,
    ::testing::Values(
        EffectCase{"Boost", 4, keys::Booster, "OnBoostStart", "/HUD/BoostBtn", "/HUD/BoostRing", "/HUD/BoostCount",
                   "/HUD/SpeedLines", 5.0, true},
        EffectCase{"Shield", 4, keys::Shield, "OnShieldStart", "/HUD/ShieldBtn", "/HUD/ShieldRing",
                   "/HUD/ShieldCount", "/HUD/Overlay", 8.0, false},
        EffectCase{"TrialBoost", 0, keys::Booster, "OnBoostStartTrial", "/HUD/BoostBtnTrial", "/HUD/BoostRingTrial",
                   "/HUD/BoostCountTrial", "/HUD/SpeedLines", 5.0, true},
        EffectCase{"TrialShield", 0, keys::Shield, "OnShieldStartForTrial", "/HUD/ShieldBtnTrial",
                   "/HUD/ShieldRingTrial", "/HUD/ShieldCountTrial", "/HUD/Overlay", 8.0, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(RouteFixture, ShieldEndLogsAndProtectsOnlyWhileItRuns) {
  engine->store.SetInt(keys::Shield, 1);
  LoadHud(2);
  Hud()->OnShieldStart();
  EXPECT_TRUE(Train()->FindChild("Shield")->ActiveSelf());
  // Eight seconds is the length of the shield ring's clip, whose end hides the train's "Shield"
  // child and writes the log line once.
  Run(8.0);
  EXPECT_FALSE(Train()->FindChild("Shield")->ActiveSelf());
  EXPECT_EQ(LogCount("Shield End"), 1);
}

struct PurchaseCase {
  const char* name;
  // Cash kept in the store, which is tried first.
  int32_t currency;
  // Cash collected in the current run, held by the LootManager and used only when the stored cash
  // is too little.
  int32_t runCash;
  int32_t currencyAfter;
  int32_t runCashAfter;
  bool bought;
};

class PurchaseTest : public RouteFixture, public ::testing::WithParamInterface<PurchaseCase> {};

// A unit costs 100 and is paid from one source in full. The two are never combined: 99 stored and
// 99 from the run buy nothing, although together they would cover the price.
TEST_P(PurchaseTest, StoredCashFirstThenTheRunsCash) {
  const PurchaseCase& c = GetParam();
  struct Kind {
    const char* op;
    const char* key;
    const char* ring;
    const char* label;
  };
  for (const Kind& kind : {Kind{"BuyBoost", keys::Booster, "/HUD/BoostRing", "/HUD/BoostCount"},
                           Kind{"BuyShield", keys::Shield, "/HUD/ShieldRing", "/HUD/ShieldCount"}}) {
    SCOPED_TRACE(kind.op);
    engine->store.SetInt(keys::Currency, c.currency);
    engine->store.SetInt(kind.key, 3);
    LoadHud(4);
    // The run's cash belongs to the LootManager of the loaded scene, so it can only be set after
    // the load.
    Loot()->totalMoney = c.runCash;
    CallOp(*Hud(), kind.op);
    EXPECT_EQ(Stored(keys::Currency), c.currencyAfter);
    EXPECT_EQ(Loot()->totalMoney, c.runCashAfter);
    EXPECT_EQ(Stored(kind.key), c.bought ? 4 : 3);
    EXPECT_EQ(TextOf(kind.label), c.bought ? "4" : "3");
    // A purchase marks the ring ready with 2. Without one it stays at 0 even though three units
    // are in stock, so loading alone doesn't set it.
    EXPECT_EQ(RingFill(kind.ring), c.bought ? 2 : 0);
    EXPECT_EQ(Shown("/HUD/OutOfCash"), !c.bought);
    // The run's cash label is redrawn only when the run's cash paid.
    EXPECT_EQ(TextOf("/HUD/Money"), c.runCashAfter != c.runCash ? "$" + std::to_string(c.runCashAfter) : "0");
    // A purchase neither closes the dialog nor starts anything.
    EXPECT_FALSE(Controls()->booster);
    EXPECT_FALSE(Controls()->shieldWorking);
  }
}

// Stored cash of exactly 100 pays and drops to 0, leaving the run's 500 alone. With 99 stored and
// 150 from the run, the store keeps its 99 and the run drops to 50.
INSTANTIATE_TEST_SUITE_P(Cases, PurchaseTest,
                         ::testing::Values(PurchaseCase{"StoredCashPays", 100, 500, 0, 500, true},
                                           PurchaseCase{"RunCashPaysWhenStoredIsShort", 99, 150, 99, 50, true},
                                           PurchaseCase{"RunCashExactlyEnough", 0, 100, 0, 0, true},
                                           PurchaseCase{"NeitherCanPay", 99, 99, 99, 99, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// The 1000 in cash covers the price, so a lack of money can't be what keeps the stock unchanged.
// Adding one to the largest int32_t would overflow.
TEST_F(RouteFixture, StockStopsAtTheIntegerLimit) {
  engine->store.SetInt(keys::Currency, 1000);
  engine->store.SetInt(keys::Booster, std::numeric_limits<int32_t>::max());
  LoadHud(4);
  Hud()->BuyBoost();
  EXPECT_EQ(Stored(keys::Booster), std::numeric_limits<int32_t>::max());
}

// Starting the trial boost takes the stock from 1 to 0, and the purchase brings it back to 1. The
// ordinary label shows that at once, while the trial label stays at 0 until the boost ends after 5
// s.
TEST_F(RouteFixture, TrialPurchasesRefreshOnlyTheOrdinaryWidgetsUntilTheTrialBoostEnds) {
  engine->store.SetInt(keys::Booster, 1);
  engine->store.SetInt(keys::Currency, 100);
  LoadHud(0);
  Hud()->OnBoostStartTrial();
  Hud()->BuyBoost();
  EXPECT_EQ(TextOf("/HUD/BoostCount"), "1");
  EXPECT_EQ(TextOf("/HUD/BoostCountTrial"), "0");
  EXPECT_EQ(RingFill("/HUD/BoostRing"), 2);
  EXPECT_EQ(RingFill("/HUD/BoostRingTrial"), 1);
  Run(5.0);
  EXPECT_EQ(TextOf("/HUD/BoostCountTrial"), "1");
  EXPECT_EQ(RingFill("/HUD/BoostRingTrial"), 2);
}

TEST_F(RouteFixture, AnOrdinaryLevelShowsItsNumbersAndTheBannerAfterOneSecond) {
  engine->store.SetInt(keys::Booster, 2);
  engine->store.SetInt(keys::Shield, 5);
  LoadHud(7);
  EXPECT_EQ(TextOf("/HUD/Current"), "7");
  // The target is the level number plus one.
  EXPECT_EQ(TextOf("/HUD/Target"), "8");
  EXPECT_EQ(TextOf("/HUD/BoostCount"), "2");
  EXPECT_EQ(TextOf("/HUD/ShieldCount"), "5");
  EXPECT_TRUE(Shown("/HUD/BoostBtn"));
  EXPECT_FALSE(Shown("/HUD/BoostBtnTrial"));
  EXPECT_FALSE(Shown("/HUD/Hold"));
  // Together with the frame stepped by LoadHud this is about 0.92 s, just short of the banner's
  // delay. The next 0.2 s goes past it.
  Run(0.9);
  EXPECT_FALSE(Shown("/HUD/Banner"));
  Run(0.2);
  EXPECT_TRUE(Shown("/HUD/Banner"));
  EXPECT_EQ(TextOf("/HUD/Banner/Label"), "Level Number 7");
}

TEST_F(RouteFixture, TheTrialLevelSwapsInTheTrialWidgetsAndShowsNoBanner) {
  engine->store.SetInt(keys::Booster, 2);
  engine->store.SetInt(keys::Shield, 3);
  LoadHud(0);
  EXPECT_FALSE(Shown("/HUD/BoostBtn"));
  EXPECT_FALSE(Shown("/HUD/ShieldBtn"));
  EXPECT_TRUE(Shown("/HUD/BoostBtnTrial"));
  EXPECT_TRUE(Shown("/HUD/ShieldBtnTrial"));
  EXPECT_TRUE(Shown("/HUD/Hold"));
  EXPECT_EQ(TextOf("/HUD/BoostCountTrial"), "2");
  EXPECT_EQ(TextOf("/HUD/ShieldCountTrial"), "3");
  // The ordinary label is filled in as well, although the ordinary boost button is hidden on this
  // level.
  EXPECT_EQ(TextOf("/HUD/BoostCount"), "2");
  EXPECT_EQ(TextOf("/HUD/Current"), "0");
  EXPECT_EQ(TextOf("/HUD/Target"), "1");
  // Well past the one second after which an ordinary level shows its banner.
  Run(3.0);
  EXPECT_FALSE(Shown("/HUD/Banner"));
}

TEST_F(RouteFixture, TheProgressBarFollowsTheTrainsPath) {
  LoadHud(4);
  Run(2.0);
  auto* follower = Train()->GetComponent<PathFollower>();
  // Makes sure that the train has moved, since comparing 0 with 0 would prove nothing.
  ASSERT_GT(follower->ElapsedFraction(), 0.0f);
  EXPECT_NEAR(Comp<Slider>("/HUD/Progress")->Value(), follower->ElapsedFraction(), 1e-3f);
  // Once the train is gone the bar stays where it was.
  engine->Destroy(Train());
  // A frame passes before the value is read, so the reading comes from after the train was
  // destroyed.
  Frames(1);
  const float last = Comp<Slider>("/HUD/Progress")->Value();
  Run(0.5);
  EXPECT_FLOAT_EQ(Comp<Slider>("/HUD/Progress")->Value(), last);
}

struct RateCase {
  const char* name;
  // 0 while the player may still be asked; 1 once an answer has ended the offers.
  int32_t rateUs;
  // How many offers have been made so far. Each prompt that is shown raises it by one.
  int32_t rateTime;
  int32_t level;
  bool shown;
  int32_t rateTimeAfter;
};

class RatePromptTest : public RouteFixture, public ::testing::WithParamInterface<RateCase> {};

// The prompt needs "RateUs" at 0 and the right pair of level and count: level 3 with 0 offers
// made, or level 10 with 1.
TEST_P(RatePromptTest, OfferedAtLevelThreeThenAtLevelTen) {
  const RateCase& c = GetParam();
  engine->store.SetInt(keys::RateUs, c.rateUs);
  engine->store.SetInt(keys::RateTime, c.rateTime);
  LoadHud(c.level);
  EXPECT_EQ(Shown("/HUD/Rate"), c.shown);
  EXPECT_EQ(Stored(keys::RateTime), c.rateTimeAfter);
}

// In the second offer the count goes from 1 to 2 at level 10, so a later visit with 2 shows
// nothing. Reaching level 10 with a count of 0 shows nothing either and leaves the count at 0.
INSTANTIATE_TEST_SUITE_P(Cases, RatePromptTest,
                         ::testing::Values(RateCase{"FirstOfferAtLevel3", 0, 0, 3, true, 1},
                                           RateCase{"Level3OnlyOnce", 0, 1, 3, false, 1},
                                           RateCase{"SecondOfferAtLevel10", 0, 1, 10, true, 2},
                                           RateCase{"Level10NeedsTheFirstOffer", 0, 0, 10, false, 0},
                                           RateCase{"Level10OnlyOnce", 0, 2, 10, false, 2},
                                           RateCase{"RatedNeverAsksAgain", 1, 1, 10, false, 1},
                                           RateCase{"OtherLevelsNever", 0, 0, 4, false, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(RouteFixture, RateLaterKeepsTheLevelTenOfferAndTheOtherAnswersEndIt) {
  struct Answer {
    const char* op;
    bool offeredAgain;
  };
  for (const Answer& a : {Answer{"RateLater", true}, Answer{"OnRateUs", false}, Answer{"NoThanks", false}}) {
    SCOPED_TRACE(a.op);
    // The store outlives each scene load, so both values are reset to keep one answer from
    // deciding the next round.
    engine->store.SetInt(keys::RateUs, 0);
    engine->store.SetInt(keys::RateTime, 0);
    LoadHud(3);
    ASSERT_TRUE(Shown("/HUD/Rate"));
    CallOp(*Hud(), a.op);
    EXPECT_FALSE(Shown("/HUD/Rate"));
    EXPECT_EQ(Stored(keys::RateUs), a.offeredAgain ? 0 : 1);
    // The count is not set again here: the offer at level 3 already raised it to 1, which the
    // offer at level 10 needs. Only "RateUs" then decides whether it appears.
    LoadHud(10);
    EXPECT_EQ(Shown("/HUD/Rate"), a.offeredAgain);
  }
}

// The banner's one-second delay serves as the clock here. It stands still during the pause and
// runs out after the resume.
TEST_F(RouteFixture, PauseFreezesTimeAndSoundAndResumeRestoresThem) {
  LoadHud(4);
  AudioListener& listener = engine->Service<AudioSystem>()->listener;
  Hud()->OnPauseBtn();
  EXPECT_TRUE(Shown("/HUD/Pause"));
  EXPECT_TRUE(Hud()->paused);
  EXPECT_EQ(engine->time.timeScale, 0.0f);
  EXPECT_EQ(listener.volume, 0.0f);
  EXPECT_TRUE(listener.paused);
  // Frozen: the banner due at 1 s of game time does not come.
  Run(2.0);
  EXPECT_FALSE(Shown("/HUD/Banner"));

  Hud()->OnResumeScrn();
  EXPECT_FALSE(Shown("/HUD/Pause"));
  EXPECT_EQ(engine->time.timeScale, 1.0f);
  EXPECT_EQ(listener.volume, 1.0f);
  EXPECT_FALSE(listener.paused);
  EXPECT_TRUE(Hud()->paused);  // only the toggle changes it
  // The frame from LoadHud and this second together take game time just past the banner's delay.
  Run(1.0);
  EXPECT_TRUE(Shown("/HUD/Banner"));

  // The toggle on its own flips back and forth.
  Hud()->OnPausedScrn();
  EXPECT_FALSE(Hud()->paused);
  EXPECT_EQ(engine->time.timeScale, 1.0f);
  // The flag was true after the pause and the first toggle made it false with time running, so
  // this one freezes time again.
  Hud()->OnPausedScrn();
  EXPECT_EQ(engine->time.timeScale, 0.0f);
}

TEST_F(RouteFixture, SceneControlsSwitchScenes) {
  LoadHud(4);
  Hud()->ScnToLoad("Startup");
  EXPECT_EQ(engine->SceneName(), "Startup");
  LoadHud(4);
  Hud()->OnMainMenu();
  EXPECT_EQ(engine->SceneName(), "MainMenu");
  LoadHud(4);
  Log::SetEcho(false);
  // A restart goes through "LoadingScn". As that load is refused, the current scene stays in place
  // and the refusal is logged.
  Hud()->OnRestart();  // the test build list has no loading scene
  Log::SetEcho(true);
  EXPECT_EQ(engine->SceneName(), "GamePlay");
  EXPECT_TRUE(Log::Contains("\"LoadingScn\" is not in the build list"));
}

TEST_F(RouteFixture, AHudWithNothingSetIsInert) {
  engine->store.SetInt(keys::Booster, 1);
  engine->store.SetInt(keys::Shield, 1);
  // Enough for a boost and a shield at 100 each, which leaves the 800 checked at the end.
  engine->store.SetInt(keys::Currency, 1000);
  ASSERT_TRUE(LoadSceneText(R"([{"name": "HUD", "components": [{"type": "GamePlayCanvas"}]}])"));
  // Lets the HUD start and pass its one-second banner delay without any widget to write to.
  Run(1.5);
  auto* hud = engine->FindByName("HUD")->GetComponent<GamePlayCanvas>();
  // Calls the HUD's operations that take no argument, found through its type information, so a
  // newly declared one is covered as well. The two that are left out ask for another scene, and
  // the loop needs this HUD to stay loaded.
  for (const OpInfo& op : hud->Type().ops)
    if (op.arg == ArgKind::None && op.name != "OnMainMenu" && op.name != "OnRestart") op.call(*hud, OpArg::None());
  Run(0.5);
  EXPECT_EQ(Stored(keys::Currency), 800);  // two purchases
  // The loop also ran the pause operations, so the time scale is put back to normal.
  engine->SetTimeScale(1.0f);
}

// The labels are still unset at 1.9 s and filled at 2.1 s with the stored level and the one after
// it. "P2" has no labels set and has to get through the same delay without them.
TEST_F(RouteFixture, ProgressHandlerFillsItsLabelsAfterTwoSeconds) {
  engine->store.SetInt(keys::LevelUnlocked, 12);
  Log::SetEcho(false);  // a level setup without levels says so
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Level", "components": [{"type": "LevelManager"}]},
    {"name": "P1", "components": [{"type": "ProgressHandler", "currentMission": "/P1/C", "targetMission": "/P1/T"}],
     "children": [{"name": "C", "components": [{"type": "Text"}]}, {"name": "T", "components": [{"type": "Text"}]}]},
    {"name": "P2", "components": [{"type": "ProgressHandler"}]}
  ])"));
  Run(1.9);
  Log::SetEcho(true);
  EXPECT_EQ(TextOf("/P1/C"), "");
  Run(0.2);
  EXPECT_EQ(TextOf("/P1/C"), "12");
  EXPECT_EQ(TextOf("/P1/T"), "13");
  // With two handlers in the scene, the shared instance is the first one, "P1"; the second must
  // not replace it.
  EXPECT_EQ(ProgressHandler::instance.Get(), Comp<ProgressHandler>("/P1"));
}

}  // namespace
}  // namespace ml
