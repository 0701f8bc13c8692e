// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/ui/sprite_shape.h"

#include <algorithm>
#include <cmath>

namespace ml {

namespace {

// Steps round a whole turn: few and wide, as the software renderer shades blocks
// of 4 x 4 pixels, and a block on the edge of many thin triangles is shaded for each.
constexpr int TurnSteps = 8;
constexpr float Turn = 6.2831853f;

// Keeps the part of the convex polygon `poly` on the side of the line
// `axis` (0: x, 1: y) = `limit` that `keepBelow` names.
void ClipAgainst(std::vector<glm::vec2>& poly, int axis, float limit, bool keepBelow) {
  std::vector<glm::vec2> out;
  const size_t n = poly.size();
  auto inside = [&](const glm::vec2& p) { return keepBelow ? p[axis] <= limit : p[axis] >= limit; };
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2& a = poly[i];
    const glm::vec2& b = poly[(i + 1) % n];
    const bool ina = inside(a), inb = inside(b);
    if (ina) out.push_back(a);
    if (ina != inb) {
      const float t = (limit - a[axis]) / (b[axis] - a[axis]);
      out.push_back(a + (b - a) * t);
    }
  }
  poly.swap(out);
}

// The triangle a, b, c cut to the rectangle, as a fan of triangles.
void AddClipped(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec4& rect,
                std::vector<glm::vec2>& corners) {
  std::vector<glm::vec2> poly{a, b, c};
  ClipAgainst(poly, 0, rect.x, false);
  ClipAgainst(poly, 0, rect.x + rect.z, true);
  ClipAgainst(poly, 1, rect.y, false);
  ClipAgainst(poly, 1, rect.y + rect.w, true);
  for (size_t i = 1; i + 1 < poly.size(); ++i) corners.insert(corners.end(), {poly[0], poly[i], poly[i + 1]});
}

}  // namespace

SpriteShape MeasureSpriteShape(int width, int height, const std::vector<uint8_t>& rgba) {
  SpriteShape shape;
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return shape;
  const float sx = 2.0f / static_cast<float>(width), sy = 2.0f / static_cast<float>(height);
  // A pixel reaches half its diagonal beyond its centre.
  const float reach = 0.5f * std::sqrt(sx * sx + sy * sy);
  float inner = 1e30f, outer = 0.0f;
  bool any = false;
  for (int y = 0; y < height; ++y) {
    const float dy = (static_cast<float>(y) + 0.5f) * sy - 1.0f;
    const uint8_t* row = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    for (int x = 0; x < width; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      const float dx = (static_cast<float>(x) + 0.5f) * sx - 1.0f;
      const float r = std::sqrt(dx * dx + dy * dy);
      inner = std::min(inner, r - reach);
      outer = std::max(outer, r + reach);
      any = true;
    }
  }
  if (!any) return SpriteShape{0.0f, 0.0f};
  shape.inner = std::max(inner, 0.0f);
  shape.outer = outer;
  return shape;
}

void BuildSpriteBand(const SpriteShape& shape, float margin, const glm::vec4& rect, float fill,
                     std::vector<glm::vec2>& corners) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (!(shape.outer > 0.0f) || !(fill > 0.0f) || !(rect.z > 0.0f) || !(rect.w > 0.0f)) return;
  const glm::vec2 half(rect.z * 0.5f, rect.w * 0.5f);
  // A stretched rectangle squeezes the turn's steps on its long sides: more of them.
  const float stretch = std::clamp(std::max(half.x / half.y, half.y / half.x), 1.0f, 8.0f);
  const int steps = std::max(1, static_cast<int>(std::ceil(fill * TurnSteps * stretch)));
  const float step = fill * Turn / static_cast<float>(steps);
  const glm::vec2 centre(rect.x + half.x, rect.y + half.y);
  // The turn is measured on the screen (as the fill's edge is), the radii in the
  // shape's units: along the ray at `angle`, the point `radius` units out.
  auto unit = [&](float angle) {
    const glm::vec2 d(std::sin(angle), -std::cos(angle));
    return d / glm::length(d / half);
  };
  // The outer polygon's edges pass outside the band's circle (in the shape's units,
  // where a step of a stretched rectangle's turn may be wider than on the screen);
  // the inner polygon's corners lie on a circle inside the band.
  float widest = 0.0f;
  for (int i = 0; i < steps; ++i) {
    const glm::vec2 u0 = unit(step * static_cast<float>(i)) / half, u1 = unit(step * static_cast<float>(i + 1)) / half;
    widest = std::max(widest, std::acos(std::clamp(glm::dot(u0, u1), -1.0f, 1.0f)));
  }
  const float outer = (shape.outer + std::max(margin, 0.0f)) / std::cos(std::min(widest, 1.5f) * 0.5f);
  const float inner = std::max(shape.inner - std::max(margin, 0.0f), 0.0f);
  auto at = [&](float radius, float angle) { return centre + unit(angle) * radius; };
  for (int i = 0; i < steps; ++i) {
    const float a0 = step * static_cast<float>(i), a1 = step * static_cast<float>(i + 1);
    const glm::vec2 o0 = at(outer, a0), o1 = at(outer, a1);
    if (inner <= 0.0f) {
      AddClipped(centre, o0, o1, rect, corners);
      continue;
    }
    const glm::vec2 i0 = at(inner, a0), i1 = at(inner, a1);
    AddClipped(i0, o0, o1, rect, corners);
    AddClipped(i0, o1, i1, rect, corners);
  }
}

}  // namespace ml
