// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/player_bank.h"
#include "core/player_controls.h"
#include "frontend/player_select_manager.h"
#include "platform/log/log.h"
#include "platform/path/path.h"
#include "tests/frontend/frontend_fixture.h"

namespace ml {
namespace {

// The test catalogue: Train0 free and unlocked, Train1..Train10 at 5000 x index.
constexpr const char* SelectScene = R"([
  {"name": "Stage", "position": [5, 0, 2], "rotation": [0, 90, 0]},
  {"name": "Select", "components": [{"type": "PlayerSelectManager", "playerSpawnLocation": "/Stage",
     "buyCarButton": "/Buy", "playerPrice": "/PriceTag/Price", "selectButton": "/SelectBtn",
     "currency": "/Cash", "outOfCash": "/NoCash", "trainInfo": "/Info"}]},
  {"name": "Info", "components": [{"type": "Text"}]},
  {"name": "Buy"},
  {"name": "SelectBtn"},
  {"name": "PriceTag", "children": [{"name": "Price", "components": [{"type": "Text"}]}]},
  {"name": "Cash", "components": [{"type": "Text"}]},
  {"name": "NoCash", "active": false}
])";

// Open enters the selection screen, which makes one preview per train in the bank. The bank exists
// before the scene does, so tests that change the catalogue do so before Open.
class PlayerSelectTest : public test::FrontendFixture {
 protected:
  void Open() { ASSERT_TRUE(LoadSceneText(SelectScene, "PlayerSelect")); }
  PlayerSelectManager* Screen() { return Get<PlayerSelectManager>("/Select"); }
  // Needs a live bank, as it dereferences the instance unchecked; the first test asserts that
  // there is one.
  PlayerBank& Bank() { return *PlayerBank::Instance(); }
  // The one preview on show, checked to be alone.
  int ShownPreview() {
    // Stays -1 when no preview is active, so a comparison with a real index fails then too.
    int shown = -1;
    const auto& previews = Screen()->createdPlayer;
    for (size_t i = 0; i < previews.size(); ++i)
      if (previews[i] && previews[i]->ActiveSelf()) {
        EXPECT_EQ(shown, -1) << "two previews on show";
        shown = static_cast<int>(i);
      }
    return shown;
  }
  // The two views exclude each other: either the select button shows, or the buy button and price
  // do. The manager is given the Price text, but it is the parent PriceTag that must disappear, so
  // the whole tag goes.
  void ExpectOwnedView(bool owned) {
    EXPECT_EQ(Shown("/SelectBtn"), owned);
    EXPECT_EQ(Shown("/Buy"), !owned);
    EXPECT_EQ(Shown("/PriceTag"), !owned);
  }
};

TEST_F(PlayerSelectTest, FreeTrainIsOwnedAndSelectedOnFirstShowAsStillPreviews) {
  ASSERT_NE(PlayerBank::Instance(), nullptr);
  Open();
  ASSERT_EQ(Screen()->createdPlayer.size(), Bank().players.size());
  EXPECT_EQ(ShownPreview(), 0);
  // Ownership is stored under the name of the cloned object followed by "Owned", hence the
  // "(Clone)" in the key.
  EXPECT_EQ(engine->store.GetInt("Train0(Clone)Owned"), 1);
  EXPECT_EQ(Stored(keys::SelectedPlayerIndex), 0);
  ExpectOwnedView(true);
  for (const Ref<SceneObject>& p : Screen()->createdPlayer) {
    ASSERT_TRUE(p);
    // With its controls and path follower off, a preview stands still where it was placed, at the
    // position and heading of the Stage object.
    EXPECT_FALSE(p->GetComponent<PlayerControls>()->Enabled());
    EXPECT_FALSE(p->GetComponent<PathFollower>()->Enabled());
    EXPECT_NEAR(p->Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(p->EulerAngles().y, 90.0f, 1e-3f);
  }
  // The cash label is filled in by a frame, unlike the buttons checked above, which are right as
  // soon as the scene is loaded.
  Frames(1);
  EXPECT_EQ(TextOf("/Cash"), "0");
}

TEST_F(PlayerSelectTest, InfoNamesTheTrainOnShowAndItsTopSpeed) {
  Open();
  // The test trains keep the default top speed of 50 m/s.
  EXPECT_EQ(TextOf("/Info"), "TRAIN0\nTOP SPEED 180 KM/H");
  // Stepping back from train 0 wraps to the last of the 11, so the name changes while the speed
  // stays 50 x 3.6 = 180.
  Screen()->NegativeIndex();
  EXPECT_EQ(TextOf("/Info"), "TRAIN10\nTOP SPEED 180 KM/H");
}

// Looking at a train is not choosing it: the stored selection moves only to a train that is owned,
// so it stays at 0 here.
TEST_F(PlayerSelectTest, TrainForSaleShowsItsPriceAndKeepsTheSelection) {
  Open();
  Screen()->PositiveIndex();
  EXPECT_EQ(ShownPreview(), 1);
  ExpectOwnedView(false);
  EXPECT_EQ(TextOf("/PriceTag/Price"), "BUY $5000");
  EXPECT_EQ(Stored(keys::SelectedPlayerIndex), 0);
  EXPECT_EQ(engine->store.GetInt("Train1(Clone)Owned"), 0);
}

TEST_F(PlayerSelectTest, SteppingWrapsBothWays) {
  Open();
  const int last = static_cast<int>(Bank().players.size()) - 1;
  Screen()->NegativeIndex();
  EXPECT_EQ(Screen()->playerIndex, last);
  EXPECT_EQ(ShownPreview(), last);
  Screen()->PositiveIndex();
  EXPECT_EQ(Screen()->playerIndex, 0);
  EXPECT_EQ(ShownPreview(), 0);
}

// With a single entry, a step leads from train 0 to itself. The preview must end up shown, not
// hidden as the one just left.
TEST_F(PlayerSelectTest, OneTrainStaysOnShowWhenStepping) {
  PlayerBank::Instance()->players.resize(1);
  Open();
  Screen()->PositiveIndex();
  EXPECT_EQ(Screen()->playerIndex, 0);
  Screen()->NegativeIndex();
  EXPECT_EQ(Screen()->playerIndex, 0);
  EXPECT_EQ(ShownPreview(), 0);
}

TEST_F(PlayerSelectTest, BuyingAtTheExactPriceOwnsAndSelects) {
  Open();
  Screen()->SelectPlayer(2);  // 10000
  // One short of the price: the panel appears, and cash, ownership and view all stay as they were.
  engine->store.SetInt(keys::Currency, 9999);
  Screen()->BuyPlayer();
  EXPECT_TRUE(Shown("/NoCash"));
  EXPECT_EQ(Stored(keys::Currency), 9999);
  EXPECT_EQ(engine->store.GetInt("Train2(Clone)Owned"), 0);
  ExpectOwnedView(false);

  engine->store.SetInt(keys::Currency, 10000);
  // Train 2 is still on show after the refusal, so buying again needs no new choice. Cash equal to
  // the price is enough and leaves 0.
  Screen()->BuyPlayer();
  EXPECT_EQ(Stored(keys::Currency), 0);
  EXPECT_EQ(engine->store.GetInt("Train2(Clone)Owned"), 1);
  EXPECT_EQ(Stored(keys::SelectedPlayerIndex), 2);
  ExpectOwnedView(true);
  EXPECT_EQ(ShownPreview(), 2);
}

// A train counts as owned when its price is zero or below or when the catalogue marks it unlocked,
// with nothing bought. Showing it then stores it as the selection as well.
TEST_F(PlayerSelectTest, CatalogueDecidesFreeAndUnlockedTrains) {
  PlayerBank& bank = *PlayerBank::Instance();
  bank.players[3].price = 0;       // free though not unlocked
  bank.players[4].unlocked = true;  // owned whatever the price
  bank.players[5].price = -10;
  Open();
  for (int i : {3, 4, 5}) {
    SCOPED_TRACE(i);
    Screen()->SelectPlayer(i);
    ExpectOwnedView(true);
    EXPECT_EQ(Stored(keys::SelectedPlayerIndex), i);
  }
}

TEST_F(PlayerSelectTest, TemplatesOfOneNameShareOwnership) {
  PlayerBank& bank = *PlayerBank::Instance();
  // Entry 6 now uses the template of entry 1. The key comes from the template's name and not from
  // the index, so both entries share one ownership record.
  bank.players[6].playerObject = bank.players[1].playerObject;
  Open();
  EXPECT_EQ(Screen()->OwnedKeyOf(6), "Train1(Clone)Owned");
  // Exactly the price of train 1, so nothing is left afterwards and entry 6 can only be owned
  // through the shared key.
  engine->store.SetInt(keys::Currency, 5000);
  Screen()->SelectPlayer(1);
  Screen()->BuyPlayer();
  Screen()->SelectPlayer(6);
  ExpectOwnedView(true);
}

TEST_F(PlayerSelectTest, StoredSelectionIsShownOnEntry) {
  // The owned flag is needed beside the index, as train 7 is neither free nor unlocked and would
  // otherwise show its price.
  engine->store.SetInt("Train7(Clone)Owned", 1);
  engine->store.SetInt(keys::SelectedPlayerIndex, 7);
  Open();
  EXPECT_EQ(ShownPreview(), 7);
  ExpectOwnedView(true);
}

TEST_F(PlayerSelectTest, IndexOutsideTheCatalogueShowsTheFirstTrain) {
  struct Case {
    const char* name;
    int32_t stored;
    int passed;
  };
  // Each case has one bad index, either stored before entry or passed afterwards. 11 is the first
  // index past the catalogue, and the smallest int covers the far end of the range.
  const Case cases[] = {{"stored too large", 42, 0}, {"stored negative", -1, 0}, {"passed too large", 0, 11},
                        {"passed negative", 0, -5},
                        {"passed minimum", 0, std::numeric_limits<int>::min()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine->store.SetInt(keys::SelectedPlayerIndex, c.stored);
    // Cleared in each round, or the message from an earlier case would satisfy the check at the
    // end of this one.
    Log::Clear();
    Log::SetEcho(false);
    Open();
    Screen()->SelectPlayer(c.passed);
    Log::SetEcho(true);
    EXPECT_EQ(Screen()->playerIndex, 0);
    EXPECT_EQ(ShownPreview(), 0);
    // The bad stored index is also replaced: falling back to train 0, which is owned, stores it as
    // the selection.
    EXPECT_EQ(Stored(keys::SelectedPlayerIndex), 0);
    EXPECT_TRUE(Log::Contains("is outside the catalogue (0..10); showing train 0"));
  }
}

// 10 + 50 gives 60. One below the largest int32, the same reward stops at the limit, and the
// 100-coin reward leaves it there.
TEST_F(PlayerSelectTest, CoinRewardAddsFiftyAndSaturates) {
  Open();
  engine->store.SetInt(keys::Currency, 10);
  Screen()->RewardCoins50();
  EXPECT_EQ(Stored(keys::Currency), 60);
  engine->store.SetInt(keys::Currency, std::numeric_limits<int32_t>::max() - 1);
  Screen()->RewardCoins50();
  EXPECT_EQ(Stored(keys::Currency), std::numeric_limits<int32_t>::max());
  Screen()->WatchVideo100Coins();
  EXPECT_EQ(Stored(keys::Currency), std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace ml
