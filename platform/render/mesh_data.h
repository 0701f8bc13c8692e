// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace ml {

class SplineCurve;

// A colour's alpha of 2 or more marks a vertex that shines by itself, unlit (a
// lamp, a headlight's glow): 2 + its opacity (3: an opaque lamp).
struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec4 color{1.0f};
};

// How opaque a vertex is, 0 to 1, whether it shines by itself or not.
inline float VertexOpacity(const glm::vec4& color) { return color.w >= 1.5f ? color.w - 2.0f : color.w; }

// Triangles for the renderer: vertices and indices, three per triangle, front
// faces counter-clockwise. Pure data, so shapes are built and checked headless.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;

  // A flat quad a-b-c-d (counter-clockwise seen from the side `normal` points to).
  void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
               const glm::vec3& normal, const glm::vec4& color);
  // A box with flat faces round `centre`, its edges along the unit axes x, y, z
  // (right-handed) with full lengths `size`.
  void AddBox(const glm::vec3& centre, const glm::vec3& x, const glm::vec3& y, const glm::vec3& z,
              const glm::vec3& size, const glm::vec4& color);
};

// The built-in shapes, each one unit across and centred on the origin:
//   "box"       a cube
//   "cylinder"  radius 0.5 round y, from y -0.5 to 0.5, with caps
//   "sphere"    radius 0.5
//   "plane"     1 x 1 in x and z at y 0, facing up
//   "quad"      1 x 1 in x and y at z 0, facing -z (towards a camera behind it)
// False, leaving `out` empty, for any other name.
bool BuildPrimitive(const std::string& name, MeshData& out);

// Parts `mesh`'s triangles into those wholly opaque and those with a see-through
// corner (alpha below 1: a soft shadow, a window), so that the opaque part can be
// drawn with the depth written and only the rest blended. Triangles with a corner
// that is not there are left out.
void SplitSeeThrough(const MeshData& mesh, MeshData& opaque, MeshData& seeThrough);

// How a track looks, in world units.
struct TrackStyle {
  float gauge = 1.5f;  // between the rail centres
  float railWidth = 0.12f;
  float railHeight = 0.15f;
  float sleeperSpacing = 0.8f;
  float sleeperLength = 2.6f;
  float sleeperWidth = 0.3f;
  float sleeperHeight = 0.12f;
  float ballastWidth = 3.4f;  // 0: no ballast bed
  glm::vec4 railColor{0.55f, 0.57f, 0.6f, 1.0f};
  glm::vec4 sleeperColor{0.36f, 0.25f, 0.2f, 1.0f};
  glm::vec4 ballastColor{0.45f, 0.43f, 0.4f, 1.0f};
};

// Rails, sleepers and a ballast bed along `curve` (world space, on top of the
// curve: the sleepers' bottoms touch it). The curve is cut into steps of about
// one unit (at most 4000 of them); a curve of length 0 gives no triangles.
void BuildTrack(const SplineCurve& curve, const TrackStyle& style, MeshData& out);
// Its two parts: the bed (ballast and rails) and the sleepers, which the renderer
// leaves out in the distance, where they are too small to see and most of a
// track's triangles.
void BuildTrackBed(const SplineCurve& curve, const TrackStyle& style, MeshData& out);
void BuildSleepers(const SplineCurve& curve, const TrackStyle& style, MeshData& out);

// Paint on a road, in world units along and across it.
struct RoadMarks {
  float dash = 0.0f;       // the centre line in dashes this long, as long gaps between (0: solid)
  float edgeLine = 0.0f;   // lines this wide along both edges (0: none)
  float crossAt = -1.0f;   // where a railway crosses, along the road (below 0: none). Round it the road has
  float stopLine = 7.5f;   // stop lines this far either side, a solid centre line beyond them, no paint
                           // between them, and a cross painted on each approach
};

// A flat strip `width` wide along `curve`, raised by `lift`, with a centre line of
// `lineWidth` (0: none) and the marks in `lineColor` a little above it.
void BuildRoad(const SplineCurve& curve, float width, const glm::vec4& color, float lineWidth,
               const glm::vec4& lineColor, float lift, MeshData& out, const RoadMarks& marks = RoadMarks());

// The right and up axes of a frame travelling along `tangent` with world +y up
// (+x when the tangent is vertical).
void FrameAlong(const glm::vec3& tangent, glm::vec3& right, glm::vec3& up);

}  // namespace ml
