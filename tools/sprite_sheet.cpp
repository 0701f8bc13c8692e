// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// mainline_sprite_sheet: draws every ".sprite.json" recipe under a folder into one
// PNG contact sheet, each sprite at its own size over a checkerboard (so its
// transparency shows) with its path written under it, in path order.
//
//   mainline_sprite_sheet <folder> <sheet.png> [--width pixels] [--dark]
//
// A recipe that fails is reported on stderr and left out; the exit code is then 1.
#include <stb_easy_font.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/asset_store.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_raster.h"

namespace {

namespace fs = std::filesystem;

struct Sheet {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  void Resize(int w, int h, bool dark) {
    width = w;
    height = h;
    rgb.assign(static_cast<size_t>(w) * h * 3, dark ? 40 : 236);
  }
  uint8_t* At(int x, int y) { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  void Fill(int x0, int y0, int x1, int y1, const uint8_t c[3]) {
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(width, x1); ++x) std::copy(c, c + 3, At(x, y));
  }
};

// A checkerboard of 8-pixel squares under the sprite, then the sprite over it.
void Place(Sheet& sheet, const ml::Sprite& s, int left, int top, bool dark) {
  const uint8_t lightSquares[2] = {200, 168}, darkSquares[2] = {72, 56};
  const uint8_t* squares = dark ? darkSquares : lightSquares;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const uint8_t* p = &s.pixels[(static_cast<size_t>(y) * s.width + x) * 4];
      const int under = squares[((x / 8) + (y / 8)) % 2];
      uint8_t* out = sheet.At(left + x, top + y);
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>((p[c] * p[3] + under * (255 - p[3]) + 127) / 255);
    }
  }
}

void Label(Sheet& sheet, const std::string& text, int left, int top, bool dark) {
  std::vector<char> chars(text.begin(), text.end());
  chars.push_back('\0');
  std::vector<char> buffer(text.size() * 300 + 1000);
  const int quads =
      stb_easy_font_print(0.0f, 0.0f, chars.data(), nullptr, buffer.data(), static_cast<int>(buffer.size()));
  const uint8_t ink[3] = {static_cast<uint8_t>(dark ? 230 : 30), static_cast<uint8_t>(dark ? 230 : 30),
                          static_cast<uint8_t>(dark ? 230 : 30)};
  struct Vertex {
    float x, y, z;
    unsigned char color[4];
  };
  const Vertex* v = reinterpret_cast<const Vertex*>(buffer.data());
  for (int q = 0; q < quads; ++q) {
    const Vertex& a = v[q * 4];
    const Vertex& c = v[q * 4 + 2];
    sheet.Fill(left + static_cast<int>(a.x), top + static_cast<int>(a.y), left + static_cast<int>(c.x),
               top + static_cast<int>(c.y), ink);
  }
}

int Usage() {
  std::fprintf(stderr, "usage: mainline_sprite_sheet <folder> <sheet.png> [--width pixels] [--dark]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const fs::path folder = argv[1];
  const std::string out = argv[2];
  int sheetWidth = 1400;
  bool dark = false;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--width" && i + 1 < argc)
      sheetWidth = std::max(64, std::atoi(argv[++i]));
    else if (a == "--dark")
      dark = true;
    else
      return Usage();
  }
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    std::fprintf(stderr, "mainline_sprite_sheet: %s is not a folder\n", folder.c_str());
    return 2;
  }
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.size() > 12 && name.compare(name.size() - 12, 12, ".sprite.json") == 0)
      files.push_back(fs::relative(entry.path(), folder).generic_string());
  }
  std::sort(files.begin(), files.end());

  // Files are read through the asset store, as the game reads them.
  ml::AssetStore store;
  store.SetRoot(folder.string());
  struct Entry {
    std::string name;
    ml::Sprite sprite;
    int x = 0, y = 0;
  };
  std::vector<Entry> entries;
  bool failed = false;
  for (const std::string& file : files) {
    std::string text, error;
    Entry e;
    e.name = file.substr(0, file.size() - 12);
    if (!store.ReadText(file, text, error) || !ml::RenderSpriteRecipe(text, file, e.sprite, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      failed = true;
      continue;
    }
    entries.push_back(std::move(e));
  }

  // Shelves: left to right, a new row when the next one does not fit.
  const int gap = 16, labelHeight = 14;
  int x = gap, y = gap, rowHeight = 0, widest = 0;
  for (Entry& e : entries) {
    const int cell = std::max(e.sprite.width, stb_easy_font_width(e.name.data()));
    if (x > gap && x + cell + gap > sheetWidth) {
      x = gap;
      y += rowHeight + labelHeight + gap;
      rowHeight = 0;
    }
    e.x = x;
    e.y = y;
    x += cell + gap;
    widest = std::max(widest, x);
    rowHeight = std::max(rowHeight, e.sprite.height);
  }
  Sheet sheet;
  sheet.Resize(std::max(widest, 64), y + rowHeight + labelHeight + gap, dark);
  for (const Entry& e : entries) {
    Place(sheet, e.sprite, e.x, e.y, dark);
    Label(sheet, e.name, e.x, e.y + e.sprite.height + 3, dark);
  }
  if (!stbi_write_png(out.c_str(), sheet.width, sheet.height, 3, sheet.rgb.data(), sheet.width * 3)) {
    std::fprintf(stderr, "mainline_sprite_sheet: could not write %s\n", out.c_str());
    return 2;
  }
  std::printf("%zu sprites -> %s (%d x %d)\n", entries.size(), out.c_str(), sheet.width, sheet.height);
  return failed ? 1 : 0;
}
