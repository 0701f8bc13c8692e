// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace ml {

// A drawn frame read back: RGB, rows from the top.
struct Frame {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
};

// Parts a renderer leaves out of a frame: the same frame drawn with and without a
// part shows which pixels the part drew and what lies behind them.
struct FrameParts {
  bool hideTextFill = false;  // UI text without its glyphs (their outlines stay)
  bool hideRings = false;     // UI images with a radial fill (the rings)
  bool flatWorld = false;     // the 3D world as one colour
  glm::vec3 worldColour{0.0f};
  // Only the text's glyphs, or only the rings, in white without outlines, over
  // black (with a flat black world): where each element's own pixels are.
  bool maskText = false;
  bool maskRings = false;
};

// Relative luminance of an sRGB colour (0..255 a channel), as WCAG 2 defines it.
float RelativeLuminance(const unsigned char* rgb);
// WCAG 2 contrast ratio of two relative luminances, 1 to 21.
float ContrastRatio(float a, float b);

// How legible one element (a label, a ring) is where it was drawn.
struct Legibility {
  int corePixels = 0;  // the element's own pixels, no edge blend
  float ink = 0.0f;    // the element's luminance: the median over its core
  float background = 0.0f;  // the worst luminance behind the core (see MeasureLegibility)
  float ratio = 0.0f;
  glm::vec3 inkColour{0.0f}, backgroundColour{0.0f};  // 0..255, the pixels those came from
  bool Measured() const { return corePixels > 0; }
};

// Measures the element whose own pixels `mask` shows (white where it covers, see
// FrameParts) inside the rectangle (x, y, w, h pixels from the top left): its core
// is where the mask is at least 5/8 white (the body of a glyph, not its blended
// edge). The element's luminance is the median over the core in `with` (the frame
// as drawn); the background is what the core covers in `without` (the same frame
// without the element), the pixel nearest the ink in luminance whose luminance lies
// within the 5th to 95th percentile of the core's (so a stray few pixels do not
// decide): for light ink the lightest it sits on, for dark ink the darkest, for ink
// inside the background's range a match (about 1:1). Under a halo the halo is that
// background. A core of fewer than 6 pixels is not measured.
Legibility MeasureLegibility(const Frame& with, const Frame& without, const Frame& mask, const glm::ivec4& rect);

}  // namespace ml
