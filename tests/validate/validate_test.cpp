// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The content check, run as the program does it (mainline --validate --assets DIR)
// on small asset folders: "clean" passes every check, "broken" holds one fault of
// each kind, each in its own scene or template.
#include <sys/wait.h>

#include <cstdio>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

struct Result {
  int status = -1;
  std::vector<std::string> lines;  // standard output
  std::string errors;              // standard error
};

Result Validate(const std::string& args) {
  Result r;
  const std::string errFile = testing::TempDir() + "validate_stderr_" + std::to_string(getpid()) + ".txt";
  const std::string command = "'" + std::string(MAINLINE_BINARY) + "' --validate " + args + " 2>'" + errFile + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::string out;
  char buf[4096];
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
  if (FILE* e = std::fopen(errFile.c_str(), "r")) {
    while ((n = fread(buf, 1, sizeof buf, e)) > 0) r.errors.append(buf, n);
    std::fclose(e);
  }
  return r;
}

std::string Fixture(const char* name) {
  return "--assets '" + std::string(MAINLINE_TEST_DATA_DIR) + "/assets/validate/" + name + "'";
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

TEST(Validate, CleanAssetsPassWithOnlyTheSummary) {
  const Result r = Validate(Fixture("clean"));
  EXPECT_EQ(r.status, 0) << Joined(r.lines) << r.errors;
  ASSERT_EQ(r.lines.size(), 1u) << Joined(r.lines);
  EXPECT_EQ(r.lines[0], "validate: no problems; checked 2 scenes, 2 templates and the train catalogue");
}

// Every fault is reported once, on its own line starting with the file and the
// JSON path or object path; nothing else is reported.
TEST(Validate, BrokenAssetsReportEachFaultWithFileAndPath) {
  struct Expected {
    const char* start;  // file and path
    const char* what;   // part of the message
  };
  const Expected expected[] = {
      // The roster must hold every train index the levels and the stored choice use.
      {"data/PlayerBank.json: ", "holds 3 trains; the levels use 11"},
      // Per-level arrays: 21 entries, each set, and each path found by a name of its own.
      {"scenes/Levels.json: /Game: ", "LevelManager.levels has 20 entries; the levels 0 to 20 need 21"},
      {"scenes/Levels.json: /Game: ", "LevelManager.spawnLocation[7] is unset"},
      {"scenes/Levels.json: /Game: ", "LevelManager.path[20]: paths are found by name, and 2 Path objects are named "
                                      "\"Spur\" (\"/Level/Spur\", \"/Level/Yard/Spur\")"},
      // "Traffic" colliders: TrafficVeh on the object, a parent above it.
      {"scenes/Traffic.json: /Lone: ", "a collider tagged \"Traffic\" without a parent"},
      {"scenes/Traffic.json: /Road/Van/Body: ", "a collider tagged \"Traffic\" without TrafficVeh"},
      {"templates/traffic/bare.json: /Bare: ", "a collider tagged \"Traffic\" without a parent"},
      {"scenes/Traffic.json: /Crossing: ", "TrafficManager on its own object: \"/Crossing\" carries no Path"},
      // Passenger stops: nine boarding points when picking, five get-off points when dropping.
      {"scenes/Stops.json: /Pick: ", "PickDropManager.trf has 8 traffic points; a stop that picks uses 9"},
      {"scenes/Stops.json: /Drop: ", "PickDropManager.trfdropper[2] is unset"},
      // Story panels: one StoryMode each, playing the panel's own story.
      {"scenes/Story.json: /Canvas: ", "StoryScreen.levelOne: the StoryMode on \"/Canvas/One\" has storySeq 3; "
                                       "the story before level 1 is storySeq 2"},
      {"scenes/Story.json: /Canvas: ", "StoryScreen.levelSix: the panel \"/Canvas/Six\" holds no StoryMode"},
      {"scenes/Story.json: /Canvas: ", "StoryScreen.levelEleven is unset"},
      {"scenes/Story.json: /Canvas: ", "StoryScreen.levelSixteen: the panel \"/Canvas/Sixteen\" holds 2 StoryModes"},
      // Gameplay music: four tracks.
      {"scenes/Music.json: /Music: ", "GamePlayMusicHandler.adClips has 3 clips"},
      // What the loader finds: event lists, assets, templates, malformed files, missing scenes.
      {"scenes/Events.json: /objects/0/components/0/onActivated/0/op: ", "has no operation \"Open\""},
      {"scenes/Events.json: /objects/0/components/0/onActivated/1/arg: ", "SetActive takes a bool, found a string"},
      {"scenes/Events.json: /objects/0/components/0/onActivated/2/target: ", "\"/Nowhere\""},
      {"scenes/Events.json: /objects/0/components/0/onActivated/3/target: ", "\"/Door\" has no StoryMode"},
      {"scenes/Events.json: /objects/1/components/0/clip: ", "\"audio/missing.clip.json\" not found"},
      {"scenes/Events.json: /objects/2/template: ", "\"templates/nope.json\" not found"},
      {"scenes/Missing.json: /: ", "the build list names the scene \"Missing\" but its file is not in the assets"},
      {"templates/broken.json: ", "malformed JSON"},
  };
  const Result r = Validate(Fixture("broken"));
  EXPECT_EQ(r.status, 1) << r.errors;
  ASSERT_FALSE(r.lines.empty());
  const std::vector<std::string> problems(r.lines.begin(), r.lines.end() - 1);

  std::vector<bool> matched(problems.size(), false);
  for (const Expected& e : expected) {
    bool found = false;
    for (size_t i = 0; i < problems.size(); ++i) {
      const std::string& p = problems[i];
      if (p.rfind(e.start, 0) == 0 && p.find(e.what) != std::string::npos) {
        EXPECT_FALSE(matched[i]) << "one line for two faults: " << p;
        matched[i] = found = true;
      }
    }
    EXPECT_TRUE(found) << "missing: " << e.start << e.what << "\ngot:\n" << Joined(problems);
  }
  for (size_t i = 0; i < problems.size(); ++i) EXPECT_TRUE(matched[i]) << "unexpected: " << problems[i];
  EXPECT_EQ(r.lines.back(),
            "validate: " + std::to_string(std::size(expected)) +
                " problems in 10 files; checked 7 scenes, 3 templates and the train catalogue");
}

TEST(Validate, UsageErrorsExitWith2) {
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"--assets /no/such/folder", "the assets folder \"/no/such/folder\" does not exist"},
      {"--headless", "drop --headless"},
      {"--scene GamePlay", "drop --scene"},
  };
  for (const auto& c : cases) {
    const Result r = Validate(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << c.args << "\n" << r.errors;
  }
}

}  // namespace
