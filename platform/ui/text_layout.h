// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace ml {

// What setting text needs of a font: advances at the baked pixel height and the
// vertical metrics there. The renderer's atlas and the layout check's metrics both
// give one, so the check measures text exactly as it is drawn.
struct FontMetricsView {
  std::function<float(uint32_t codepoint)> advance;  // baked pixels
  float bakedHeight = 48.0f;
  float ascent = 36.0f;   // baked pixels above the baseline
  float descent = 12.0f;  // baked pixels below it (positive)
};

// One line of a label, placed: its text, the pen's start x, its baseline and width.
struct TextLine {
  std::string text;
  float x = 0.0f;
  float baseline = 0.0f;
  float width = 0.0f;
};

// A label set in a rectangle (screen pixels, y down) at `pixelSize` (the line's
// full height): lines break at "\n" and, where the rectangle is too narrow, at
// spaces (a word longer than the line stays whole and sticks out); the lines are
// centred vertically and aligned 0 left, 1 centre, 2 right. `ink` is the box the
// lines take (x, y, w, h), which may pass the rectangle's edges.
struct TextSetting {
  std::vector<TextLine> lines;
  float scale = 1.0f;  // screen pixels per baked pixel
  glm::vec4 ink{0.0f};
};
TextSetting SetText(const std::string& text, const glm::vec4& rect, float pixelSize, int alignment,
                    const FontMetricsView& font);

// SetText at `pixelSize` x `grow` (the player's text size), or as near to it as the
// label still fits its rectangle, never below `pixelSize`: larger text takes the
// room its layout gives it and never spills out of it.
TextSetting SetTextGrown(const std::string& text, const glm::vec4& rect, float pixelSize, float grow, int alignment,
                         const FontMetricsView& font);

// The next code point of UTF-8 `text` from `at` (moved past it); malformed bytes
// read as U+FFFD.
uint32_t NextCodepoint(const std::string& text, size_t& at);

}  // namespace ml
