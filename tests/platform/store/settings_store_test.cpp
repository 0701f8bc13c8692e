// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/store/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/log/log.h"

// Tests of the stored settings: reads, persistence across reopen, one file replace per
// frame, and recovery from damaged files. Each test works in its own folder under /tmp.

namespace ml {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, the same as an empty file, so comparing
// two texts does not show that either file exists.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Binary mode writes line breaks and zero bytes exactly as given. The parent folder must already
// exist, because a stream does not create one.
void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Returns 0 when the file cannot be read by stat, so a missing file never matches an existing one.
// stat follows symbolic links, so a link yields the inode of its target.
ino_t Inode(const fs::path& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X's in place, so the name has to be a writable array and not a pointer
    // to a literal.
    char name[] = "/tmp/mainline-store-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir = name;
    Log::SetEcho(false);
    // The log is shared by the whole process and the tests count its lines exactly, so each one
    // starts with none.
    Log::Clear();
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    fs::remove_all(dir, ignored);
    Log::SetEcho(true);
  }
  fs::path Main() const { return dir / "settings.txt"; }
  fs::path Good() const { return dir / "settings.txt.good"; }

  fs::path dir;
};

TEST_F(SettingsStoreTest, AbsentKeysReadZeroOrTheDefaultAndIntsAndFloatsAreSeparate) {
  // In memory only: nothing may appear in the working folder either.
  const fs::path before = fs::current_path();
  // The working folder belongs to the whole process. It moves into the test folder so that a stray
  // relative path would land where the last check looks, and it is put back before TearDown
  // deletes that folder.
  fs::current_path(dir);
  SettingsStore store;
  store.Open("");
  EXPECT_EQ(store.FilePath(), "");
  EXPECT_EQ(store.GetInt("LevelUnlocked"), 0);
  EXPECT_EQ(store.GetFloat("Volume"), 0.0f);
  EXPECT_EQ(store.GetInt("SelectedPlayerIndex", 0), 0);
  EXPECT_EQ(store.GetInt("Booster", 5), 5);
  // Reading with a default must not store it: the read just above returned 5, yet the key is still
  // absent.
  EXPECT_FALSE(store.HasKey("Booster"));

  store.SetInt("Currency", 0);
  store.SetInt("Shared", 4);
  EXPECT_TRUE(store.HasKey("Currency"));
  EXPECT_EQ(store.GetInt("Currency", 9), 0);  // a stored 0 beats the default
  // "Shared" holds only the int 4 at this point, so the float read misses and returns its own
  // default. After SetFloat both values live under the one name.
  EXPECT_EQ(store.GetFloat("Shared", 1.5f), 1.5f);
  store.SetFloat("Shared", 2.5f);
  EXPECT_EQ(store.GetInt("Shared"), 4);
  EXPECT_EQ(store.GetFloat("Shared"), 2.5f);
  EXPECT_EQ(store.GetInt("currency", 7), 7);  // keys are case-sensitive
  store.EndFrame();
  store.Flush();
  fs::current_path(before);
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(SettingsStoreTest, EveryKeyAndValueSurvivesReopenBitForBit) {
  // Neither level exists yet, so the store has to create both folders itself.
  const fs::path nested = dir / "a" / "b";
  // Keys that would break a naive line format: spaces separate fields, line breaks end entries,
  // "100%" and "%20" collide with the escapes themselves, and "end 3" looks like the closing line.
  // The empty key must survive as well.
  const std::vector<std::string> keys = {"LevelUnlocked", "Red Local(Clone)Owned", "100%", "%20", "line\nbreak\r",
                                         "tab\tkey",      "",                      "Zürich", "end 3"};
  // As many values as there are keys, so the loop below uses each one once. They cover both
  // zero-adjacent extremes, both infinities, and fractions with no exact binary form.
  const std::vector<float> floats = {0.1f,
                                     1.0f / 3.0f,
                                     -0.0f,
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  {
    SettingsStore store;
    store.Open(nested.string());
    for (size_t i = 0; i < keys.size(); ++i) {
      // Even positions count down from the largest int and odd ones up from the smallest: position
      // 0 stores 2147483647 and position 1 stores -2147483647.
      store.SetInt(keys[i], i % 2 ? std::numeric_limits<int32_t>::min() + static_cast<int32_t>(i)
                                  : std::numeric_limits<int32_t>::max() - static_cast<int32_t>(i));
      store.SetFloat(keys[i], floats[i % floats.size()]);
    }
    store.SetFloat("NotANumber", std::numeric_limits<float>::quiet_NaN());
    store.EndFrame();
    SettingsStore reopened;
    reopened.Open(nested.string());
    EXPECT_EQ(reopened.Ints(), store.Ints());
    // The float maps cannot be compared whole like the ints: NaN never equals itself, and -0.0
    // equals 0.0, which would hide a lost sign.
    ASSERT_EQ(reopened.Floats().size(), store.Floats().size());
    for (const auto& [key, value] : store.Floats()) {
      SCOPED_TRACE(key);
      ASSERT_TRUE(reopened.HasKey(key));
      if (std::isnan(value)) {
        EXPECT_TRUE(std::isnan(reopened.GetFloat(key)));
      } else {
        // Comparing bits tells -0.0 from 0.0. NaN took the other branch, where only being NaN is
        // required and not the exact bit pattern.
        EXPECT_EQ(std::bit_cast<uint32_t>(reopened.GetFloat(key)), std::bit_cast<uint32_t>(value));
      }
    }
  }
  const std::string text = ReadText(nested / "settings.txt");
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("mainline-settings 1\n", 0), 0u) << text;
  // The leading line break ties the match to the start of a line. The spaces in the key are
  // escaped while the parentheses stay as they are.
  EXPECT_NE(text.find("\nint Red%20Local(Clone)Owned "), std::string::npos) << text;
  // 0.1f must be written in its short form, not as 0.100000001, and still read back to the same
  // bits.
  EXPECT_NE(text.find("\nfloat LevelUnlocked 0.1\n"), std::string::npos) << text;
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SettingsStoreTest, TheFileIsReplacedOnlyAtEndFrameAndOnlyWhenSomethingChanged) {
  SettingsStore store;
  store.Open(dir.string());
  store.SetInt("Currency", 100000);
  store.EndFrame();
  // A second name for the current file keeps its inode alive, so a replace always shows
  // as a new inode under the main name.
  const fs::path probe = dir / "probe";
  auto linkProbe = [&] {
    // Creating a hard link fails if the name is taken, so the old probe goes first. Removing an
    // absent file is no error.
    fs::remove(probe);
    fs::create_hard_link(Main(), probe);
  };
  auto replaced = [&] { return Inode(Main()) != Inode(probe); };
  linkProbe();

  // Fifty steps of 100 take 100000 down to 95000, each reading back the value set just before,
  // with no save in between.
  for (int i = 0; i < 50; ++i) store.SetInt("Currency", store.GetInt("Currency") - 100);
  store.SetFloat("Volume", 0.8f);
  EXPECT_FALSE(replaced()) << "written before the end of the frame";
  EXPECT_EQ(store.GetInt("Currency"), 95000);  // visible at once
  store.EndFrame();
  EXPECT_TRUE(replaced());
  SettingsStore other;
  other.Open(dir.string());
  EXPECT_EQ(other.GetInt("Currency"), 95000);
  EXPECT_EQ(other.GetFloat("Volume"), 0.8f);

  linkProbe();
  // Nothing has changed since the last save, so this call must leave the file alone.
  store.EndFrame();
  store.SetInt("Currency", 95000);  // rewriting a value unchanged is no change
  store.SetFloat("Volume", 0.8f);
  store.EndFrame();
  store.Flush();
  EXPECT_FALSE(replaced());

  store.SetInt("Booster", 0);  // a new key is a change even at 0
  store.Flush();
  EXPECT_TRUE(replaced());
  linkProbe();
  // Flush has already saved the new key, so the end of the frame finds nothing left to write.
  store.EndFrame();
  EXPECT_FALSE(replaced());
  EXPECT_FALSE(fs::exists(dir / "settings.txt.tmp"));
}

TEST_F(SettingsStoreTest, ALinkPlantedUnderATemporaryNameIsNeverWrittenThrough) {
  SettingsStore store;
  store.Open(dir.string());
  store.SetInt("Currency", 5);
  store.Flush();
  const fs::path victim = dir / "victim";
  WriteText(victim, "precious");
  // Opening this name for writing in the ordinary way would follow the link and overwrite the
  // victim's text.
  fs::create_symlink(victim, dir / "settings.txt.tmp");

  store.SetInt("Currency", 7);
  store.Flush();
  EXPECT_EQ(ReadText(victim), "precious");
  // symlink_status examines the link itself, whereas a plain exists call would follow it to the
  // victim.
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "settings.txt.tmp")));
  // Renaming the planted link over the main file would leave the main name pointing at the victim.
  EXPECT_FALSE(fs::is_symlink(Main()));
  SettingsStore other;
  other.Open(dir.string());
  EXPECT_EQ(other.GetInt("Currency"), 7);
  EXPECT_EQ(ReadText(Good()), ReadText(Main()));
  // Checked again because opening the second store touches files too, the good copy among them.
  EXPECT_EQ(ReadText(victim), "precious");
}

TEST_F(SettingsStoreTest, LoadKeepsAGoodCopyAndDropsAnUnfinishedWrite) {
  WriteText(Main(), "mainline-settings 1\nint LevelUnlocked 4\nend 1\n");
  // The leftover holds a newer level but stops in the middle of a line. The complete main file
  // must win, and the leftover must be gone after the load.
  WriteText(dir / "settings.txt.tmp", "mainline-settings 1\nint LevelUnlocked 5\nint Cur");
  SettingsStore store;
  store.Open(dir.string());
  EXPECT_EQ(store.GetInt("LevelUnlocked"), 4);
  EXPECT_FALSE(fs::exists(dir / "settings.txt.tmp"));
  EXPECT_EQ(ReadText(Good()), ReadText(Main()));
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SettingsStoreTest, AMissingFileFallsBackToTheGoodCopy) {
  // What a kill leaves between moving a damaged file aside and the next save.
  WriteText(Good(), "mainline-settings 1\nint LevelUnlocked 9\nend 1\n");
  SettingsStore store;
  store.Open(dir.string());
  EXPECT_EQ(store.GetInt("LevelUnlocked"), 9);
  EXPECT_EQ(Log::Lines().size(), 1u);
  EXPECT_TRUE(Log::Contains("is missing"));
  store.EndFrame();
  // The value has to hold through another open as well, whichever of the two files supplies it.
  SettingsStore reopened;
  reopened.Open(dir.string());
  EXPECT_EQ(reopened.GetInt("LevelUnlocked"), 9);
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path& main)> damage;
  const char* reason;  // part of the log line that says what was wrong
};

TEST_F(SettingsStoreTest, ADamagedFileIsMovedAsideWithOneLogLineAndNothingIsOverwritten) {
  // Builds a damage step that writes the given text. The text is captured by value because the
  // step runs long after this call has returned.
  auto text = [](std::string t) { return [t](const fs::path& main) { WriteText(main, t); }; };
  const std::vector<DamageCase> cases = {
      {"junk bytes", text(std::string("\x7F" "ELF\x02\x01\x00\xFF\xFE\n\x00\x00", 12)), "line 1: not a settings file"},
      {"empty file", text(""), "is empty"},
      {"wrong header", text("mainline-settings 2\nend 0\n"), "line 1: unsupported format version"},
      {"cut mid-line", text("mainline-settings 1\nint LevelUnlocked 3\nint Curr"), "line 3: the line is cut off"},
      {"cut before the end line", text("mainline-settings 1\nint LevelUnlocked 3\n"), "line 3: the end line is missing"},
      {"count disagrees", text("mainline-settings 1\nint A 1\nend 2\n"), "line 3: the end line counts 2"},
      {"bad integer", text("mainline-settings 1\nint A 1\nint Currency 12abc\nend 2\n"), "line 3: bad integer"},
      {"integer too big", text("mainline-settings 1\nint Currency 2147483648\nend 1\n"), "line 2: bad integer"},
      {"bad float", text("mainline-settings 1\nfloat Volume 0,5\nend 1\n"), "line 2: bad float"},
      {"raw control byte in key", text("mainline-settings 1\nint A\tB 1\nend 1\n"), "line 2: unescaped control"},
      {"repeated key", text("mainline-settings 1\nint A 1\nint A 2\nend 2\n"), "line 3: int key \"A\" appears twice"},
      {"text after end", text("mainline-settings 1\nend 0\nint A 1\n"), "line 3: text after the end line"},
      {"folder in its place",
       [](const fs::path& main) {
         // The folder has content, so the test can tell that it was moved whole and not emptied or
         // deleted.
         fs::create_directory(main);
         WriteText(main / "inside", "keep me");
       },
       "is a folder"},
  };
  const std::string goodText = "mainline-settings 1\nint LevelUnlocked 7\nfloat Volume 0.5\nend 2\n";
  for (const DamageCase& c : cases) {
    for (const bool withGood : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (withGood ? ", with a good copy" : ", no good copy"));
      // SetUp makes the folder once per test, so every round clears out what the previous one
      // left.
      fs::remove_all(dir);
      fs::create_directory(dir);
      // Takes the first free name in advance, which forces the store on to corrupt-2 and shows
      // that earlier damaged files are kept.
      WriteText(dir / "settings.txt.corrupt-1", "an earlier damaged file");
      if (withGood) WriteText(Good(), goodText);
      c.damage(Main());
      // Noted before Open, which moves the damaged item away from this path.
      const bool wasFolder = fs::is_directory(Main());
      const std::string damaged = wasFolder ? "" : ReadText(Main());
      Log::Clear();

      SettingsStore store;
      store.Open(dir.string());

      // Must be an ASSERT, as the next line indexes the first entry.
      ASSERT_EQ(Log::Lines().size(), 1u);
      const std::string& line = Log::Lines()[0];
      EXPECT_NE(line.find(Main().string()), std::string::npos) << line;
      EXPECT_NE(line.find(c.reason), std::string::npos) << line;
      EXPECT_NE(line.find("settings.txt.corrupt-2"), std::string::npos) << line;
      EXPECT_EQ(ReadText(dir / "settings.txt.corrupt-1"), "an earlier damaged file");
      if (wasFolder) {
        EXPECT_EQ(ReadText(dir / "settings.txt.corrupt-2" / "inside"), "keep me");
      } else {
        EXPECT_EQ(ReadText(dir / "settings.txt.corrupt-2"), damaged);
      }
      // Only the good copy holds 7 and 0.5, so these values show which source was loaded. Without
      // it both reads give zero.
      EXPECT_EQ(store.GetInt("LevelUnlocked"), withGood ? 7 : 0);
      EXPECT_EQ(store.GetFloat("Volume"), withGood ? 0.5f : 0.0f);
      if (!withGood) {
        EXPECT_TRUE(store.Ints().empty() && store.Floats().empty());
      }

      // A save after the recovery has to leave a sound file: the reopen below adds no log line and
      // moves nothing to corrupt-3, and the recovered level is still there.
      store.SetInt("Currency", 100000);
      store.EndFrame();
      SettingsStore reopened;
      reopened.Open(dir.string());
      EXPECT_EQ(reopened.GetInt("Currency"), 100000);
      EXPECT_EQ(reopened.GetInt("LevelUnlocked"), withGood ? 7 : 0);
      EXPECT_EQ(Log::Lines().size(), 1u);
      EXPECT_FALSE(fs::exists(dir / "settings.txt.corrupt-3"));
    }
  }
}

TEST_F(SettingsStoreTest, ADamagedGoodCopyIsMovedAsideTooAndTheStoreStartsEmpty) {
  WriteText(Main(), "garbage\n");
  // This copy is damaged too: it has no end line. Each file is moved aside under its own name, so
  // both get number 1, and each adds a log line.
  WriteText(Good(), "mainline-settings 1\nint LevelUnlocked 7\n");
  SettingsStore store;
  store.Open(dir.string());
  EXPECT_TRUE(store.Ints().empty());
  ASSERT_EQ(Log::Lines().size(), 2u);
  EXPECT_NE(Log::Lines()[0].find("started empty"), std::string::npos) << Log::Lines()[0];
  EXPECT_EQ(ReadText(dir / "settings.txt.corrupt-1"), "garbage\n");
  EXPECT_EQ(ReadText(dir / "settings.txt.good.corrupt-1"), "mainline-settings 1\nint LevelUnlocked 7\n");
}

TEST_F(SettingsStoreTest, AFolderThatCannotBeMadeKeepsTheStoreInMemory) {
  WriteText(dir / "file", "");
  SettingsStore store;
  // A regular file stands where a parent folder is needed, so creating the folder must fail. The
  // empty FilePath then marks the store as memory only, and later saves log nothing more.
  store.Open((dir / "file" / "sub").string());
  EXPECT_EQ(store.FilePath(), "");
  EXPECT_EQ(Log::Lines().size(), 1u);
  store.SetInt("Currency", 5);
  store.EndFrame();
  store.Flush();
  EXPECT_EQ(store.GetInt("Currency"), 5);
  EXPECT_EQ(Log::Lines().size(), 1u);
}

TEST_F(SettingsStoreTest, AFailedSaveIsLoggedOnceAndRetriedUntilItWorks) {
  const fs::path data = dir / "data";
  SettingsStore store;
  store.Open(data.string());
  store.SetInt("Currency", 1);
  store.EndFrame();
  fs::rename(data, dir / "away");
  WriteText(data, "");  // a file where the folder was: every save fails
  store.SetInt("Currency", 2);
  // Five frames and the Flush make six failed attempts, which together may log only one line.
  for (int frame = 0; frame < 5; ++frame) store.EndFrame();
  store.Flush();
  EXPECT_EQ(Log::Lines().size(), 1u);
  EXPECT_TRUE(Log::Contains("cannot save"));

  fs::remove(data);
  fs::rename(dir / "away", data);
  // No value is set after the folder returns, so the change must have stayed pending through the
  // failures. The returned folder held 1 from the first save, so reading 2 proves a new write.
  store.EndFrame();
  SettingsStore reopened;
  reopened.Open(data.string());
  EXPECT_EQ(reopened.GetInt("Currency"), 2);
}

TEST(SettingsStoreDefaultDirectory, FollowsTheDataHomeThenTheHomeFolder) {
  struct Case {
    const char* dataHome;
    const char* home;
    const char* expected;
  };
  // A data home that is relative, empty or unset is passed over for the home folder. With no
  // usable home either, the result is an empty string.
  const Case cases[] = {
      {"/xdg", "/home/p", "/xdg/mainline"},
      {"relative", "/home/p", "/home/p/.local/share/mainline"},
      {"", "/home/p", "/home/p/.local/share/mainline"},
      {nullptr, "/home/p", "/home/p/.local/share/mainline"},
      {nullptr, "", ""},
      {nullptr, nullptr, ""},
  };
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    // Copied into a string because the pointer from getenv may become invalid once the variable is
    // changed.
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto set = [](const char* name, const char* value) {
    // Null removes the variable, which the cases treat separately from setting it to an empty
    // string.
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  };
  const auto dataHome = saved("XDG_DATA_HOME");
  const auto home = saved("HOME");
  for (const Case& c : cases) {
    set("XDG_DATA_HOME", c.dataHome);
    set("HOME", c.home);
    // EXPECT lets the loop go on after a mismatch, so the lines that restore the real environment
    // are still reached.
    EXPECT_EQ(SettingsStore::DefaultDirectory(), c.expected)
        << "XDG_DATA_HOME=" << (c.dataHome ? c.dataHome : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
  }
  set("XDG_DATA_HOME", dataHome ? dataHome->c_str() : nullptr);
  set("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
}  // namespace ml
