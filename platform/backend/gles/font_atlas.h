// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "platform/ui/text_layout.h"

namespace ml {

// One glyph placed on a line: the rectangle (y down) and its atlas coordinates.
struct GlyphQuad {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
};

// A two-channel texture holding a TrueType font baked at one pixel height
// (printable ASCII and Latin-1), a white block for plain rectangles and a soft
// disc for particles, as coverage in red; green is that coverage spread by the
// halo's reach, for outlines. Text of any size scales the baked glyphs.
class FontAtlas {
 public:
  // The outline's reach round a glyph, in baked pixels (a tenth of the baked height);
  // glyphs are packed this far apart, so a halo never takes in a neighbour.
  static constexpr float HaloTexels = 4.5f;
  FontAtlas() = default;
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Bakes `ttf` (the bytes of a font file) and uploads the texture. Without a
  // usable font the atlas still has its white block and disc, and text draws as nothing.
  bool Build(const std::vector<unsigned char>& ttf, float pixelHeight);
  GLuint Texture() const { return texture; }
  bool HasGlyphs() const { return hasGlyphs; }

  // Places `codepoint` at pen position `pen` (x on the baseline, y the baseline,
  // screen units, y down) at `scale` x the baked size and moves the pen on. False
  // for a glyph the atlas lacks (the pen still moves by a space). `halo` widens
  // the quad by HaloTexels all round (screen units and uv alike), room for an outline.
  bool Place(uint32_t codepoint, glm::vec2& pen, float scale, GlyphQuad& out, bool halo = false) const;
  float Advance(uint32_t codepoint, float scale) const;
  float BakedHeight() const { return pixelHeight; }
  // The metrics text is set by (valid while the atlas lives).
  FontMetricsView Metrics() const;
  float Ascent() const { return ascent; }    // baked pixels above the baseline
  float Descent() const { return descent; }  // baked pixels below it (positive)
  glm::vec2 WhiteUv() const { return whiteUv; }
  glm::vec4 DiscUv() const { return discUv; }  // min.xy, max.xy

 private:
  struct Glyph {
    uint32_t codepoint = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;        // atlas pixels
    float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;  // baked pixels from the pen
    float advance = 0;
  };
  const Glyph* Find(uint32_t codepoint) const;

  GLuint texture = 0;
  bool hasGlyphs = false;
  float pixelHeight = 48.0f;
  float ascent = 36.0f;
  float descent = 12.0f;
  int width = 1024;
  int height = 0;
  std::vector<Glyph> glyphs;  // sorted by codepoint
  glm::vec2 whiteUv{0.0f};
  glm::vec4 discUv{0.0f};
};

}  // namespace ml
