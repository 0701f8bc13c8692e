// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/backend/font_metrics.h"

#include <stb_truetype.h>

namespace ml {

bool FontMetrics::Load(std::vector<unsigned char> ttf, float pixelHeight) {
  bytes = std::move(ttf);
  advances.clear();
  height = pixelHeight;
  stbtt_fontinfo info;
  if (bytes.empty() || !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) return false;
  const float s = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  int a = 0, d = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &a, &d, &gap);
  ascent = static_cast<float>(a) * s;
  descent = static_cast<float>(-d) * s;
  // The atlas holds printable ASCII and Latin-1; anything else advances as a space.
  advances.assign(256, -1.0f);
  for (int cp = 32; cp < 256; ++cp) {
    if (cp >= 127 && cp < 160) continue;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, cp, &advance, &bearing);
    advances[static_cast<size_t>(cp)] = static_cast<float>(advance) * s;
  }
  fallback = advances[' '];
  return true;
}

FontMetricsView FontMetrics::View() const {
  if (advances.empty()) return {};
  return {[this](uint32_t cp) {
            const float a = cp < advances.size() ? advances[cp] : -1.0f;
            return a >= 0.0f ? a : fallback;
          },
          height, ascent, descent};
}

}  // namespace ml
