// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "tests/desktop/desktop_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#if defined(MAINLINE_HAS_DESKTOP) && __has_include(<stb_image.h>)
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define MAINLINE_CAN_READ_PNG 1
#endif

namespace ml::test {

bool HaveXvfb() {
  // The static keeps the first answer, so the shell lookup runs once per process.
  static const bool have = std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
  return have;
}

std::string WriteTempFile(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + name;
  // The unnamed stream is destroyed at the end of this statement, which flushes the text before a
  // caller hands the path on.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

Picture RunForPicture(const std::string& name, const std::string& args, const std::string& env) {
  Picture picture;
  const std::string png = ::testing::TempDir() + name + ".png";
  const std::string log = ::testing::TempDir() + name + ".log";
  // A picture left by an earlier run would otherwise be loaded as this run's if the program saved
  // none.
  std::remove(png.c_str());
  // The shell splits `args` as it stands, so callers quote paths inside it themselves.
  const std::string command = env + " xvfb-run -a -s \"-screen 0 1280x1280x24\" \"" + std::string(MAINLINE_BINARY) +
                              "\" " + args + " --screenshot \"" + png + "\" > \"" + log + "\" 2>&1";
  const int raw = std::system(command.c_str());
  // `raw` is a wait status: on Linux an exit with 4 arrives as 1024 and is unpacked to 4.
  picture.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  picture.output = text.str();
#ifdef MAINLINE_CAN_READ_PNG
  int channels = 0;
  // The last 3 forces RGB even from a PNG with alpha, matching the stride in At(); a failed load
  // leaves `rgb` empty.
  if (unsigned char* data = stbi_load(png.c_str(), &picture.width, &picture.height, &channels, 3)) {
    picture.rgb.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 3);
    stbi_image_free(data);
  }
#endif
  return picture;
}

}  // namespace ml::test
