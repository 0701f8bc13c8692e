// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include "platform/ui/text_layout.h"

namespace ml {

class Engine;

// The advances and vertical metrics of a TrueType font at one pixel height, with no
// texture: what the renderer's atlas measures, for checks that draw nothing.
class FontMetrics {
 public:
  // False when `ttf` is not a usable font (then View() measures nothing).
  bool Load(std::vector<unsigned char> ttf, float pixelHeight = 48.0f);
  // Valid while this object lives.
  FontMetricsView View() const;

 private:
  std::vector<unsigned char> bytes;
  std::vector<float> advances;  // code points 0..255, baked pixels
  float height = 48.0f, ascent = 36.0f, descent = 12.0f;
  float fallback = 0.0f;  // a space, for code points the font lacks
};

// Loads the UI font the renderer draws labels with (desktop_app.cpp).
bool LoadUiFontMetrics(const Engine& engine, FontMetrics& metrics);

}  // namespace ml
