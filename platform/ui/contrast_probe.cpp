// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/ui/contrast_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ml {

namespace {

// Undoes the sRGB transfer curve for one channel, so that 0 gives 0.0 and 255 gives 1.0; luminance
// weights only add up correctly on linear values.
float Linear(unsigned char c) {
  const float s = static_cast<float>(c) / 255.0f;
  return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
}

// The value at fraction `q` (0..1) of the sorted values, with the pixel it came from.
template <class T>
const T& Quantile(std::vector<T>& values, float q) {
  // Rounds to the nearest rank: for 6 values, q 0.5 gives index 3, the upper of the two middle
  // ones. The vector must not be empty, or size() - 1 wraps around.
  const size_t k = std::min(values.size() - 1, static_cast<size_t>(q * static_cast<float>(values.size() - 1) + 0.5f));
  // Reorders the caller's vector, so the returned reference holds a different value after the next
  // call; callers copy what they need.
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  return values[k];
}

glm::vec3 Colour(const unsigned char* p) { return {p[0], p[1], p[2]}; }

}  // namespace

float RelativeLuminance(const unsigned char* rgb) {
  return 0.2126f * Linear(rgb[0]) + 0.7152f * Linear(rgb[1]) + 0.0722f * Linear(rgb[2]);
}

float ContrastRatio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

Legibility MeasureLegibility(const Frame& with, const Frame& without, const Frame& mask, const glm::ivec4& rect) {
  Legibility out;
  if (with.rgb.empty() || with.width != without.width || with.height != without.height ||
      with.width != mask.width || with.height != mask.height)
    return out;
  const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  const int x1 = std::min(rect.x + rect.z, with.width), y1 = std::min(rect.y + rect.w, with.height);
  struct Sample {
    float luminance;
    const unsigned char* pixel;
    bool operator<(const Sample& o) const { return luminance < o.luminance; }
  };
  std::vector<Sample> inks, behind;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // The mask is white over black, so one channel is enough.
      if (mask.At(x, y)[0] < 160) continue;
      inks.push_back({RelativeLuminance(with.At(x, y)), with.At(x, y)});
      behind.push_back({RelativeLuminance(without.At(x, y)), without.At(x, y)});
    }
  // Also keeps Quantile and behind[0] from seeing an empty vector, since both vectors grow
  // together.
  if (inks.size() < 6) return out;
  out.corePixels = static_cast<int>(inks.size());
  const Sample median = Quantile(inks, 0.5f);
  out.ink = median.luminance;
  out.inkColour = Colour(median.pixel);
  // The background nearest the ink in luminance, within the 5th to 95th percentile.
  const float low = Quantile(behind, 0.05f).luminance, high = Quantile(behind, 0.95f).luminance;
  // With a background range of 0.2 to 0.4, ink at 0.9 aims for 0.4, while ink at 0.3 aims for
  // itself.
  const float target = std::clamp(out.ink, low, high);
  // This start may lie outside the percentile range, but the samples at low and high are
  // candidates too, and one of them is nearer the target.
  Sample worst = behind[0];
  for (const Sample& b : behind)
    if (b.luminance >= low && b.luminance <= high &&
        std::abs(b.luminance - target) < std::abs(worst.luminance - target))
      worst = b;
  out.background = worst.luminance;
  out.backgroundColour = Colour(worst.pixel);
  out.ratio = ContrastRatio(out.ink, out.background);
  return out;
}

}  // namespace ml
