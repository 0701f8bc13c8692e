// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/mesh_data.h"

namespace ml {

class SplineCurve;

// What stands along a line, in world units. Everything is off by default, so a
// plain track draws only its rails.
struct LineSideStyle {
  std::string poles;          // "" none, "telegraph" (poles with wires on a crossarm) or "catenary" (masts with
                              // an overhead wire above the track's centre)
  float poleSpacing = 45.0f;  // along the line
  float poleSide = -1.0f;     // the side they stand on: -1 left of the direction of travel, 1 right
  glm::vec4 poleColor{0.42f, 0.32f, 0.22f, 1.0f};
  glm::vec4 wireColor{0.16f, 0.16f, 0.17f, 1.0f};
  std::string edge;           // "" none, "hedge", "wall", "cutting" or "rocks", on both sides
  float edgeOffset = 12.0f;   // from the track's centre to the edge's near side
  float edgeHeight = 1.3f;
  glm::vec4 edgeColor{0.25f, 0.42f, 0.2f, 1.0f};
  glm::vec4 edgeColorB{0.32f, 0.5f, 0.24f, 1.0f};
  // Distance ranges along the line [from, to] where nothing stands (roads across
  // it, platforms): poles are left out there (wires span over), edges stop.
  std::vector<glm::vec2> clear;
  int seed = 1;
};

// Poles and wires, and the edge, along `curve` (world space, on the ground of the
// curve). Poles are prisms of six sides and boxes, so hundreds of them stay a few
// thousand triangles; a curve of length 0 gives none.
void BuildLineSide(const SplineCurve& curve, const LineSideStyle& style, MeshData& out);

// Distances along a line of `length` where poles spaced `spacing` apart stand,
// leaving out those within `clearance` of a range in `clear`.
std::vector<float> PolePlaces(float length, float spacing, const std::vector<glm::vec2>& clear, float clearance);

}  // namespace ml
