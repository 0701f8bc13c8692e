// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// Runs the real program in a virtual X server, takes a screenshot of the render
// test scene and checks what is in the picture. Skipped where the build has no
// desktop front end or the machine has no xvfb-run.
#include <gtest/gtest.h>

#include <string>

#include "tests/desktop/desktop_run.h"

namespace ml::test {
namespace {

#if defined(MAINLINE_HAS_DESKTOP) && __has_include(<stb_image.h>)

const Picture& Shot() {
  // No sound driver on purpose: the game must then run silent after one log line.
  static const Picture picture =
      RunForPicture("mainline_render_test",
                    "--assets \"" MAINLINE_DESKTOP_TEST_ASSETS "\" --scene RenderTest --fresh --after 0.5",
                    "ALSOFT_DRIVERS=nosuchdriver");
  return picture;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "no xvfb-run on this machine";
    const Picture& p = Shot();
    ASSERT_EQ(p.status, 0) << p.output;
    ASSERT_EQ(p.width, 1280) << p.output;
    ASSERT_EQ(p.height, 720);
  }
};

TEST_F(ScreenshotTest, SkyIsBlueAboveAGreenGround) {
  const Picture& p = Shot();
  const unsigned char* sky = p.At(900, 80);
  const unsigned char* ground = p.At(1100, 600);
  EXPECT_GT(sky[2], sky[0] + 60) << "sky pixel " << int(sky[0]) << "," << int(sky[1]) << "," << int(sky[2]);
  EXPECT_GT(ground[1], ground[2] + 40) << "ground pixel " << int(ground[0]) << "," << int(ground[1]) << ","
                                       << int(ground[2]);
}

TEST_F(ScreenshotTest, TrackBoxAndLabelAreDrawn) {
  const Picture& p = Shot();
  // The track runs up the middle of the bottom edge: sleepers and rails are not grass.
  const unsigned char* track = p.At(640, 690);
  EXPECT_FALSE(track[1] > track[0] + 40 && track[1] > track[2] + 40) << "grass where the track should be";
  // The red box left of the track.
  const unsigned char* box = p.At(510, 315);
  EXPECT_GT(box[0], box[1] + 80);
  // The label's light letters on its dark panel (top left, 320 x 80 reference pixels).
  int light = 0, dark = 0;
  for (int y = 25; y < 95; ++y)
    for (int x = 25; x < 335; ++x) {
      const unsigned char* c = p.At(x, y);
      if (c[0] > 200 && c[1] > 200 && c[2] > 200) ++light;
      if (c[0] < 70 && c[1] < 70 && c[2] < 90) ++dark;
    }
  EXPECT_GT(light, 300);
  EXPECT_GT(dark, 10000);
}

TEST_F(ScreenshotTest, RunsSilentWithoutASoundDevice) {
  const std::string& out = Shot().output;
  EXPECT_NE(out.find("audio: no sound device; the game runs silent"), std::string::npos) << out;
  EXPECT_NE(out.find("screenshot: wrote"), std::string::npos) << out;
}

// A script drives the window and the picture is of the frame it ends on, even
// when it fails (the status says so); --bench draws every frame on the way.
TEST(ScriptScreenshotTest, ScriptEndsInAPictureEvenWhenItFails) {
  if (!HaveXvfb()) GTEST_SKIP() << "no xvfb-run on this machine";
  const std::string script = WriteTempFile("mainline_failing_script.json", R"({"steps": [
    {"frames": 3},
    {"expect": {"read": {"scene": true}, "equals": "Elsewhere"}}]})");
  const Picture p = RunForPicture("mainline_failing_script",
                                  "--assets \"" MAINLINE_DESKTOP_TEST_ASSETS "\" --scene RenderTest --fresh --bench "
                                  "--script \"" + script + "\"",
                                  "ALSOFT_DRIVERS=null");
  EXPECT_EQ(p.status, 1) << p.output;
  EXPECT_NE(p.output.find("\"result\":\"failed\""), std::string::npos) << p.output;
  EXPECT_NE(p.output.find("screenshot: wrote"), std::string::npos) << p.output;
  EXPECT_NE(p.output.find("window: 3 frames"), std::string::npos) << p.output;
  ASSERT_TRUE(p.Loaded()) << p.output;
  // The render scene's red box is there: a drawn frame, not a cleared one.
  const unsigned char* box = p.At(510, 315);
  EXPECT_GT(box[0], box[1] + 80);
}

#else

TEST(ScreenshotTest, NeedsTheDesktopBuild) { GTEST_SKIP() << "this build has no desktop front end"; }

#endif

}  // namespace
}  // namespace ml::test
