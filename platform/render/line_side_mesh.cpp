// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/render/line_side_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <glm/gtc/constants.hpp>

#include "platform/path/spline_curve.h"

namespace ml {

namespace {

constexpr int MaxPoles = 2000;
constexpr float EdgeStep = 4.0f;  // edges are cut into pieces this long
constexpr float PoleClearance = 3.0f;
const glm::vec3 Up(0.0f, 1.0f, 0.0f);

// A repeatable number in [0, 1) for item `i` of a kind (`salt`).
float Hash01(int seed, int i, int salt) {
  uint32_t h = static_cast<uint32_t>(seed) * 0x9E3779B1u ^ static_cast<uint32_t>(i) * 0x85EBCA77u ^
               static_cast<uint32_t>(salt) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h >> 8) / 16777216.0f;
}

// How far `d` is from the nearest clear range (0 inside one).
float DistanceToClear(float d, const std::vector<glm::vec2>& clear) {
  float best = 1e9f;
  for (const glm::vec2& c : clear) {
    const float lo = std::min(c.x, c.y), hi = std::max(c.x, c.y);
    best = std::min(best, d < lo ? lo - d : d > hi ? d - hi : 0.0f);
  }
  return best;
}

glm::vec4 Shade(const glm::vec4& c, float f) { return glm::vec4(glm::clamp(glm::vec3(c) * f, 0.0f, 1.0f), c.w); }

// A quad whose normal is worked out from its corners and turned to face up (or,
// for an upright face, away from `away`).
// `soften` bends the normal towards the sky, so that steep faces turned from the
// sun are not lit as black.
void Face(MeshData& out, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
          const glm::vec3& outward, const glm::vec4& color, float soften = 0.0f) {
  glm::vec3 n = glm::cross(b - a, d - a);
  if (!(glm::length(n) > 1e-8f)) return;
  n = glm::normalize(n);
  if (glm::dot(n, outward) < 0.0f) n = -n;
  out.AddQuad(a, b, c, d, glm::normalize(n + Up * soften), color);
}

// An upright prism of `sides` faces standing on `base`, with a flat top.
void Prism(MeshData& out, const glm::vec3& base, float radius, float height, int sides, const glm::vec4& color) {
  const glm::vec3 top = base + Up * height;
  std::vector<glm::vec3> rim;
  for (int i = 0; i < sides; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
    rim.emplace_back(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
  }
  for (int i = 0; i < sides; ++i) {
    const glm::vec3& p = rim[static_cast<size_t>(i)];
    const glm::vec3& q = rim[static_cast<size_t>((i + 1) % sides)];
    Face(out, base + p, base + q, top + q, top + p, p + q, color);
  }
  const auto centre = static_cast<uint32_t>(out.vertices.size());
  out.vertices.push_back({top, Up, color});
  for (const glm::vec3& p : rim) out.vertices.push_back({top + p, Up, color});
  for (int i = 0; i < sides; ++i) {
    // Counter-clockwise seen from above: the rim runs clockwise in x-z seen from +y.
    out.indices.push_back(centre);
    out.indices.push_back(centre + 1 + static_cast<uint32_t>((i + 1) % sides));
    out.indices.push_back(centre + 1 + static_cast<uint32_t>(i));
  }
}

// A wire from `a` to `b`: one ribbon `thickness` wide, tilted half way between
// flat and upright so that it shows from above and from the side.
void Wire(MeshData& out, const glm::vec3& a, const glm::vec3& b, float thickness, const glm::vec4& color) {
  const glm::vec3 along = b - a;
  if (!(glm::length(along) > 1e-5f)) return;
  glm::vec3 side = glm::cross(along, Up);
  if (!(glm::length(side) > 1e-6f)) side = glm::vec3(1.0f, 0.0f, 0.0f);
  side = glm::normalize(side);
  const glm::vec3 w = glm::normalize(side + Up) * (thickness * 0.5f);
  Face(out, a - w, b - w, b + w, a + w, Up, color);
}

struct Frame {
  glm::vec3 point, right;
};

Frame FrameAt(const SplineCurve& curve, float d) {
  glm::vec3 r, u;
  FrameAlong(curve.TangentAtDistance(d), r, u);
  return {curve.PointAtDistance(d), r};
}

// A sagging wire between two poles at track distances d0 and d1, `lateral` from
// the centre and `height` up at its ends, following the line between them.
void Span(MeshData& out, const SplineCurve& curve, float d0, float d1, float lateral, float height, float sag,
          float thickness, const glm::vec4& color, std::vector<glm::vec3>* points = nullptr) {
  const int pieces = std::clamp(static_cast<int>(std::ceil((d1 - d0) / 12.0f)), 2, 16);
  glm::vec3 last(0.0f);
  for (int k = 0; k <= pieces; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(pieces);
    const Frame f = FrameAt(curve, d0 + (d1 - d0) * t);
    const glm::vec3 p = f.point + f.right * lateral + Up * (height - sag * 4.0f * t * (1.0f - t));
    if (points) points->push_back(p);
    if (k > 0) Wire(out, last, p, thickness, color);
    last = p;
  }
}

void Telegraph(const SplineCurve& curve, const LineSideStyle& s, const std::vector<float>& places, MeshData& out) {
  const float lateral = s.poleSide * 6.0f, armY = 6.6f;
  for (float d : places) {
    const Frame f = FrameAt(curve, d);
    const glm::vec3 foot = f.point + f.right * lateral;
    Prism(out, foot, 0.14f, 7.0f, 6, s.poleColor);
    out.AddBox(foot + Up * armY, f.right, Up, glm::cross(f.right, Up), {1.7f, 0.13f, 0.13f}, Shade(s.poleColor, 0.8f));
  }
  for (size_t i = 0; i + 1 < places.size(); ++i)
    for (float across : {-0.7f, -0.25f, 0.25f, 0.7f})
      Span(out, curve, places[i], places[i + 1], lateral + across, armY + 0.1f, 0.45f, 0.06f, s.wireColor);
}

void Catenary(const SplineCurve& curve, const LineSideStyle& s, const std::vector<float>& places, MeshData& out) {
  // The contact wire runs where the pantographs reach, the one carrying it above.
  const float mast = s.poleSide * 3.4f, contactY = 5.75f, carrierY = 7.0f;
  const glm::vec4 arm = Shade(s.poleColor, 0.85f);
  for (float d : places) {
    const Frame f = FrameAt(curve, d);
    const glm::vec3 foot = f.point + f.right * mast;
    const glm::vec3 along = glm::cross(f.right, Up);
    out.AddBox(foot + Up * 3.7f, f.right, Up, along, {0.34f, 7.4f, 0.34f}, s.poleColor);
    // Two arms reaching over the track's centre: the upper holds the carrier, the lower the contact wire.
    const glm::vec3 mid = f.point + f.right * (mast * 0.5f - s.poleSide * 0.2f);
    out.AddBox(mid + Up * carrierY, f.right, Up, along, {3.8f, 0.16f, 0.16f}, arm);
    out.AddBox(mid + Up * (contactY + 0.1f), f.right, Up, along, {3.8f, 0.1f, 0.1f}, arm);
  }
  for (size_t i = 0; i + 1 < places.size(); ++i) {
    std::vector<glm::vec3> carrier;
    Span(out, curve, places[i], places[i + 1], 0.0f, carrierY, 0.6f, 0.07f, s.wireColor, &carrier);
    Span(out, curve, places[i], places[i + 1], 0.0f, contactY, 0.0f, 0.07f, s.wireColor);
    // Droppers hang the contact wire from the carrier between the arms.
    for (size_t k = 1; k + 1 < carrier.size(); ++k) {
      const glm::vec3 top = carrier[k];
      Wire(out, top, glm::vec3(top.x, contactY, top.z), 0.05f, s.wireColor);
    }
  }
}

// How high the edge stands at `d`: its height, eased to nothing near the clear
// ranges and the line's ends, and (for cuttings) rising and falling along it.
float EdgeHeightAt(const LineSideStyle& s, float d, float length, bool rolling) {
  const float ramp = std::min({DistanceToClear(d, s.clear) / 20.0f, d / 20.0f, (length - d) / 20.0f, 1.0f});
  if (ramp <= 0.0f) return 0.0f;
  float h = s.edgeHeight * ramp;
  if (rolling) {
    const float phase = static_cast<float>(s.seed % 97);
    h *= 0.75f + 0.35f * std::sin(d * 0.021f + phase) + 0.2f * std::sin(d * 0.057f + phase * 1.7f);
  }
  return std::max(h, 0.0f);
}

// A cutting's side: a rock face rising from the line's ground to a grassy top,
// which falls back to the ground behind. Offsets (from the near side) and heights
// (shares of the edge's height) of its cross-section, near to far.
constexpr glm::vec2 CuttingSection[] = {{0.0f, 0.0f}, {3.0f, 0.45f}, {6.0f, 0.9f}, {8.0f, 1.0f}, {13.0f, 1.0f},
                                        {18.0f, 0.0f}};

void Cutting(const SplineCurve& curve, const LineSideStyle& s, float length, MeshData& out) {
  const int steps = std::min(static_cast<int>(std::ceil(length / EdgeStep)), 4000);
  for (float side : {-1.0f, 1.0f})
    for (int k = 0; k < steps; ++k) {
      const float d0 = length * static_cast<float>(k) / static_cast<float>(steps);
      const float d1 = length * static_cast<float>(k + 1) / static_cast<float>(steps);
      const float h0 = EdgeHeightAt(s, d0, length, true), h1 = EdgeHeightAt(s, d1, length, true);
      if (h0 < 0.05f && h1 < 0.05f) continue;
      const Frame f0 = FrameAt(curve, d0), f1 = FrameAt(curve, d1);
      // The face's inner points wander a little, the same at each cut, so the rock looks broken.
      auto at = [&](const Frame& f, int cut, size_t i, float h) {
        const glm::vec2 c = CuttingSection[i];
        const bool inner = i > 0 && i + 1 < std::size(CuttingSection);
        const float wander = inner ? Hash01(s.seed, cut, static_cast<int>(i) + (side > 0 ? 40 : 50)) - 0.5f : 0.0f;
        return f.point + f.right * (side * (s.edgeOffset + c.x + wander * 1.2f)) +
               Up * (c.y * h * (1.0f + wander * 0.16f) - 0.04f);
      };
      const float shade = 0.85f + 0.3f * Hash01(s.seed, k, side > 0 ? 11 : 12);
      for (size_t i = 0; i + 1 < std::size(CuttingSection); ++i) {
        const bool top = CuttingSection[i].y >= 0.99f && CuttingSection[i + 1].y >= 0.99f;
        const glm::vec4 c = top ? Shade(s.edgeColorB, shade) : Shade(s.edgeColor, shade * (i == 1 ? 0.9f : 1.0f));
        Face(out, at(f0, k, i, h0), at(f1, k + 1, i, h1), at(f1, k + 1, i + 1, h1), at(f0, k, i + 1, h0), Up, c, 0.8f);
      }
    }
}

// A low block along the line (a hedge or a wall) from d0 to d1, `thickness`
// across, with its ends closed.
void Block(const SplineCurve& curve, float d0, float d1, float lateral, float thickness, float height,
           const glm::vec4& side, const glm::vec4& top, MeshData& out) {
  const int pieces = std::max(1, static_cast<int>(std::ceil((d1 - d0) / EdgeStep)));
  const float inner = lateral, outer = lateral + (lateral < 0.0f ? -thickness : thickness);
  auto at = [&](const Frame& f, float x, float y) { return f.point + f.right * x + Up * y; };
  Frame f0 = FrameAt(curve, d0);
  const Frame first = f0;
  for (int k = 1; k <= pieces; ++k) {
    const Frame f1 = FrameAt(curve, d0 + (d1 - d0) * static_cast<float>(k) / static_cast<float>(pieces));
    const glm::vec3 toLine = -f0.right * (lateral < 0.0f ? -1.0f : 1.0f);
    Face(out, at(f0, inner, -0.04f), at(f1, inner, -0.04f), at(f1, inner, height), at(f0, inner, height), toLine, side);
    Face(out, at(f0, outer, -0.04f), at(f1, outer, -0.04f), at(f1, outer, height), at(f0, outer, height), -toLine,
         Shade(side, 0.9f));
    Face(out, at(f0, inner, height), at(f1, inner, height), at(f1, outer, height), at(f0, outer, height), Up, top);
    f0 = f1;
  }
  for (const Frame* f : {&first, static_cast<const Frame*>(&f0)}) {
    const glm::vec3 along = glm::cross(f->right, Up) * (f == &first ? 1.0f : -1.0f);
    Face(out, at(*f, inner, -0.04f), at(*f, outer, -0.04f), at(*f, outer, height), at(*f, inner, height), along, side);
  }
}

// A hedge along the line from d0 to d1: bushy sides drawn in to a rounded crown
// whose height wanders from piece to piece, so the row's skyline is uneven
// rather than a box's ruled top. Ends closed.
void Hedge(const SplineCurve& curve, const LineSideStyle& s, int row, float d0, float d1, float lateral,
           float thickness, float height, const glm::vec4& color, MeshData& out) {
  const int pieces = std::max(1, static_cast<int>(std::ceil((d1 - d0) / EdgeStep)));
  const float away = lateral < 0.0f ? -1.0f : 1.0f;
  // Across the hedge from the line side: base, shoulder, crown, shoulder, base.
  const float across[5] = {0.0f, 0.1f, 0.5f, 0.9f, 1.0f};
  const float up[5] = {-0.04f, 0.7f, 1.0f, 0.7f, -0.04f};
  auto ring = [&](int k, std::array<glm::vec3, 5>& p) {
    const float d = d0 + (d1 - d0) * static_cast<float>(k) / static_cast<float>(pieces);
    const Frame f = FrameAt(curve, d);
    const float crown = height * (0.86f + 0.28f * Hash01(s.seed, row * 64 + k, away > 0.0f ? 26 : 27));
    for (int j = 0; j < 5; ++j) {
      const float y = up[j] < 0.0f ? up[j] : (j == 2 ? crown : height * up[j]);
      p[static_cast<size_t>(j)] = f.point + f.right * (lateral + away * thickness * across[j]) + Up * y;
    }
  };
  const glm::vec4 shades[4] = {color, Shade(color, 1.15f), Shade(color, 1.15f), Shade(color, 0.9f)};
  std::array<glm::vec3, 5> a{}, b{};
  ring(0, a);
  const std::array<glm::vec3, 5> first = a;
  for (int k = 1; k <= pieces; ++k) {
    ring(k, b);
    for (size_t j = 0; j < 4; ++j) {
      const glm::vec3 outward = j == 0 ? b[0] - b[4] : (j == 3 ? b[4] - b[0] : Up);
      Face(out, a[j], b[j], b[j + 1], a[j + 1], outward, shades[j], j == 0 || j == 3 ? 0.3f : 0.0f);
    }
    a = b;
  }
  for (const std::array<glm::vec3, 5>* p : {&first, static_cast<const std::array<glm::vec3, 5>*>(&a)}) {
    const glm::vec3 along = glm::cross((*p)[4] - (*p)[0], Up) * (p == &first ? away : -away);
    Face(out, (*p)[0], (*p)[4], (*p)[3], (*p)[1], along, color);
    Face(out, (*p)[1], (*p)[3], (*p)[2], (*p)[2], along, color);
  }
}

// Hedges in field-long rows with gaps between them, or a wall broken only where
// the line must stay clear.
void Rows(const SplineCurve& curve, const LineSideStyle& s, float length, bool hedge, MeshData& out) {
  const float row = hedge ? 36.0f : 8.0f, gap = hedge ? 6.0f : 0.0f;
  const float thickness = hedge ? 1.3f : 0.35f;
  const int count = std::min(static_cast<int>(std::ceil(length / row)), 4000);
  for (float side : {-1.0f, 1.0f})
    for (int i = 0; i < count; ++i) {
      if (hedge && Hash01(s.seed, i, side > 0 ? 21 : 22) < 0.2f) continue;  // an open field edge
      float d0 = static_cast<float>(i) * row, d1 = std::min(d0 + row - gap, length);
      // Cut back from the clear ranges and the line's ends.
      for (const glm::vec2& c : s.clear) {
        const float lo = std::min(c.x, c.y) - 2.0f, hi = std::max(c.x, c.y) + 2.0f;
        if (hi <= d0 || lo >= d1) continue;
        if (lo <= d0) d0 = std::max(d0, hi);
        else d1 = std::min(d1, lo);
      }
      if (d1 - d0 < 3.0f) continue;
      const float h = s.edgeHeight * (hedge ? 0.85f + 0.3f * Hash01(s.seed, i, side > 0 ? 23 : 24) : 1.0f);
      const glm::vec4 c = hedge ? glm::mix(s.edgeColor, s.edgeColorB, Hash01(s.seed, i, 25)) : s.edgeColor;
      if (hedge) {
        Hedge(curve, s, i, d0, d1, side * s.edgeOffset, thickness, h, c, out);
      } else {
        Block(curve, d0, d1, side * s.edgeOffset, thickness, h, c, s.edgeColorB, out);
        // Piers at the ends of each length of wall, standing out behind it, in the coping's colour.
        const Frame f = FrameAt(curve, d0);
        out.AddBox(f.point + f.right * (side * (s.edgeOffset + (thickness + 0.3f) * 0.5f)) + Up * (h * 0.5f + 0.1f), f.right,
                   Up, glm::cross(f.right, Up), {thickness + 0.3f, h + 0.2f, 0.6f}, s.edgeColorB);
      }
    }
}

// Loose rocks scattered beside the line, half sunk in the ground.
void Rocks(const SplineCurve& curve, const LineSideStyle& s, float length, MeshData& out) {
  const int count = std::min(static_cast<int>(length / 5.0f), 4000);
  for (int i = 0; i < count; ++i) {
    const float d = (static_cast<float>(i) + Hash01(s.seed, i, 31)) * 5.0f;
    const float size = s.edgeHeight * (0.35f + 1.1f * Hash01(s.seed, i, 34) * Hash01(s.seed, i, 35));
    const glm::vec3 box(size * (1.0f + Hash01(s.seed, i, 38)), size, size * (0.8f + 0.6f * Hash01(s.seed, i, 39)));
    // Half the box's widest diagonal: no corner comes nearer the line or a clear range.
    const float reach = 0.5f * std::sqrt(box.x * box.x + box.z * box.z);
    if (DistanceToClear(d, s.clear) < 2.0f + reach || d > length) continue;
    const float side = Hash01(s.seed, i, 32) < 0.5f ? -1.0f : 1.0f;
    const float lateral = s.edgeOffset + reach + Hash01(s.seed, i, 33) * 12.0f;
    const float yaw = Hash01(s.seed, i, 36) * glm::two_pi<float>();
    const Frame f = FrameAt(curve, d);
    const glm::vec3 x(std::cos(yaw), 0.0f, std::sin(yaw));
    const glm::vec3 z = glm::cross(x, Up);
    const glm::vec4 c = glm::mix(s.edgeColor, s.edgeColorB, Hash01(s.seed, i, 37));
    out.AddBox(f.point + f.right * (side * lateral) + Up * (size * 0.3f), x, Up, z, box, c);
  }
}

}  // namespace

std::vector<float> PolePlaces(float length, float spacing, const std::vector<glm::vec2>& clear, float clearance) {
  std::vector<float> out;
  if (!(length > 0.0f) || !std::isfinite(length) || !(spacing >= 5.0f)) return out;
  const int count = std::min(static_cast<int>(length / spacing), MaxPoles);
  for (int i = 0; i <= count; ++i) {
    const float d = std::min(static_cast<float>(i) * spacing + spacing * 0.5f, length);
    if (d >= length - 0.5f) break;
    if (DistanceToClear(d, clear) > clearance) out.push_back(d);
  }
  return out;
}

void BuildLineSide(const SplineCurve& curve, const LineSideStyle& style, MeshData& out) {
  const float length = curve.Length();
  if (!(length > 0.0f) || !std::isfinite(length)) return;
  const bool telegraph = style.poles == "telegraph", catenary = style.poles == "catenary";
  if (telegraph || catenary) {
    const std::vector<float> places = PolePlaces(length, style.poleSpacing, style.clear, PoleClearance);
    if (telegraph) Telegraph(curve, style, places, out);
    else Catenary(curve, style, places, out);
  }
  if (style.edgeHeight > 0.0f) {
    if (style.edge == "cutting") Cutting(curve, style, length, out);
    else if (style.edge == "hedge") Rows(curve, style, length, true, out);
    else if (style.edge == "wall") Rows(curve, style, length, false, out);
    else if (style.edge == "rocks") Rocks(curve, style, length, out);
  }
}

}  // namespace ml
