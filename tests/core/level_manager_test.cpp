// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/player_bank.h"
#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "tests/core/core_scene.h"

namespace ml {
namespace {

// Loads small scenes from text, steps the first frame and checks what the level setup made of the
// stored "LevelUnlocked" and "SelectedPlayerIndex": the level it opened, the train it spawned and
// the pose or track that train got. Values that decide the outcome are stored before that frame.
// Some tests skip the frame and call SelectTrain directly, or call SpawnPlayer again after it.
// Fallbacks are checked through the log, with the echo switched off around the steps that write
// it.
class LevelManagerTest : public test::CoreFixture {};

// Records what the level setup had done when its own first frame ran.
class SetupProbe : public Behaviour {
 public:
  // Both flags start false, so a first frame that never runs fails the test as surely as one that
  // runs too early.
  bool sawTrain = false;
  bool sawPath = false;
  void OnFirstFrame() override {
    // Every link is checked for null before the next is followed. A setup that has not run yet
    // therefore leaves the flags false and fails the expectations instead of crashing the test.
    const SceneObject* train = LevelManager::instance ? LevelManager::instance->player.Get() : nullptr;
    sawTrain = train != nullptr;
    const auto* follower = train ? train->GetComponent<PathFollower>() : nullptr;
    sawPath = follower && follower->CurrentPath();
  }
  // No fields are registered, so the scene entry for the probe needs nothing beyond its type name.
  static void Reflect(TypeBuilder<SetupProbe>&) {}
};

TEST_F(LevelManagerTest, EveryLevelUsesItsTrainFromTheTable) {
  // level -> train; outside 1..20 the chosen train ("SelectedPlayerIndex" 4) is used.
  const int table[21] = {4, 0, 0, 0, 0, 2, 6, 6, 6, 6, 7, 9, 9, 9, 9, 8, 10, 10, 10, 10, 3};
  // The manager stands alone and no frame is stepped. SelectTrain reads the store on each call, so
  // one manager serves for every level below.
  ASSERT_TRUE(LoadSceneText(R"([{"name": "Level", "components": [{"type": "LevelManager"}]}])"));
  engine->store.SetInt(keys::SelectedPlayerIndex, 4);
  // Level 0 expects the stored 4 because it lies outside the table's range. Inside it the stored
  // choice is ignored: level 5 gives train 2, level 10 gives 7 and level 20 gives 3.
  for (int level = 0; level <= 20; ++level) {
    engine->store.SetInt(keys::LevelUnlocked, level);
    Level()->SelectTrain();
    EXPECT_EQ(Level()->selectedPlayerIndex, table[level]) << "level " << level;
  }
  // -1 and 21 sit just past the two ends of the valid range. The extreme integers also catch
  // arithmetic done on the level before its range is checked, which could overflow.
  for (int level : {-1, 21, 1000, INT_MIN, INT_MAX}) {
    engine->store.SetInt(keys::LevelUnlocked, level);
    Level()->SelectTrain();
    EXPECT_EQ(Level()->selectedPlayerIndex, 4) << "level " << level;
  }
}

TEST_F(LevelManagerTest, AFreshStorePlaysTheTrialLevelWithTrainZero) {
  // Neither key is written first, so the level comes out as 0. Level 0 has no train of its own,
  // which leaves the choice to the stored index, and that gives train 0 here.
  ASSERT_TRUE(LoadSceneText(test::GameplaySceneText(3), "GamePlay"));
  engine->Step(Frame);
  EXPECT_EQ(Level()->levelNumber, 0);
  EXPECT_EQ(Level()->levelNum, 0);
  ASSERT_NE(Train(), nullptr);
  EXPECT_EQ(Train()->name, "Train0(Clone)");
  EXPECT_TRUE(engine->FindByPath("/Levels/L0")->ActiveSelf());
  EXPECT_FALSE(engine->FindByPath("/Levels/L1")->ActiveSelf());
}

TEST_F(LevelManagerTest, TheLastLevelOpensEntryTwentyWithTrainThree) {
  // The stored choice of 1 differs from the table's 3 for level 20, so Train3 below shows that the
  // table wins over the player's choice.
  engine->store.SetInt(keys::SelectedPlayerIndex, 1);
  // With 21 levels the array indices run from 0 to 20, so level 20 is the last valid entry and
  // needs no fallback.
  LoadGameplay(20, 21);
  EXPECT_EQ(Level()->levelNumber, 20);
  EXPECT_EQ(Level()->levelNum, 20);
  EXPECT_EQ(Level()->selectedPlayerIndex, 3);
  ASSERT_NE(Train(), nullptr);
  EXPECT_EQ(Train()->name, "Train3(Clone)");
  // The train stands at the scene root, not under the level object it was spawned for.
  EXPECT_TRUE(Train()->Parent() == nullptr);
  EXPECT_TRUE(engine->FindByPath("/Levels/L20")->ActiveSelf());
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(engine->FindByPath("/Levels/L" + std::to_string(i))->ActiveSelf());
  // On the level's own track, moving at the template's speed until the run starts.
  ASSERT_NE(Follower(), nullptr);
  ASSERT_NE(Follower()->CurrentPath(), nullptr);
  EXPECT_EQ(Follower()->CurrentPath()->Owner().name, "Track20");
  EXPECT_FLOAT_EQ(Follower()->Speed(), 7.0f);
  EXPECT_NEAR(Train()->Position().x, 200.0f, 1e-3f);
}

TEST_F(LevelManagerTest, SetupRunsBeforeEveryOtherFirstFrame) {
  // The type must be registered before the scene text is loaded, since the scene names it as a
  // string.
  TypeRegistry::Get().Add<SetupProbe, Behaviour>("SetupProbe");
  // The probe comes first in the scene; the setup's first frame still runs before its own.
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Probe", "components": [{"type": "SetupProbe"}]},
    {"name": "Level", "components": [{"type": "LevelManager", "levels": ["/L0"], "path": ["/L0/Track"]}]},
    {"name": "L0", "active": false, "children": [
      {"name": "Track", "components": [{"type": "Path", "points": [[0, 0, 0], [0, 0, 100]]}]}]}])"));
  Log::SetEcho(false);
  engine->Step(Frame);
  // The echo is shared by all tests, so it is restored before any check that could end this one
  // early.
  Log::SetEcho(true);
  auto* probe = engine->FindByName("Probe")->GetComponent<SetupProbe>();
  EXPECT_TRUE(probe->sawTrain);
  EXPECT_TRUE(probe->sawPath);
}

TEST_F(LevelManagerTest, TheTrainTakesTheSpawnPointsWorldPositionAndLocalAngles) {
  // No track for the level: the pose is the one SpawnPlayer gave, not the follower's.
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Level", "components": [{"type": "LevelManager", "levels": ["/L0"], "spawnLocation": ["/L0/Turned/Spawn"]}]},
    {"name": "L0", "active": false, "children": [
      {"name": "Turned", "position": [100, 0, 0], "rotation": [0, 90, 0],
       "children": [{"name": "Spawn", "position": [0, 0, 10], "rotation": [0, 30, 0]}]}]}])"));
  Log::SetEcho(false);
  engine->Step(Frame);
  Log::SetEcho(true);
  ASSERT_NE(Train(), nullptr);
  // The parent's 90 degree turn about y carries the child's local z of 10 onto the x axis, and the
  // parent stands at x 100, so the world x is 100 + 10 = 110.
  const glm::vec3 spawn = engine->FindByPath("/L0/Turned/Spawn")->Position();
  EXPECT_NEAR(glm::distance(Train()->Position(), spawn), 0.0f, 1e-3f);
  EXPECT_NEAR(spawn.x, 110.0f, 1e-3f);  // the parent's turn moved it
  const glm::vec3 angles = Train()->EulerAngles();
  EXPECT_NEAR(angles.y, 30.0f, 1e-3f);  // the local 30, not the world 120
  // A level without a track is logged, yet the train is still spawned.
  EXPECT_TRUE(Log::Contains("no track path for level 0"));
}

TEST_F(LevelManagerTest, SpawnPlayerAgainReplacesTheTrain) {
  LoadGameplay(1);
  // This reference turns false once its object is gone, so it can be tested after the frame in
  // which the replaced train is removed. A raw pointer could not.
  Ref<SceneObject> first = Train();
  Level()->SpawnPlayer();
  Frames(1);
  EXPECT_FALSE(first);
  ASSERT_NE(Train(), nullptr);
  // The count by tag shows that a single train is left in the scene, not merely that the manager
  // points at a new one.
  EXPECT_EQ(engine->FindAllByTag("Player").size(), 1u);
}

// Stored values and scene data outside what the data holds fall back, with a log line.
struct OutOfRange {
  const char* name;
  int32_t levelUnlocked;
  int32_t selectedPlayerIndex;
  int32_t levelNum;   // array index played
  const char* train;  // the clone spawned
  const char* log;
};

class LevelManagerRangeTest : public LevelManagerTest, public ::testing::WithParamInterface<OutOfRange> {};

TEST_P(LevelManagerRangeTest, FallsBackWithALogLine) {
  const OutOfRange& c = GetParam();
  Log::SetEcho(false);
  // LoadGameplay returns with the train already spawned, so the chosen train has to be stored
  // before it is called.
  engine->store.SetInt(keys::SelectedPlayerIndex, c.selectedPlayerIndex);
  LoadGameplay(c.levelUnlocked, 3);
  Log::SetEcho(true);
  // The level played is the run's level for everyone.
  EXPECT_EQ(Level()->levelNumber, c.levelNum);
  EXPECT_EQ(Level()->levelNum, c.levelNum);
  EXPECT_TRUE(engine->FindByPath("/Levels/L" + std::to_string(c.levelNum))->ActiveSelf());
  ASSERT_NE(Train(), nullptr);
  EXPECT_EQ(Train()->name, c.train);
  EXPECT_EQ(Follower()->CurrentPath()->Owner().name, "Track" + std::to_string(c.levelNum));
  EXPECT_TRUE(Log::Contains(c.log));
}

// With three levels, 7 is brought down to level 2, whose table entry is train 0. A level of -4 is
// brought up to 0, which has no table entry, so the chosen train 5 is used. The catalogue's 11
// trains have indices 0 to 10, so a choice of 11 is one past the end. The last argument names each
// case after its row, and gtest needs those names unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelManagerRangeTest,
    ::testing::Values(
        // Level 2's train from the table, not level 7's.
        OutOfRange{"LevelBeyondTheScene", 7, 4, 2, "Train0(Clone)", "\"LevelUnlocked\" 7 is outside the scene's levels 0..2"},
        OutOfRange{"LevelNegative", -4, 5, 0, "Train5(Clone)", "\"LevelUnlocked\" -4 is outside"},
        OutOfRange{"LevelHuge", INT_MAX, 2, 2, "Train0(Clone)", "playing level 2"},
        OutOfRange{"ChosenTrainBeyondCatalogue", 0, 11, 0, "Train0(Clone)",
                   "train 11 from \"SelectedPlayerIndex\" is outside the catalogue's 11 trains; using train 0"},
        OutOfRange{"ChosenTrainNegative", 0, -1, 0, "Train0(Clone)", "train -1 from \"SelectedPlayerIndex\""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(LevelManagerTest, WithoutACatalogueNoTrainIsSpawned) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Level", "components": [{"type": "LevelManager", "levels": ["/L0"]}]}, {"name": "L0", "active": false}])"));
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("mainline_nobank_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The root moves to an empty folder after the scene is loaded but before the first frame, which
  // is when the setup asks for the catalogue.
  engine->assets.SetRoot(dir.string());
  Log::SetEcho(false);
  engine->Step(Frame);
  Log::SetEcho(true);
  // The folder is deleted before the checks, so a failing one does not leave it behind.
  fs::remove_all(dir);
  EXPECT_EQ(Train(), nullptr);
  // The level is opened even though there is no train to put on it.
  EXPECT_TRUE(engine->FindByPath("/L0")->ActiveSelf());
  EXPECT_TRUE(Log::Contains("train catalogue \"PlayerBank\" (data/PlayerBank.json) did not load"));
  EXPECT_TRUE(Log::Contains("LevelManager: no train catalogue; no train is spawned"));
  Frames(3);  // and nothing else fails without it
}

}  // namespace
}  // namespace ml
