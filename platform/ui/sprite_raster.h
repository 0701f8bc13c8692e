// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

namespace ml {

class Sprite;

// Draws a ".sprite.json" recipe, layers of simple shapes painted in order, into
// RGBA8 pixels. Edges are anti-aliased (each shape is measured as a distance to
// its edge, so a pixel half inside is half covered). The same text always gives
// the same pixels.
//
//   { "width": 128, "height": 128,   pixels, 1..2048, required
//     "box": [100, 100],             the box the shapes are written in: x right, y down,
//                                    [0, 0] the top-left corner; must have the shape of
//                                    width x height. Default [width, height] (pixels)
//     "shape": layer or [layer...],  painted first to last, required
//     "comment": "..." }             for the reader; a layer may have one too
//
//   layer: one shape (below) with how it is painted:
//     { "circle": {"center": [50, 50], "radius": 40},
//       "fill": "#ffcc00",           "#rrggbb", "#rrggbbaa" or a gradient; default white,
//                                    so an Image's colour tints it
//       "outline": {"color": "#5d4037", "width": 4},   a band inside the edge
//       "soft": 6,                   edge blurred over this width (glows)
//       "shadow": {"color": "#00000059", "offset": [0, 3], "soft": 4},   the shape again,
//                                    moved and blurred, painted just under it (defaults shown)
//       "erase": true,               cuts the shape out of what is painted so far
//       "rotate": 30, "about": [50, 50] }   turns the shape (any shape, also inside a union)
//                                    clockwise by degrees round `about` (default: box centre)
//
//   shapes (box units; angles in degrees clockwise from 12 o'clock; "center" defaults
//   to the box centre):
//     "circle":    {"center", "radius"}
//     "ellipse":   {"center", "radius": [rx, ry]}
//     "ring":      {"center", "inner", "outer", "start": 0, "end": 360, "caps": "flat"}
//                  an arc from start to end (start < end) when not the whole way round;
//                  caps "round" rounds its ends
//     "rect":      {"rect": [x, y, w, h] (default the whole box), "radius": 0}  a radius
//                  past half the shorter side is held there
//     "roundrect": the same, corners rounded by "radius"
//     "polygon":   {"points": [[x, y], ...] (3 or more), "round": 0}  even-odd filled;
//                  "round" grows it by that much with rounded corners
//     "line":      {"points": [[x, y], ...] (2 or more), "width", "closed": false}
//                  a stroke with round ends and joins; "stroke" is the same
//     "star":      {"center", "tips": 5, "outer", "inner", "round": 0}  a tip points up
//     "heart":     {"center", "size"}  `size` wide
//     "union":     [shape, ...]        painted as one (one outline round the whole);
//                  each {"circle": {...}} and so on, with its own "rotate" and "about"
//   gradient: {"linear": [[x0, y0], [x1, y1]], "colors": ["#ffffff", ...]} or
//             {"radial": [cx, cy, r], "colors": [...]}: two or more colours spread
//             evenly from the first point (the centre) to the second (the radius),
//             the end colours held beyond; in box units, not turned with the shape.
//
// Sets out.width, out.height, out.shape (the "shape" as JSON text) and out.pixels
// (straight alpha, rows from the top). Unknown keys and bad values are refused with
// `error` naming `fileName` and the JSON path; `out` is then unchanged. So that every
// recipe draws quickly, one has at most 256 layers, unions nested 8 deep and 16 million
// edge tests (each layer's pixels within its bounds times its shapes and points).
bool RenderSpriteRecipe(const std::string& text, const std::string& fileName, Sprite& out, std::string& error);

}  // namespace ml
