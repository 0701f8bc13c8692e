// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The real game in a virtual X server, driven by the scripts in scripts/: a
// picture of level 1 during a run, landscape and portrait, one of the
// level-complete screen, and two of the trial level's welcome fade. Each script runs twice, the second time ending in a step
// that hides a part of the UI: the frame is the same, so the two pictures show
// what that part drew and what lies behind it. Regions are checked loosely (the
// HUD's layout may change; its corners and bottom keep controls). Sound plays
// through OpenAL's null device. Skipped without xvfb-run or a desktop build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/desktop/desktop_run.h"

namespace ml::test {
namespace {

#if defined(MAINLINE_HAS_DESKTOP) && __has_include(<stb_image.h>)

// A part of a picture in fractions of its width and height.
struct Area {
  float x0, y0, x1, y1;
};

struct Colour {
  double r = 0, g = 0, b = 0;
};

// Calls `f(x, y)` for every pixel of `area`.
template <class F>
void ForEach(const Picture& p, const Area& area, F f) {
  const int x0 = static_cast<int>(area.x0 * p.width), x1 = static_cast<int>(area.x1 * p.width);
  const int y0 = static_cast<int>(area.y0 * p.height), y1 = static_cast<int>(area.y1 * p.height);
  for (int y = std::max(y0, 0); y < std::min(y1, p.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, p.width); ++x) f(x, y);
}

int Pixels(const Picture& p, const Area& area) {
  int n = 0;
  ForEach(p, area, [&](int, int) { ++n; });
  return n;
}

Colour Mean(const Picture& p, const Area& area) {
  Colour c;
  const int n = Pixels(p, area);
  ForEach(p, area, [&](int x, int y) {
    const unsigned char* px = p.At(x, y);
    c.r += px[0];
    c.g += px[1];
    c.b += px[2];
  });
  if (n > 0) c = {c.r / n, c.g / n, c.b / n};
  return c;
}

int Distance(const unsigned char* a, const unsigned char* b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// Pixels of `area` whose colour differs by more than `threshold` in some channel.
int Differing(const Picture& a, const Picture& b, const Area& area, int threshold = 6) {
  int n = 0;
  ForEach(a, area, [&](int x, int y) { n += Distance(a.At(x, y), b.At(x, y)) > threshold ? 1 : 0; });
  return n;
}

std::string Describe(const Colour& c) {
  std::ostringstream s;
  s << "(" << static_cast<int>(c.r) << ", " << static_cast<int>(c.g) << ", " << static_cast<int>(c.b) << ")";
  return s.str();
}

// The same run twice: as scripted, and with the object at `hide` switched off
// after the script's last step.
struct ShotPair {
  Picture full, bare;
};

const ShotPair& Shots(const std::string& name, const std::string& script, int width, int height,
                      const std::string& hide) {
  static std::map<std::string, ShotPair> taken;
  auto it = taken.find(name);
  if (it != taken.end()) return it->second;
  const std::string path = (std::filesystem::path(__FILE__).parent_path() / "scripts" / script).string();
  std::ifstream in(path);
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_discarded() && doc.contains("steps"))
    doc["steps"].push_back({{"call", {{"object", hide}, {"op", "SetActive"}, {"arg", false}}}});
  const std::string bareScript = WriteTempFile(name + "_bare.json", doc.dump());
  const std::string size = " --width " + std::to_string(width) + " --height " + std::to_string(height) + " --fresh";
  ShotPair& pair = taken[name];
  pair.full = RunForPicture(name, "--script \"" + path + "\"" + size, "ALSOFT_DRIVERS=null");
  pair.bare = RunForPicture(name + "_bare", "--script \"" + bareScript + "\"" + size, "ALSOFT_DRIVERS=null");
  return pair;
}

void ExpectRan(const Picture& p, int width, int height) {
  EXPECT_EQ(p.status, 0) << p.output;
  EXPECT_NE(p.output.find("{\"result\":\"passed\""), std::string::npos) << p.output;
  ASSERT_TRUE(p.Loaded()) << p.output;
  ASSERT_EQ(p.width, width);
  ASSERT_EQ(p.height, height);
}

// ---- a run of level 1 ------------------------------------------------------------

struct Window {
  const char* name;
  int width, height;
};
void PrintTo(const Window& w, std::ostream* os) { *os << w.name << " " << w.width << "x" << w.height; }

class GamePlayShotTest : public ::testing::TestWithParam<Window> {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "no xvfb-run on this machine";
    const ShotPair& s = Get();
    ExpectRan(s.full, GetParam().width, GetParam().height);
    ExpectRan(s.bare, GetParam().width, GetParam().height);
  }
  static const ShotPair& Get() {
    return Shots(std::string("mainline_gameplay_") + GetParam().name, "gameplay_run.json", GetParam().width,
                 GetParam().height, "/HUD");
  }
};

TEST_P(GamePlayShotTest, PictureIsNotBlank) {
  const Picture& p = Get().full;
  std::map<int, int> counts;  // colours at 4 bits a channel
  ForEach(p, {0, 0, 1, 1}, [&](int x, int y) {
    const unsigned char* c = p.At(x, y);
    ++counts[(c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4)];
  });
  int most = 0;
  for (const auto& [colour, n] : counts) most = std::max(most, n);
  EXPECT_GE(counts.size(), 24u);
  EXPECT_LT(most, p.width * p.height * 7 / 10) << "one colour covers most of the picture";
}

TEST_P(GamePlayShotTest, SkyAndGroundHaveTheirOwnColours) {
  const Picture& world = Get().bare;  // the 3D world without the HUD over it
  const Colour sky = Mean(world, {0.05f, 0.01f, 0.95f, 0.08f});
  const Colour ground = Mean(world, {0.02f, 0.88f, 0.14f, 0.98f});
  EXPECT_GT(std::abs(sky.r - ground.r) + std::abs(sky.g - ground.g) + std::abs(sky.b - ground.b), 60.0)
      << "sky " << Describe(sky) << ", ground " << Describe(ground);
  EXPECT_GT(sky.b, sky.r + 30) << "level 1's sky is blue: " << Describe(sky);
}

TEST_P(GamePlayShotTest, HudDrawsTheCashCornerAndTheControlsBelow) {
  const ShotPair& s = Get();
  // The train, in the middle, is the player's to watch: no HUD there, and the
  // two runs drew the same world.
  const Area train{0.47f, 0.32f, 0.53f, 0.46f};
  EXPECT_LE(Differing(s.full, s.bare, train), Pixels(s.full, train) / 50) << "the two runs did not draw the same frame";
  // The cash label, top right.
  EXPECT_GT(Differing(s.full, s.bare, {0.75f, 0.0f, 1.0f, 0.15f}), 300);
  // The throttle and the consumables' buttons in the bottom part.
  EXPECT_GT(Differing(s.full, s.bare, {0.0f, 0.8f, 1.0f, 1.0f}), 1500);
}

TEST_P(GamePlayShotTest, SoundPlaysThroughTheNullDevice) {
  const std::string& out = Get().full.output;
  EXPECT_EQ(out.find("audio: no sound device"), std::string::npos) << out;
  EXPECT_EQ(out.find("the sound device did not start"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Windows, GamePlayShotTest,
                         ::testing::Values(Window{"landscape", 1280, 720}, Window{"portrait", 720, 1280}),
                         [](const ::testing::TestParamInfo<Window>& window) { return window.param.name; });

// ---- the level-complete screen -----------------------------------------------------

class LevelCompleteShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "no xvfb-run on this machine";
    ExpectRan(Get().full, 1280, 720);
    ExpectRan(Get().bare, 1280, 720);
  }
  static const ShotPair& Get() {
    return Shots("mainline_level_complete", "level_complete.json", 1280, 720, "/LevelComplete/Panel");
  }
};

TEST_F(LevelCompleteShotTest, PanelCoversTheMiddleWithItsTextAndButtons) {
  const ShotPair& s = Get();
  // The panel spans 8% to 92% across and 5% to 95% down.
  const Area inside{0.12f, 0.08f, 0.88f, 0.92f};
  EXPECT_GT(Differing(s.full, s.bare, inside), Pixels(s.full, inside) * 9 / 10) << "no panel over the screen";
  const Area margin{0.0f, 0.2f, 0.06f, 0.8f};
  EXPECT_LT(Differing(s.full, s.bare, margin), Pixels(s.full, margin) / 100) << "the panel reaches the edge";

  // On the panel: its banner, figures and buttons, away from the panel's colour.
  const Colour panel = Mean(s.full, {0.1f, 0.3f, 0.2f, 0.7f});  // the panel's plain left part
  const unsigned char plain[3] = {static_cast<unsigned char>(panel.r), static_cast<unsigned char>(panel.g),
                                  static_cast<unsigned char>(panel.b)};
  int marked = 0;
  ForEach(s.full, inside, [&](int x, int y) { marked += Distance(s.full.At(x, y), plain) > 60 ? 1 : 0; });
  EXPECT_GT(marked, Pixels(s.full, inside) * 3 / 100) << "a bare panel, " << Describe(panel);
}

// ---- the trial level's welcome fade -----------------------------------------------

// Each picture is taken at the darkest moment of the fade, and again with the fade's
// image switched off.
class TrialFadeShotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "no xvfb-run on this machine";
    for (const ShotPair* s : {&Running(), &Paused()}) {
      ExpectRan(s->full, 720, 1280);
      ExpectRan(s->bare, 720, 1280);
    }
  }
  static const ShotPair& Running() { return Shots("mainline_trial_fade", "trial_fade.json", 720, 1280, "/HUD/Fade"); }
  static const ShotPair& Paused() {
    return Shots("mainline_trial_fade_paused", "trial_fade_paused.json", 720, 1280, "/HUD/Fade");
  }
};

TEST_F(TrialFadeShotTest, TheTrackStaysInSightAndPanelsDrawOverTheFade) {
  // The train and the track ahead, in the middle of the screen: the fade leaves them be.
  const Area middle{0.3f, 0.3f, 0.7f, 0.6f};
  EXPECT_LE(Differing(Running().full, Running().bare, middle, 24), Pixels(Running().full, middle) / 20)
      << "the fade blacks the track out: " << Describe(Mean(Running().full, middle)) << " against "
      << Describe(Mean(Running().bare, middle));
  // The pause panel opened over the fade is drawn as it is without one.
  const Area window{0.2f, 0.3f, 0.8f, 0.7f};
  EXPECT_LE(Differing(Paused().full, Paused().bare, window, 24), Pixels(Paused().full, window) / 20)
      << "the fade darkens the pause panel: " << Describe(Mean(Paused().full, window)) << " against "
      << Describe(Mean(Paused().bare, window));
}

#else

TEST(GamePlayShotTest, NeedsTheDesktopBuild) { GTEST_SKIP() << "this build has no desktop front end"; }

#endif

}  // namespace
}  // namespace ml::test
