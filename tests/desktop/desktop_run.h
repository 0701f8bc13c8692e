// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>
#include <vector>

namespace ml::test {

// A screenshot of the real program and what it printed.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // rows from the top, 3 bytes a pixel
  int status = -1;                 // the program's exit status (-1: did not run)
  std::string output;              // standard output and error together

  bool Loaded() const { return !rgb.empty(); }
  // Red, green, blue at (x, y) from the top left, 0..255.
  const unsigned char* At(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

// Whether this machine can run the program in a virtual X server.
bool HaveXvfb();
// Runs the program under xvfb-run (a 1280 x 1280 screen, so that both a landscape
// and a portrait window fit) with `args`, then `--screenshot` into the test's
// temporary folder as `name`.png, and reads the picture back. `env` goes before
// the command ("ALSOFT_DRIVERS=null").
Picture RunForPicture(const std::string& name, const std::string& args, const std::string& env = "");
// Writes `text` into the temporary folder as `name` and returns its path.
std::string WriteTempFile(const std::string& name, const std::string& text);

}  // namespace ml::test
