// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/backend/gles/font_atlas.h"

#include <algorithm>
#include <cmath>

#include <stb_truetype.h>

#include "platform/log/log.h"

namespace ml {

namespace {
// Bakes a font's glyphs, a white block and a soft disc into one two-channel texture, and lays out
// quads that sample it. Build packs glyph coverage into the upper rows of a bitmap in memory,
// draws the two shapes below it, derives the halo from the whole bitmap and uploads both, so it
// needs a current GL context. It also fills the sorted glyph table that Find searches; Advance,
// Place and Metrics all rest on that lookup. Glyph measures stay in baked pixels, and the caller's
// scale turns them into screen units.
constexpr int GlyphRows = 640;  // atlas rows for glyphs
// Texels between packed glyphs: a haloed quad reaches HaloTexels past its glyph and
// samples HaloTexels further, so two of them keep clear of the neighbour.
constexpr int Padding = static_cast<int>(2.0f * FontAtlas::HaloTexels) + 2;
constexpr int ExtraRows = 32;   // below them: the white block and the disc
// Coverage at a point in texels (texel centres at +0.5), filtered like the GPU's
// linear sampling with clamped edges.
float Bilinear(const std::vector<unsigned char>& c, int w, int h, float x, float y) {
  // Moves from texel centres to whole indices: x = 2.5 becomes 2.0 and reads texel 2 alone, while
  // x = 3.0 becomes 2.5 and blends texels 2 and 3 equally.
  x -= 0.5f;
  y -= 0.5f;
  const float fx = std::floor(x), fy = std::floor(y);
  const float tx = x - fx, ty = y - fy;
  auto at = [&](int i, int j) {
    i = std::clamp(i, 0, w - 1);
    j = std::clamp(j, 0, h - 1);
    return static_cast<float>(c[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)]);
  };
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
  const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
  return top + (bottom - top) * ty;
}

// The outline's halo, baked once: for each texel the largest coverage on two rings
// `reach` and half of it away (twelve taps) and under it. Drawn text then reads
// glyph and halo in one sample instead of thirteen.
std::vector<unsigned char> BakeHalo(const std::vector<unsigned char>& c, int w, int h, float reach) {
  std::vector<unsigned char> halo(c.size(), 0);
  // Rows and columns with any coverage, so that empty stretches are skipped whole.
  const int r = static_cast<int>(std::ceil(reach)) + 1;
  // The extra row and column of zeros at the top and left let the recurrence and the box query run
  // without special cases at the edges.
  std::vector<int> sums(static_cast<size_t>((w + 1) * (h + 1)), 0);  // summed area of "covered"
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      sums[static_cast<size_t>((y + 1) * (w + 1) + x + 1)] = (c[static_cast<size_t>(y * w + x)] ? 1 : 0) +
                                                             sums[static_cast<size_t>(y * (w + 1) + x + 1)] +
                                                             sums[static_cast<size_t>((y + 1) * (w + 1) + x)] -
                                                             sums[static_cast<size_t>(y * (w + 1) + x)];
  auto anyIn = [&](int x0, int y0, int x1, int y1) {  // inclusive box, clamped
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, w - 1);
    y1 = std::min(y1, h - 1);
    // The total down to the bottom right corner, less the strip above and the strip to the left,
    // plus the corner that both strips took away.
    return sums[static_cast<size_t>((y1 + 1) * (w + 1) + x1 + 1)] - sums[static_cast<size_t>(y0 * (w + 1) + x1 + 1)] -
               sums[static_cast<size_t>((y1 + 1) * (w + 1) + x0)] + sums[static_cast<size_t>(y0 * (w + 1) + x0)] >
           0;
  };
  // The diagonal taps use 0.7 on each axis, a distance of about 0.99, so the outer ring is nearly
  // round.
  const float taps[12][2] = {{1, 0},     {-1, 0},    {0, 1},     {0, -1},  {0.7f, 0.7f}, {-0.7f, 0.7f},
                             {0.7f, -0.7f}, {-0.7f, -0.7f}, {0.5f, 0}, {-0.5f, 0}, {0, 0.5f},     {0, -0.5f}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // With a reach of 4.5, r is 6. A tap blends texels at most 5 away, so an empty box means
      // that each tap would read zero and the halo can keep its initial 0.
      if (!anyIn(x - r, y - r, x + r, y + r)) continue;
      const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
      float most = static_cast<float>(c[static_cast<size_t>(y * w + x)]);
      for (const auto& t : taps) most = std::max(most, Bilinear(c, w, h, cx + t[0] * reach, cy + t[1] * reach));
      // The cast truncates, so adding 0.5 first rounds to the nearest value: 127.6 becomes 128.
      halo[static_cast<size_t>(y * w + x)] = static_cast<unsigned char>(std::clamp(most + 0.5f, 0.0f, 255.0f));
    }
  return halo;
}

}  // namespace

FontAtlas::~FontAtlas() {
  // Deleting needs the GL context to be still current; a texture of 0 means Build never created
  // one.
  if (texture) glDeleteTextures(1, &texture);
}

// May be called again: the glyph table is rebuilt and the texture name reused. Without a usable
// font, ascent and descent keep their earlier values.
bool FontAtlas::Build(const std::vector<unsigned char>& ttf, float bakedHeight) {
  pixelHeight = bakedHeight;
  height = GlyphRows + ExtraRows;
  std::vector<unsigned char> pixels(static_cast<size_t>(width * height), 0);
  glyphs.clear();
  hasGlyphs = false;

  stbtt_fontinfo info;
  if (!ttf.empty() && stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    stbtt_pack_context pack;
    // The packer is told of GlyphRows rows, not the full height, so no glyph can land in the rows
    // kept for the block and the disc.
    if (stbtt_PackBegin(&pack, pixels.data(), width, GlyphRows, width, Padding, nullptr)) {
      // First code point and count: 32..126 and 160..255, leaving out the control codes between
      // them.
      const int ranges[][2] = {{32, 95}, {160, 96}};
      for (const auto& range : ranges) {
        std::vector<stbtt_packedchar> chars(static_cast<size_t>(range[1]));
        // A failure here only warns; the entries of the range still go into the table and the font
        // still counts as usable.
        if (!stbtt_PackFontRange(&pack, ttf.data(), 0, pixelHeight, range[0], range[1], chars.data())) {
          Log::Warning("renderer: some glyphs did not fit the font atlas");
        }
        for (int i = 0; i < range[1]; ++i) {
          const stbtt_packedchar& c = chars[static_cast<size_t>(i)];
          glyphs.push_back({static_cast<uint32_t>(range[0] + i), float(c.x0), float(c.y0), float(c.x1), float(c.y1),
                            c.xoff, c.yoff, c.xoff2, c.yoff2, c.xadvance});
        }
      }
      stbtt_PackEnd(&pack);
      int a = 0, d = 0, gap = 0;
      stbtt_GetFontVMetrics(&info, &a, &d, &gap);
      // This scale makes ascent and descent add up to pixelHeight. The font gives descent as
      // negative below the baseline, hence the sign change.
      const float s = stbtt_ScaleForPixelHeight(&info, pixelHeight);
      ascent = static_cast<float>(a) * s;
      descent = static_cast<float>(-d) * s;
      hasGlyphs = true;
    }
  } else {
    Log::Warning("renderer: no usable font; text is not drawn");
  }
  // Find's binary search needs this order. The ranges above already arrive ascending; the sort
  // keeps that true if they are changed.
  std::sort(glyphs.begin(), glyphs.end(), [](const Glyph& x, const Glyph& y) { return x.codepoint < y.codepoint; });

  // White block at (0..8, GlyphRows..+8), disc in the 32 x 32 cell at x 32.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pixels[static_cast<size_t>((GlyphRows + y) * width + x)] = 255;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - 16.0f) / 16.0f;
      const float dy = (static_cast<float>(y) + 0.5f - 16.0f) / 16.0f;
      const float r = std::sqrt(dx * dx + dy * dy);
      // Full coverage out to 0.6 of the radius, then a straight fade to zero at the rim; at r =
      // 0.8 it is about half.
      const float v = std::clamp((1.0f - r) * 2.5f, 0.0f, 1.0f);
      pixels[static_cast<size_t>((GlyphRows + y) * width + 32 + x)] = static_cast<unsigned char>(v * 255.0f);
    }
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // The middle of the 8 x 8 block, texel position (4, 644), so linear filtering blends only white
  // texels.
  whiteUv = {4.0f / w, (static_cast<float>(GlyphRows) + 4.0f) / h};
  discUv = {32.0f / w, static_cast<float>(GlyphRows) / h, 64.0f / w, (static_cast<float>(GlyphRows) + 32.0f) / h};

  if (!texture) glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are tightly packed. At 1024 texels of two bytes the default alignment of 4 would fit too,
  // but 1 holds for any width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Red: the glyphs' coverage; green: their outline's halo.
  const std::vector<unsigned char> halo = BakeHalo(pixels, width, height, HaloTexels);
  std::vector<unsigned char> texels(pixels.size() * 2);
  for (size_t i = 0; i < pixels.size(); ++i) {
    texels[i * 2] = pixels[i];
    texels[i * 2 + 1] = halo[i];
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, width, height, 0, GL_RG, GL_UNSIGNED_BYTE, texels.data());
  // The default minifying filter expects mipmaps; only level 0 is uploaded, so without this the
  // texture would be incomplete and not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return hasGlyphs;
}

const FontAtlas::Glyph* FontAtlas::Find(uint32_t codepoint) const {
  auto it = std::lower_bound(glyphs.begin(), glyphs.end(), codepoint,
                             [](const Glyph& g, uint32_t c) { return g.codepoint < c; });
  return it != glyphs.end() && it->codepoint == codepoint ? &*it : nullptr;
}

float FontAtlas::Advance(uint32_t codepoint, float scale) const {
  const Glyph* g = Find(codepoint);
  if (!g) g = Find(' ');
  // With no space glyph either, as when no font was loaded, an advance is 0.3 of the baked height:
  // 48 at scale 0.5 gives 7.2.
  return g ? g->advance * scale : pixelHeight * 0.3f * scale;
}

bool FontAtlas::Place(uint32_t codepoint, glm::vec2& pen, float scale, GlyphQuad& out, bool halo) const {
  const Glyph* g = Find(codepoint);
  if (!g) {
    // `out` is left untouched on this path, so the caller must not draw it.
    pen.x += Advance(' ', scale);
    return false;
  }
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  out.min = {pen.x + g->xoff * scale, pen.y + g->yoff * scale};
  out.max = {pen.x + g->xoff2 * scale, pen.y + g->yoff2 * scale};
  out.uvMin = {g->x0 / w, g->y0 / h};
  out.uvMax = {g->x1 / w, g->y1 / h};
  if (halo) {
    // Screen and atlas rectangles grow by the same 4.5 texels, so the glyph keeps its size and
    // place: at scale 0.5 each side moves out by 2.25 units.
    const glm::vec2 grow(HaloTexels * scale), uvGrow(HaloTexels / w, HaloTexels / h);
    out.min -= grow;
    out.max += grow;
    out.uvMin -= uvGrow;
    out.uvMax += uvGrow;
  }
  pen.x += g->advance * scale;
  // Also false for a glyph whose atlas box is empty, though the pen has moved by its own advance.
  return g->x1 > g->x0;
}

FontMetricsView FontAtlas::Metrics() const {
  // Scale 1 keeps advances in baked pixels, the unit of the other three values.
  return {[this](uint32_t codepoint) { return Advance(codepoint, 1.0f); }, pixelHeight, ascent, descent};
}

}  // namespace ml
