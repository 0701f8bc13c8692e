// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// Runs the real program in a virtual X server on a scene of sprite images at
// known places (assets/ beside this file) and checks the screenshot: pictures the
// right way up, tinted by the image colour, cut by the fills, blended without
// darkened edges. Skipped without xvfb-run or a desktop build.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if __has_include(<stb/stb_image.h>)
#define MAINLINE_CAN_READ_PNG 1
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#endif

namespace ml::test {
namespace {

#ifdef MAINLINE_CAN_READ_PNG

struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  int status = -1;
  std::string output;
  const unsigned char* At(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

const Shot& TakeShot() {
  static Shot shot;
  static bool taken = false;
  if (taken) return shot;
  taken = true;
  const std::string assets = (std::filesystem::path(__FILE__).parent_path() / "assets").string();
  const std::string png = ::testing::TempDir() + "mainline_sprite_render.png";
  const std::string log = ::testing::TempDir() + "mainline_sprite_render.log";
  std::remove(png.c_str());
  const std::string command =
      "ALSOFT_DRIVERS=nosuchdriver xvfb-run -a -s \"-screen 0 1280x720x24\" \"" + std::string(MAINLINE_BINARY) +
      "\" --assets \"" + assets + "\" --scene SpriteRenderTest --fresh --data-dir \"" + ::testing::TempDir() +
      "mainline_sprite_render_data\" --screenshot \"" + png + "\" --after 0.2 > \"" + log + "\" 2>&1";
  shot.status = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  shot.output = text.str();
  int channels = 0;
  if (unsigned char* data = stbi_load(png.c_str(), &shot.width, &shot.height, &channels, 3)) {
    shot.rgb.assign(data, data + static_cast<size_t>(shot.width) * shot.height * 3);
    stbi_image_free(data);
  }
  return shot;
}

class SpriteRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run on this machine";
    const Shot& s = TakeShot();
    if (s.output.find("is not available in this build") != std::string::npos)
      GTEST_SKIP() << "this build has no window";
    ASSERT_EQ(s.status, 0) << s.output;
    ASSERT_EQ(s.width, 1280) << s.output;
    ASSERT_EQ(s.height, 720);
  }
  // The pixel at (x, y) is `r g b`, each give or take `tolerance`.
  static void Expect(int x, int y, int r, int g, int b, const char* what, int tolerance = 8) {
    const unsigned char* c = TakeShot().At(x, y);
    const std::string got = std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
    EXPECT_NEAR(c[0], r, tolerance) << what << " at (" << x << ", " << y << "): " << got;
    EXPECT_NEAR(c[1], g, tolerance) << what << " at (" << x << ", " << y << "): " << got;
    EXPECT_NEAR(c[2], b, tolerance) << what << " at (" << x << ", " << y << "): " << got;
  }
};

TEST_F(SpriteRenderTest, PictureIsTheRightWayRoundAndTinted) {
  Expect(50, 50, 255, 0, 0, "top left quarter");
  Expect(150, 50, 0, 255, 0, "top right quarter");
  Expect(50, 150, 0, 0, 255, "bottom left quarter");
  Expect(150, 150, 255, 255, 255, "bottom right quarter");
  Expect(270, 50, 128, 0, 0, "the grey tint on red");
  Expect(370, 150, 128, 128, 128, "the grey tint on white");
}

TEST_F(SpriteRenderTest, FillsCutThePictureWithoutSqueezingIt) {
  // Half a turn clockwise from 12 o'clock is the right half, corners included.
  Expect(635, 5, 255, 255, 0, "radial fill, top right corner");
  Expect(635, 195, 255, 255, 0, "radial fill, bottom right corner");
  Expect(600, 100, 255, 255, 0, "radial fill, right middle");
  Expect(480, 100, 0, 0, 0, "radial fill, left half");
  Expect(445, 5, 0, 0, 0, "radial fill, top left corner");
  // A horizontal fill of one half shows the picture's left half as it is.
  Expect(745, 50, 255, 0, 0, "horizontal fill, red up to the cut");
  Expect(745, 150, 0, 0, 255, "horizontal fill, blue up to the cut");
  Expect(820, 50, 0, 0, 0, "horizontal fill, past the cut");
}

TEST_F(SpriteRenderTest, HalfSeeThroughWhiteOverBlackIsMidGrey) {
  Expect(980, 100, 128, 128, 128, "half see-through white");
}

#else

TEST(SpriteRenderTest, NeedsAPngReader) { GTEST_SKIP() << "stb_image.h is not installed"; }

#endif

}  // namespace
}  // namespace ml::test
