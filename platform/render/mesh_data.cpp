// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/render/mesh_data.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/path/spline_curve.h"

namespace ml {

namespace {

// Turns curves and simple shapes into coloured triangle lists: unit primitives, track beds with
// rails, sleepers, and roads with painted marks. Cuts picks the distances at which a strip is
// divided, Extrude sweeps one edge of a cross-section over them in the frames from FrameAlong, and
// AddQuad settles the winding from the normal. The track and road builders append to `out`,
// whereas BuildPrimitive and SplitSeeThrough empty their outputs first. A curve of zero or
// non-finite length yields no cuts, and those builders then add nothing.
constexpr int MaxSteps = 4000;

void AddTriangleIndices(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  m.indices.push_back(a);
  m.indices.push_back(b);
  m.indices.push_back(c);
}

// Where a strip's quads meet along the curve: steps about one unit apart where it
// bends, merged where it runs straight (on the level or an even grade) into quads up
// to MaxRun long, so that a long straight costs a few triangles, not hundreds. No
// step's point strays more than ChordTolerance from the chord that replaces it
// (under the 1 cm that road paint floats above the road), and the direction turns
// at most MaxTurnCos within a quad. Both ends included.
constexpr float MaxRun = 8.0f;
constexpr float ChordTolerance = 0.004f;
// Compared with the dot product of two tangents, where a larger value means a smaller turn, hence
// the >= in Cuts.
const float MaxTurnCos = std::cos(glm::radians(1.0f));

float DistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 ab = b - a;
  const float lengthSquared = glm::dot(ab, ab);
  // Clamping keeps the nearest point between a and b; when the two coincide, t is 0 and the result
  // is the distance to a.
  const float t = lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

std::vector<float> Cuts(const SplineCurve& curve) {
  const float length = curve.Length();
  std::vector<float> steps;
  if (!(length > 0.0f) || !std::isfinite(length)) return steps;
  // A length of 100.5 gives 101 steps of about 0.995. Above MaxSteps units the steps grow longer
  // instead of more numerous.
  const int count = std::clamp(static_cast<int>(std::ceil(length)), 1, MaxSteps);
  for (int i = 0; i <= count; ++i) steps.push_back(length * static_cast<float>(i) / static_cast<float>(count));
  std::vector<glm::vec3> points, tangents;
  for (float d : steps) {
    points.push_back(curve.PointAtDistance(d));
    tangents.push_back(curve.TangentAtDistance(d));
  }
  // Greedy merge: a quad grows from the last cut until the next step would break a limit. On a
  // straight of 100 units the steps are 1 long, step 8 is still reachable from 0 but step 9 is
  // not, so the cuts fall at 0, 8, 16 and so on, with a shorter quad at the end.
  std::vector<float> cuts{steps.front()};
  size_t last = 0;
  for (size_t j = 1; j + 1 < steps.size(); ++j) {
    // Step j is left out when one quad from the last cut to step j + 1 still follows the curve.
    const size_t next = j + 1;
    bool merge = steps[next] - steps[last] <= MaxRun && glm::dot(tangents[last], tangents[next]) >= MaxTurnCos;
    // The tangent test sees only the two ends, so the skipped points are checked as well; a bend
    // that returns to its first direction would otherwise be flattened.
    for (size_t k = last + 1; merge && k < next; ++k)
      merge = DistanceToSegment(points[k], points[last], points[next]) <= ChordTolerance;
    if (!merge) {
      // Cutting at j is within the limits: the span from the last cut to j either passed the test
      // one round earlier or is a single step.
      cuts.push_back(steps[j]);
      last = j;
    }
  }
  if (steps.size() > 1) cuts.push_back(steps.back());
  return cuts;
}

// A strip of flat quads along the curve between the cross-section points
// `from` and `to` (given in the frame's right/up coordinates), facing `normalIn`
// (right/up coordinates as well).
void Extrude(const SplineCurve& curve, const std::vector<float>& cuts, glm::vec2 from, glm::vec2 to, glm::vec2 normalIn,
             const glm::vec4& color, MeshData& out) {
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    glm::vec3 r0, u0, r1, u1;
    const glm::vec3 p0 = curve.PointAtDistance(cuts[i]);
    const glm::vec3 p1 = curve.PointAtDistance(cuts[i + 1]);
    // Each end has its own frame, computed from the distance alone, so neighbouring quads meet
    // exactly at their shared cut even though they share no vertices.
    FrameAlong(curve.TangentAtDistance(cuts[i]), r0, u0);
    FrameAlong(curve.TangentAtDistance(cuts[i + 1]), r1, u1);
    const glm::vec3 a = p0 + r0 * from.x + u0 * from.y;
    const glm::vec3 b = p0 + r0 * to.x + u0 * to.y;
    const glm::vec3 c = p1 + r1 * to.x + u1 * to.y;
    const glm::vec3 d = p1 + r1 * from.x + u1 * from.y;
    // One normal for the whole quad, the mean of the directions at its two ends. `normalIn` must
    // not be zero, or the normalize has nothing to work on.
    const glm::vec3 n = glm::normalize(r0 * normalIn.x + u0 * normalIn.y + r1 * normalIn.x + u1 * normalIn.y);
    out.AddQuad(a, b, c, d, n, color);
  }
}

// A cylinder of diameter 1 and height 1 about the origin. Each segment adds its own 10 vertices
// and 4 triangles, so 24 segments make 240 vertices and 96 triangles. Adjoining segments repeat
// the same normal on their common edge, which keeps the side smooth without sharing vertices.
void BuildCylinder(MeshData& m, int segments) {
  const glm::vec4 white(1.0f);
  for (int i = 0; i < segments; ++i) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
    const glm::vec3 n0(std::cos(a0), 0.0f, std::sin(a0));
    const glm::vec3 n1(std::cos(a1), 0.0f, std::sin(a1));
    // Side: smooth normals per edge.
    const auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({n0 * 0.5f + glm::vec3(0, -0.5f, 0), n0, white});
    m.vertices.push_back({n1 * 0.5f + glm::vec3(0, -0.5f, 0), n1, white});
    m.vertices.push_back({n1 * 0.5f + glm::vec3(0, 0.5f, 0), n1, white});
    m.vertices.push_back({n0 * 0.5f + glm::vec3(0, 0.5f, 0), n0, white});
    // Counter-clockwise seen from outside.
    AddTriangleIndices(m, base, base + 2, base + 1);
    AddTriangleIndices(m, base, base + 3, base + 2);
    // Caps.
    for (float y : {-0.5f, 0.5f}) {
      // The caps need vertices of their own because their normals point up or down, not outwards.
      // The two caps face opposite ways, so their index order is swapped.
      const auto c = static_cast<uint32_t>(m.vertices.size());
      const glm::vec3 n(0.0f, y > 0 ? 1.0f : -1.0f, 0.0f);
      m.vertices.push_back({glm::vec3(0, y, 0), n, white});
      m.vertices.push_back({n0 * 0.5f + glm::vec3(0, y, 0), n, white});
      m.vertices.push_back({n1 * 0.5f + glm::vec3(0, y, 0), n, white});
      if (y > 0) AddTriangleIndices(m, c, c + 2, c + 1);
      else AddTriangleIndices(m, c, c + 1, c + 2);
    }
  }
}

// A sphere of diameter 1 from a grid of (rings + 1) rows by (segments + 1) columns: 12 by 24 gives
// 325 vertices and 576 triangles. The last column repeats the first one's positions, which lets
// the index arithmetic run without wrapping round. At the poles a whole row falls on one point, so
// one triangle of each quad there has practically no area.
void BuildSphere(MeshData& m, int rings, int segments) {
  for (int r = 0; r <= rings; ++r) {
    const float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      m.vertices.push_back({n * 0.5f, n, glm::vec4(1.0f)});
    }
  }
  const auto row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
      const uint32_t b = a + row;
      AddTriangleIndices(m, a, a + 1, b);
      AddTriangleIndices(m, a + 1, b + 1, b);
    }
}

}  // namespace

// Builds a frame without roll: `right` is level, and `up` leans only with the slope. A tangent
// along +z gives right +x and up +y.
void FrameAlong(const glm::vec3& tangent, glm::vec3& right, glm::vec3& up) {
  glm::vec3 t = tangent;
  // Written as a negated test so that a NaN length is caught too, not just a tangent too short to
  // normalize.
  if (!(glm::length(t) > 1e-6f)) t = glm::vec3(0.0f, 0.0f, 1.0f);
  t = glm::normalize(t);
  glm::vec3 r = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), t);
  // A vertical tangent is parallel to world up and leaves no cross product, so +x stands in for
  // it.
  if (glm::length(r) < 1e-4f) r = glm::vec3(1.0f, 0.0f, 0.0f);
  right = glm::normalize(r);
  up = glm::normalize(glm::cross(t, right));
}

// The corners must go round the quad in order, but either direction will do. The vertices are
// never shared with another quad, so each face keeps its own flat normal and colour.
void MeshData::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       const glm::vec3& normal, const glm::vec4& color) {
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back({a, normal, color});
  vertices.push_back({b, normal, color});
  vertices.push_back({c, normal, color});
  vertices.push_back({d, normal, color});
  // Tells whether a, b, c already run counter-clockwise as seen from the side the normal points
  // to. For the "plane" primitive the cross product is (0, -1, 0) against a normal of +y, so the
  // order is reversed.
  if (glm::dot(glm::cross(b - a, c - a), normal) >= 0.0f) {
    AddTriangleIndices(*this, base, base + 1, base + 2);
    AddTriangleIndices(*this, base, base + 2, base + 3);
  } else {
    AddTriangleIndices(*this, base, base + 2, base + 1);
    AddTriangleIndices(*this, base, base + 3, base + 2);
  }
}

// The axes should be unit vectors at right angles: they serve as face normals and also scale
// `size`. Their handedness doesn't matter, since AddQuad orders each face by its normal.
void MeshData::AddBox(const glm::vec3& centre, const glm::vec3& x, const glm::vec3& y, const glm::vec3& z,
                      const glm::vec3& size, const glm::vec4& color) {
  const glm::vec3 axes[3] = {x * (size.x * 0.5f), y * (size.y * 0.5f), z * (size.z * 0.5f)};
  const glm::vec3 units[3] = {x, y, z};
  for (int face = 0; face < 3; ++face) {
    const glm::vec3& u = axes[(face + 1) % 3];
    const glm::vec3& v = axes[(face + 2) % 3];
    for (float sign : {-1.0f, 1.0f}) {
      const glm::vec3 c = centre + axes[face] * sign;
      AddQuad(c - u - v, c + u - v, c + u + v, c - u + v, units[face] * sign, color);
    }
  }
}

bool BuildPrimitive(const std::string& name, MeshData& out) {
  // Emptied before the name is looked at, so an unknown name returns false with an empty mesh.
  out = MeshData();
  const glm::vec4 white(1.0f);
  if (name == "box") {
    out.AddBox(glm::vec3(0.0f), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, glm::vec3(1.0f), white);
  } else if (name == "cylinder") {
    BuildCylinder(out, 24);
  } else if (name == "sphere") {
    BuildSphere(out, 12, 24);
  } else if (name == "plane") {
    out.AddQuad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0}, white);
  } else if (name == "quad") {
    out.AddQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1}, white);
  } else {
    return false;
  }
  return true;
}

void BuildTrack(const SplineCurve& curve, const TrackStyle& style, MeshData& out) {
  BuildTrackBed(curve, style, out);
  BuildSleepers(curve, style, out);
}

void BuildTrackBed(const SplineCurve& curve, const TrackStyle& style, MeshData& out) {
  const std::vector<float> cuts = Cuts(curve);
  if (cuts.empty()) return;
  const float sleeperTop = std::max(style.sleeperHeight, 0.0f);
  if (style.ballastWidth > 0.0f) {
    // A raised bed with sloping shoulders down to the ground: the sleepers sit
    // half sunk in its top, and the shoulders, a shade darker, show its edges.
    const float half = style.ballastWidth * 0.5f;
    // With sleepers 0.2 high and ballast 3 wide, bed is 0.08 + 0.01 = 0.09 and shoulder is 0.6.
    // The flat top then spans -0.9 to 0.9, and the slopes run out to 1.8 on either side, ending
    // 0.04 below the curve so that their edge dips under level ground.
    const float bed = std::min(sleeperTop * 0.5f, 0.08f) + 0.01f, shoulder = std::min(0.7f, half * 0.4f);
    const glm::vec4 side(glm::vec3(style.ballastColor) * 0.8f, style.ballastColor.w);
    const glm::vec2 slope = glm::normalize(glm::vec2(bed + 0.05f, shoulder));
    Extrude(curve, cuts, {-half + shoulder, bed}, {half - shoulder, bed}, {0, 1}, style.ballastColor, out);
    Extrude(curve, cuts, {half - shoulder, bed}, {half + shoulder * 0.5f, -0.04f}, slope, side, out);
    Extrude(curve, cuts, {-half - shoulder * 0.5f, -0.04f}, {-half + shoulder, bed}, {-slope.x, slope.y}, side, out);
  }
  // Rails: the worn top shines (lighter, and partly lit by itself so the sheen
  // keeps in shade and at dusk); the sides are darker.
  const float w = style.railWidth * 0.5f;
  const float top = sleeperTop + std::max(style.railHeight, 0.0f);
  // The colour is capped at 1 but w is not: an opaque rail gets 1.3. Code reading w therefore
  // can't treat it as a plain opacity.
  const glm::vec4 sheen(glm::min(glm::vec3(style.railColor) * 1.3f + 0.08f, glm::vec3(1.0f)), style.railColor.w + 0.3f);
  const glm::vec4 web(glm::vec3(style.railColor) * 0.62f, style.railColor.w);
  for (float side : {-1.0f, 1.0f}) {
    const float c = side * style.gauge * 0.5f;
    Extrude(curve, cuts, {c - w, top}, {c + w, top}, {0, 1}, sheen, out);
    Extrude(curve, cuts, {c + w, sleeperTop}, {c + w, top}, {1, 0}, web, out);
    Extrude(curve, cuts, {c - w, sleeperTop}, {c - w, top}, {-1, 0}, web, out);
  }
}

void BuildSleepers(const SplineCurve& curve, const TrackStyle& style, MeshData& out) {
  // Used only to reject a curve without a usable length; the cuts themselves play no part in
  // placing sleepers.
  if (Cuts(curve).empty()) return;
  const float sleeperTop = std::max(style.sleeperHeight, 0.0f);
  // One every `sleeperSpacing`, the first half a spacing in.
  if (style.sleeperSpacing > 0.05f && sleeperTop > 0.0f) {
    const float length = curve.Length();
    // Rounded down, so the last sleeper's centre stays at least half a spacing before the end: 100
    // units at 0.6 give 166 sleepers, the last at 99.3.
    const int count = std::min(static_cast<int>(length / style.sleeperSpacing), MaxSteps * 2);
    for (int i = 0; i < count; ++i) {
      const float d = (static_cast<float>(i) + 0.5f) * style.sleeperSpacing;
      glm::vec3 r, u;
      const glm::vec3 t = glm::normalize(curve.TangentAtDistance(d));
      FrameAlong(t, r, u);
      // Raised by half its height, so that the box's underside rests on the curve.
      const glm::vec3 centre = curve.PointAtDistance(d) + u * (sleeperTop * 0.5f);
      out.AddBox(centre, r, u, glm::cross(r, u), {style.sleeperLength, sleeperTop, style.sleeperWidth},
                 style.sleeperColor);
    }
  }
}

void BuildRoad(const SplineCurve& curve, float width, const glm::vec4& color, float lineWidth,
               const glm::vec4& lineColor, float lift, MeshData& out, const RoadMarks& marks) {
  const std::vector<float> cuts = Cuts(curve);
  if (cuts.empty() || !(width > 0.0f)) return;
  Extrude(curve, cuts, {-width * 0.5f, lift}, {width * 0.5f, lift}, {0, 1}, color, out);
  // The paint lies 0.01 above the surface, and ChordTolerance must stay below that: the road and
  // its paint are cut at different distances, and a larger error would let the road show through.
  const float length = curve.Length(), paint = lift + 0.01f, half = width * 0.5f;
  // A painted patch between distances d0, d1 along the road and x0, x1 across it,
  // in pieces of at most eight units so that it follows a gentle bend.
  auto patch = [&](float d0, float d1, float x0, float x1) {
    d0 = std::clamp(d0, 0.0f, length);
    d1 = std::clamp(d1, 0.0f, length);
    // Empty and reversed ranges end here. The callers below count on it and pass ranges whose end
    // may lie before their start.
    if (!(d1 - d0 > 1e-3f)) return;
    // A patch 20 long becomes 3 pieces of about 6.7.
    const int pieces = std::max(1, static_cast<int>(std::ceil((d1 - d0) / 8.0f)));
    for (int i = 0; i < pieces; ++i) {
      const float a = d0 + (d1 - d0) * static_cast<float>(i) / static_cast<float>(pieces);
      const float b = d0 + (d1 - d0) * static_cast<float>(i + 1) / static_cast<float>(pieces);
      glm::vec3 ra, ua, rb, ub;
      FrameAlong(curve.TangentAtDistance(a), ra, ua);
      FrameAlong(curve.TangentAtDistance(b), rb, ub);
      const glm::vec3 pa = curve.PointAtDistance(a) + ua * paint, pb = curve.PointAtDistance(b) + ub * paint;
      out.AddQuad(pa + ra * x0, pb + rb * x0, pb + rb * x1, pa + ra * x1, ua, lineColor);
    }
  };
  const bool crossing = marks.crossAt >= 0.0f;
  // Half the width of the gap in the paint, measured from the crossing's centre and never less
  // than 0.5.
  const float stop = std::max(marks.stopLine, 0.5f);
  // Lines along the road from d0 to d1, dashed or not, with no paint between the stop lines.
  auto along = [&](float x0, float x1, float dash) {
    std::vector<glm::vec2> runs;
    if (dash > 0.05f) {
      // Dashes and gaps are equally long: a dash of 3 paints 0 to 3, 6 to 9 and so on. The
      // threshold above also keeps a tiny dash from making this loop endless.
      for (float d = 0.0f; d < length; d += dash * 2.0f) runs.push_back({d, d + dash});
    } else {
      runs.push_back({0.0f, length});
    }
    for (const glm::vec2& run : runs) {
      if (!crossing) {
        patch(run.x, run.y, x0, x1);
        continue;
      }
      // Each run is split around the crossing. With crossAt 50 and stop 5, a run from 0 to 100
      // becomes 0 to 45 and 55 to 100, while one from 60 to 63 makes the first range reversed,
      // which patch drops, and keeps the second.
      patch(run.x, std::min(run.y, marks.crossAt - stop), x0, x1);
      patch(std::max(run.x, marks.crossAt + stop), run.y, x0, x1);
    }
  };
  if (lineWidth > 0.0f) {
    if (crossing && marks.dash > 0.05f) {
      // Solid near the railway (no overtaking), dashed beyond.
      const float solid = stop + 18.0f;
      for (float sign : {-1.0f, 1.0f}) {
        const float a = marks.crossAt + sign * stop, b = marks.crossAt + sign * solid;
        patch(std::min(a, b), std::max(a, b), -lineWidth * 0.5f, lineWidth * 0.5f);
      }
      // The dashes count from the road's start and are trimmed where the solid part begins. With
      // crossAt 50 and stop 5 the solid paint covers 27 to 45 and 55 to 73, and dashes are kept
      // before 27 and after 73. Near a road end a kept range can be reversed, and then draws
      // nothing.
      for (float d = 0.0f; d < length; d += marks.dash * 2.0f)
        for (const glm::vec2& keep : {glm::vec2(0.0f, marks.crossAt - solid), glm::vec2(marks.crossAt + solid, length)})
          patch(std::max(d, keep.x), std::min(d + marks.dash, keep.y), -lineWidth * 0.5f, lineWidth * 0.5f);
    } else {
      along(-lineWidth * 0.5f, lineWidth * 0.5f, marks.dash);
    }
  }
  if (marks.edgeLine > 0.0f) {
    // 0.3 on roads at least 6 wide, proportionally less on narrower ones: a width of 4 gives 0.2.
    const float inset = std::min(0.3f, half * 0.1f);
    along(-half + inset, -half + inset + marks.edgeLine, 0.0f);
    along(half - inset - marks.edgeLine, half - inset, 0.0f);
  }
  if (crossing) {
    for (float sign : {-1.0f, 1.0f}) {
      // The stop line across the road, and a cross on the approach telling of the railway ahead.
      const float at = marks.crossAt + sign * stop;
      // The bar extends away from the railway, with its near edge exactly `stop` from the
      // crossing; min and max restore ascending order on the side where sign is -1.
      patch(std::min(at, at + sign * 0.5f), std::max(at, at + sign * 0.5f), -half + 0.3f, half - 0.3f);
      const float c = marks.crossAt + sign * (stop + 9.0f);
      const float l = std::min(half * 0.8f, 2.6f), t = 0.2f;
      glm::vec3 r, u;
      // The cross doesn't go through patch and so isn't clamped; one that would reach past a road
      // end is left out whole.
      if (c - l < 0.0f || c + l > length) continue;
      FrameAlong(curve.TangentAtDistance(c), r, u);
      const glm::vec3 f = glm::cross(r, u), centre = curve.PointAtDistance(c) + u * paint;
      for (float turn : {-1.0f, 1.0f}) {
        // `dir` and `across` are at right angles, so each arm is a rectangle 2l long and 0.4 wide,
        // lying at 45 degrees to the road. The two values of turn give the two arms.
        const glm::vec3 dir = glm::normalize(f + r * turn) * l, across = glm::normalize(r - f * turn) * t;
        out.AddQuad(centre - dir - across, centre + dir - across, centre + dir + across, centre - dir + across, u,
                    lineColor);
      }
    }
  }
}

// Sorts whole triangles by opacity and keeps their order within each output. Vertices are copied
// when first used, so unused ones vanish, and a vertex used by both kinds of triangle ends up in
// both meshes. `mesh` must not be one of the outputs, as they are emptied before it is read.
void SplitSeeThrough(const MeshData& mesh, MeshData& opaque, MeshData& seeThrough) {
  opaque = MeshData();
  seeThrough = MeshData();
  // Maps an old vertex index to its place in each output; UINT32_MAX means not copied yet.
  std::vector<uint32_t> opaqueIndex(mesh.vertices.size(), UINT32_MAX), seeThroughIndex(mesh.vertices.size(), UINT32_MAX);
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t* tri = &mesh.indices[t];
    // A triangle with an index outside the vertex list is dropped, and the loop bound ignores an
    // incomplete one at the end.
    if (tri[0] >= mesh.vertices.size() || tri[1] >= mesh.vertices.size() || tri[2] >= mesh.vertices.size()) continue;
    bool clear = false;
    // One see-through corner is enough to move the triangle, since the colour blends across it.
    for (int k = 0; k < 3; ++k) clear = clear || VertexOpacity(mesh.vertices[tri[k]].color) < 0.999f;
    MeshData& out = clear ? seeThrough : opaque;
    std::vector<uint32_t>& index = clear ? seeThroughIndex : opaqueIndex;
    for (int k = 0; k < 3; ++k) {
      if (index[tri[k]] == UINT32_MAX) {
        index[tri[k]] = static_cast<uint32_t>(out.vertices.size());
        out.vertices.push_back(mesh.vertices[tri[k]]);
      }
      out.indices.push_back(index[tri[k]]);
    }
  }
}

}  // namespace ml
