// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The program's command line, run as a separate process.
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What one run of the program left behind. The status stays at -1 when the command could not be
// started or did not exit by itself, a value that no real exit status can take.
struct Result {
  int status = -1;
  std::string output;  // standard output and error together
};

// `env` is put before the command ("XDG_DATA_HOME='/tmp/x'").
Result Mainline(const std::string& args, const std::string& env = "") {
  Result r;
  // The shell splits the text, so args can hold several options, and paths inside it must come
  // with their own quotes. The 2>&1 merges standard error into the one pipe that popen reads.
  const std::string command = env + " '" + MAINLINE_BINARY + "' " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  // Reads to the end of the stream before pclose, so that a program with much to say is not stuck
  // on a full pipe or cut off by a closed one.
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
  const int raw = pclose(pipe);
  // pclose gives a wait status, not an exit code. A run ended by a signal has no exit code and is
  // reported as -1, so a crash can't pass for an expected 0, 1 or 2.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("mainline_command_line_" + std::to_string(getpid()));
    // Process ids are reused, so a folder left by an interrupted run may already bear this name.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Writes a script into the test's folder and returns its path in single quotes, ready to be
  // joined into the args of Mainline. A second call with the same name overwrites the file.
  std::string Script(const std::string& name, const std::string& text) {
    const fs::path p = dir / name;
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // program is started.
    std::ofstream(p) << text;
    return "'" + p.string() + "'";
  }
  // Gives the same folder on each call within a test, which is how one run can find the store that
  // an earlier run wrote.
  std::string DataDir() const { return "--data-dir '" + (dir / "data").string() + "'"; }

  fs::path dir;
};

// Covers unknown, missing, out-of-range and conflicting options. "--seed -1" must be taken as a
// bad value for --seed, not as an unknown option -1.
TEST_F(CommandLineTest, BadOptionsPrintUsageAndExitWithStatus2) {
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"--bogus", "unknown option \"--bogus\""},
      {"stray", "unexpected argument \"stray\""},
      {"--width", "--width needs a value"},
      {"--width 0", "--width: expected a whole number from 1 to 16384, got \"0\""},
      {"--height=tall", "--height: expected a whole number"},
      {"--seed -1", "--seed: expected a whole number"},
      {"--levels 3", "--levels goes with --autoplay"},
      {"--policy held", "--policy goes with --autoplay"},
      {"--autoplay --policy reckless", "--policy: expected cautious, held or random, got \"reckless\""},
      {"--after 2", "--after goes with --screenshot"},
      {"--screenshot a.png --after -1", "--after: expected a number of seconds"},
      {"--fresh=yes", "--fresh takes no value"},
      {"--windowed --fullscreen", "--windowed and --fullscreen exclude each other"},
      {"--headless --fullscreen", "--headless and --script run without a window"},
      {"--script a.json --windowed", "--headless and --script run without a window"},
      {"--script a.json --autoplay", "choose one of --script, --screenshot, --autoplay and --validate"},
  };
  for (const Case& c : cases) {
    const Result r = Mainline(c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find("usage: mainline"), std::string::npos) << c.args;
  }
  const Result help = Mainline("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--script FILE"), std::string::npos) << help.output;
}

TEST_F(CommandLineTest, HeadlessRunsTheStartSceneAndChecksTheSceneName) {
  Result r = Mainline("--headless --after 0.5 --scene Demo --fresh " + DataDir());
  EXPECT_EQ(r.status, 0) << r.output;
  // Half a second of headless time is 30 frames, that is 60 steps a second.
  EXPECT_NE(r.output.find("stepped 30 frames headless; scene \"Demo\""), std::string::npos) << r.output;

  r = Mainline("--headless --scene Nowhere " + DataDir());
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("\"Nowhere\" is not in the build list"), std::string::npos) << r.output;

  // An existing folder without assets gives status 1, while the unknown scene name above gives the
  // usage status 2.
  r = Mainline("--headless --assets '" + dir.string() + "' " + DataDir());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("cannot be used"), std::string::npos) << r.output;
}

TEST_F(CommandLineTest, ScriptsPassFailAndKeepTheStoreUnlessFresh) {
  const std::string write = Script("write.json", R"({"steps": [{"store": {"CommandLineKey": 250}}, {"frames": 1}]})");
  const std::string check = Script("check.json", R"({"steps": [
    {"expect": {"read": {"store": "CommandLineKey"}, "equals": 250}},
    {"expect": {"read": {"scene": true}, "equals": "Demo"}}]})");

  Result r = Mainline("--headless --script " + write + " --fresh " + DataDir());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find(R"({"result":"passed","steps":2,"frames":1,)"), std::string::npos) << r.output;

  // The store persists between runs; --scene picks the start scene.
  r = Mainline("--script " + check + " --scene Demo " + DataDir());
  EXPECT_EQ(r.status, 0) << r.output;

  // The same check that just passed now fails, because --fresh starts from an empty store where a
  // missing key reads as 0.
  r = Mainline("--script " + check + " --scene Demo --fresh " + DataDir());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("read 0, expected equals 250"), std::string::npos) << r.output;

  // Without a folder of its own, a fresh start leaves the player's store alone.
  const std::string home = "XDG_DATA_HOME='" + (dir / "home").string() + "'";
  // This store lies under XDG_DATA_HOME, as no --data-dir is given. The 250 written here stands
  // for the player's data in the next two runs.
  EXPECT_EQ(Mainline("--script " + write, home).status, 0);
  const std::string empty =
      Script("empty.json", R"({"steps": [{"expect": {"read": {"store": "CommandLineKey"}, "equals": 0}}]})");
  r = Mainline("--script " + empty + " --fresh --scene Demo", home);
  EXPECT_EQ(r.status, 0) << r.output;
  // Reading 250 again shows that the fresh run before it, which saw 0, neither cleared nor
  // overwrote this store.
  r = Mainline("--script " + check + " --scene Demo", home);
  EXPECT_EQ(r.status, 0) << r.output;

  r = Mainline("--script '" + (dir / "missing.json").string() + "' " + DataDir());
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("cannot read"), std::string::npos) << r.output;
}

// Bytes that are not UTF-8 (cut mid-character, binary) fail the script with a
// message, never an abort: the message shows them escaped.
TEST_F(CommandLineTest, ScriptsWithBytesThatAreNotUtf8FailWithAMessage) {
  // In order: a well-formed two-byte character where JSON wants a value, a byte that UTF-8 does
  // not use, a lead byte whose second byte is missing, and a file that begins with two bytes
  // foreign to UTF-8.
  const char* scripts[] = {
      "{\"steps\": [\xc3\xa9]}",
      "{\"steps\": [{\"run\": \"\xff\"}]}",
      "{\"steps\": [{\"bogus\xc3\": 1}]}",
      "\xfe\xff{",
  };
  for (const char* text : scripts) {
    const Result r = Mainline("--headless --script " + Script("bytes.json", text) + " --fresh " + DataDir());
    EXPECT_EQ(r.status, 1) << text << "\n" << r.output;
    EXPECT_NE(r.output.find("{\"result\":\"failed\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("malformed JSON at byte"), std::string::npos) << r.output;
    // The literal stands for two backslashes and an x: the message shows a byte as \x.., and the
    // JSON line it is printed in doubles the backslash.
    EXPECT_NE(r.output.find("\\\\x"), std::string::npos) << r.output;
  }
}

// Every line is out as soon as it is written: a run killed in the middle of a
// long step has printed its reads and log lines before the kill.
TEST_F(CommandLineTest, AKilledScriptHasPrintedEveryLineBeforeTheKill) {
  const fs::path path = dir / "killed.json";
  // The read is step 0, and the 100000 simulated seconds after it keep the program busy long
  // enough to be killed in mid-step.
  std::ofstream(path) << R"({"steps": [{"read": {"scene": true}}, {"run": 100000}]})";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string data = (dir / "data").string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    // Starting the program without a shell makes child its own process id, so the kill below hits
    // the program itself. The arguments need no quotes for the same reason.
    execl(MAINLINE_BINARY, MAINLINE_BINARY, "--headless", "--scene", "Demo", "--fresh", "--data-dir", data.c_str(),
          "--script", path.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit skips the exit handlers and stream buffers that the child
    // copied from the test process.
    _exit(127);
  }
  // While the parent holds a write end, read can't report end of file, and the loop below would
  // hang if the child died early.
  close(fds[1]);
  // Reads until the read's line is in; a buffered line would only come at the
  // exit, some minutes away.
  std::string output;
  char buf[4096];
  // Searches all the text so far, since the line may arrive split over several reads.
  while (output.find("\"value\":\"Demo\"}") == std::string::npos) {
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    output.append(buf, static_cast<size_t>(n));
  }
  int status = 0;
  // With WNOHANG a result of 0 means that the child has not ended. This must be asked before the
  // kill, as it proves that the line did not come from a flush at exit.
  const bool stillRunning = waitpid(child, &status, WNOHANG) == 0;
  kill(child, SIGKILL);
  // Waits for the killed child to be collected, so that no zombie is left and the folder is no
  // longer in use when TearDown removes it.
  waitpid(child, &status, 0);
  close(fds[0]);
  EXPECT_TRUE(stillRunning) << output;
  EXPECT_NE(output.find(R"({"step":0,"read":{"scene":true},"value":"Demo"})"), std::string::npos) << output;
}

}  // namespace
