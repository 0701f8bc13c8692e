// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace ml {

// Where a picture's visible pixels lie round its centre: the band between two
// radii, in units of its half-size along each axis (so a circle filling a square
// picture has an outer radius of 1, and the corners lie at about 1.41). A software
// renderer shades every pixel a quad covers, clear or not; a round picture (a ring,
// a disc) drawn as a polygon round that band leaves the clear corners and the hole
// unshaded.
struct SpriteShape {
  float inner = 0.0f;
  float outer = 1.5f;  // past the corners: the whole rectangle
  // Whether drawing the band instead of the rectangle saves enough to be worth it.
  bool Round() const { return outer < 1.2f || inner > 0.3f; }
};

// The band that holds every pixel of `rgba` (straight alpha, width x height x 4,
// rows from the top) with any alpha. A picture without any has outer = inner = 0.
SpriteShape MeasureSpriteShape(int width, int height, const std::vector<uint8_t>& rgba);

// Triangles (three corners each, in screen space) that cover the part of the band
// from `shape.inner - margin` to `shape.outer + margin` drawn in `rect` (x, y, w, h)
// that lies in the turn from 0 to `fill` (clockwise from the top, 0..1, 1 the whole
// ring). `margin` is in the shape's units: what the texture filter reaches past the
// picture's last visible pixel. The outer edge is a polygon round the band's
// circle, the inner one a polygon inside it, so no pixel of the band is left out.
void BuildSpriteBand(const SpriteShape& shape, float margin, const glm::vec4& rect, float fill,
                     std::vector<glm::vec2>& corners);

}  // namespace ml
