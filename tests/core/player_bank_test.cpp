// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

#include <gtest/gtest.h>

#include "core/player_bank.h"
#include "platform/log/log.h"
#include "platform/scene/object_template.h"
#include "tests/core/core_scene.h"

namespace ml {
namespace {

namespace fs = std::filesystem;

// Checks how PlayerBank::Instance loads, keeps and reports the train catalogue. Tests that need a
// catalogue of their own call UseAssets first, which writes it to a temporary folder and points
// the engine there; the others read the default assets. A successful load is kept and shared,
// while a failed one returns null and is tried again. CheckLoadable is the stricter check, as it
// also demands enough trains for the levels.
class PlayerBankTest : public test::CoreFixture {
 protected:
  // The base teardown runs while the folder still exists. The folder path is empty unless
  // UseAssets ran, and then there is nothing to delete.
  void TearDown() override {
    CoreFixture::TearDown();
    if (!dir.empty()) fs::remove_all(dir);
  }
  // An assets folder of its own holding one template and, unless null, this catalogue.
  void UseAssets(const char* bankText) {
    // The name is the same for every test in this process, so whatever an earlier one left is
    // cleared before the folder is filled.
    dir = fs::temp_directory_path() / ("mainline_bank_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the engine is pointed at them.
    std::ofstream(dir / "t.json") << R"({"name": "T"})";
    // With null the data folder exists but stays empty, which gives the case of a missing file.
    if (bankText) std::ofstream(dir / "data" / "PlayerBank.json") << bankText;
    engine->assets.SetRoot(dir.string());
  }
  fs::path dir;
};

TEST_F(PlayerBankTest, LoadsTheRosterOnceAndSharesItAcrossScenes) {
  PlayerBank* bank = PlayerBank::Instance();
  ASSERT_NE(bank, nullptr);
  ASSERT_EQ(bank->players.size(), 11u);
  EXPECT_EQ(bank->players[3].playerObject->name, "Train3");
  EXPECT_TRUE(bank->players[0].unlocked);
  EXPECT_EQ(bank->players[0].price, 0);
  EXPECT_EQ(bank->players[10].price, 50000);
  EXPECT_EQ(bank->players[10].maxHealth, 180.0f);
  std::string error;
  EXPECT_TRUE(PlayerBank::CheckLoadable(error)) << error;

  bank->players[2].price = 7;  // changes in memory last while the catalogue does
  ASSERT_TRUE(LoadSceneText("[]", "Other"));
  // The same pointer alone could hide a reload into the same object. The changed price of 7
  // surviving as well shows that the file was not read again.
  EXPECT_EQ(PlayerBank::Instance(), bank);
  EXPECT_EQ(PlayerBank::Instance()->players[2].price, 7);
}

TEST_F(PlayerBankTest, EntryDefaultsAreThoseOfANewEntry) {
  // The entry gives only its template, so every other value read below is a default.
  UseAssets(R"({"players": [{"playerObject": "t.json"}]})");
  const PlayerBank* bank = PlayerBank::Instance();
  ASSERT_NE(bank, nullptr);
  EXPECT_FALSE(bank->players[0].unlocked);
  EXPECT_EQ(bank->players[0].maxHealth, 180.0f);
  EXPECT_EQ(bank->players[0].price, 50000);
}

struct BadBank {
  const char* name;
  const char* text;  // null: no file
  // Text expected in both the log and the error string. For faults inside the JSON it mostly holds
  // the path to the bad value, such as /players/1 for the second entry.
  const char* where;
};

class PlayerBankFaultTest : public PlayerBankTest, public ::testing::WithParamInterface<BadBank> {};

TEST_P(PlayerBankFaultTest, AMissingOrMalformedCatalogueIsReportedByNameAndPath) {
  Log::SetEcho(false);
  UseAssets(GetParam().text);
  // This first access does the loading and writes the log lines checked next.
  EXPECT_EQ(PlayerBank::Instance(), nullptr);
  EXPECT_TRUE(Log::Contains("\"PlayerBank\" (data/PlayerBank.json)"));
  EXPECT_TRUE(Log::Contains(GetParam().where)) << Log::Lines().back();
  std::string error;
  // The start check has to fail for the same reason and hand the text back through its argument,
  // not only log it.
  EXPECT_FALSE(PlayerBank::CheckLoadable(error));
  EXPECT_NE(error.find("PlayerBank"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().where), std::string::npos) << error;
  Log::SetEcho(true);
}

// Each row breaks one thing, so the reported path can only come from that fault. EntryNotObject
// puts a valid entry first to show that the index is right. The price 3000000000 is a proper JSON
// number but exceeds 2147483647, the largest 32-bit signed integer. An unlocked value of 1 is
// refused because numbers do not stand in for booleans, and a misspelt key is an error instead of
// being ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerBankFaultTest,
    ::testing::Values(BadBank{"Missing", nullptr, "not found"},
                      BadBank{"NotJson", "{\"players\": [", "malformed JSON"},
                      BadBank{"NoRoster", R"({"players": 3})", "/players: expected an array"},
                      BadBank{"EntryNotObject", R"({"players": [{"playerObject": "t.json"}, 4]})", "/players/1:"},
                      BadBank{"NoTemplate", R"({"players": [{"price": 1}]})", "/players/0/playerObject"},
                      BadBank{"TemplateMissing", R"({"players": [{"playerObject": "nope.json"}]})",
                              "/players/0/playerObject: asset \"nope.json\" not found"},
                      BadBank{"TemplateOutside", R"({"players": [{"playerObject": "../t.json"}]})",
                              "leaves the assets folder"},
                      BadBank{"PriceText", R"({"players": [{"playerObject": "t.json", "price": "cheap"}]})",
                              "/players/0/price"},
                      BadBank{"PriceTooLarge", R"({"players": [{"playerObject": "t.json", "price": 3000000000}]})",
                              "/players/0/price"},
                      BadBank{"UnlockedNumber", R"({"players": [{"playerObject": "t.json", "unlocked": 1}]})",
                              "/players/0/unlocked"},
                      BadBank{"UnknownKey", R"({"players": [{"playerObject": "t.json", "prize": 5}]})",
                              "/players/0/prize: unknown key"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PlayerBankTest, AFailedLoadIsRetriedOnTheNextAccess) {
  Log::SetEcho(false);
  UseAssets(nullptr);
  EXPECT_EQ(PlayerBank::Instance(), nullptr);
  // The file appears in the same folder with no new call to SetRoot, so the next access succeeds
  // only if the earlier failure was not remembered.
  std::ofstream(dir / "data" / "PlayerBank.json") << R"({"players": [{"playerObject": "t.json", "price": 9}]})";
  const PlayerBank* bank = PlayerBank::Instance();
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->players[0].price, 9);
  Log::SetEcho(true);
}

TEST_F(PlayerBankTest, ARosterTooShortForTheLevelsFailsTheStartCheck) {
  UseAssets(R"({"players": [{"playerObject": "t.json"}, {"playerObject": "t.json"}]})");
  EXPECT_NE(PlayerBank::Instance(), nullptr);  // usable, but the levels need trains 0..10
  std::string error;
  // The highest train index the levels use is 10, so a roster needs 11 entries to pass, and this
  // one has 2.
  EXPECT_FALSE(PlayerBank::CheckLoadable(error));
  EXPECT_NE(error.find("holds 2 trains; the levels use 11"), std::string::npos) << error;
}

}  // namespace
}  // namespace ml
