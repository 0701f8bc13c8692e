// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace ml {

// A smooth curve through ordered control points, measured by arc length, so that
// a train or a car moving at `speed` units per second covers the same ground
// every second however the points are spaced. Each span between two control
// points is a centripetal Catmull-Rom cubic: it passes through every point and
// never forms a cusp or a loop inside a span, even where points bunch up. Open
// curves continue straight out of their end points; closed curves run from the
// last point back to the first.
//
// An arc-length table is built once in the constructor; every query after that is
// a binary search in the table and a few Newton steps on the span. Followers, which
// place themselves every frame, use a PlacementTable made from the curve instead.
// Pure maths: no objects, no hooks, no state after construction.
//
// Degenerate input never fails: no points is a single point at the origin, one
// point (or all points equal) is that point with length 0, repeated consecutive
// points are merged, and non-finite points are skipped with a warning.
class SplineCurve {
 public:
  // A single point at the origin.
  SplineCurve();
  // A curve through `controlPoints` in order (world units); `closed` joins the last
  // point back to the first.
  explicit SplineCurve(const std::vector<glm::vec3>& controlPoints, bool closed = false);

  // Length of the curve in world units; 0 for a single point. A closed curve
  // includes the span back to the first point.
  float Length() const;
  bool Closed() const { return closed; }

  // Point `d` units along the curve from the first control point. Open curves clamp
  // `d` to [0, Length]; closed curves wrap it (negative and many laps included).
  // Non-finite `d` counts as 0.
  glm::vec3 PointAtDistance(float d) const;
  // Unit direction of travel at `d` (clamped or wrapped as PointAtDistance);
  // (0,0,1) for a single point.
  glm::vec3 TangentAtDistance(float d) const;
  // Distance along the curve of the curve point nearest to `p`, in [0, Length]
  // ([0, Length) when closed). Where several are equally near, the first along the
  // curve wins. Costs a pass over the whole table: for placing things, not per frame.
  float DistanceOfClosestPoint(glm::vec3 p) const;
  // Distances along the curve of the span ends (the control points as merged), from 0
  // to Length; {0} for a single point. The curvature may jump there.
  std::vector<float> SpanEnds() const;
  // PointAtDistance and TangentAtDistance at `d` inside span `span` (d is clamped to the
  // span's stretch between SpanEnds()[span] and SpanEnds()[span + 1], and at either end
  // the span's own values are given), with `bend`, the rate at which the tangent turns
  // per unit of distance (the curvature vector: zero on a straight).
  void FrameInSpan(std::size_t span, float d, glm::vec3& point, glm::vec3& tangent, glm::vec3& bend) const;

 private:
  // One span as a cubic in u in [0, 1]: p(u) = ((a u + b) u + c) u + d.
  struct Span {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    glm::vec3 c{0.0f};
    glm::vec3 d{0.0f};
  };

  float WrapOrClamp(float d) const;
  // Span and parameter at arc length `d` (already wrapped or clamped).
  void Locate(float d, std::size_t& span, float& u) const;
  // The same from table entry k (the last one at or before d).
  void LocateFrom(std::size_t k, float d, std::size_t& span, float& u) const;
  glm::vec3 TangentAt(std::size_t span, float u) const;
  // Arc length from the start of the curve to parameter `u` of `span`.
  float DistanceAtParameter(std::size_t span, float u) const;

  static glm::vec3 Position(const Span& s, float u);
  static glm::vec3 Velocity(const Span& s, float u);
  static glm::vec3 Acceleration(const Span& s, float u);
  // Arc length of `s` between parameters u0 and u1 (three-point Gauss rule).
  static float SpanLength(const Span& s, float u0, float u1);

  bool closed = false;
  // Used when there are no spans: the single point the curve collapses to.
  glm::vec3 singlePoint{0.0f};
  std::vector<Span> spans;
  // The arc-length table. Span i owns entries spanFirstSample[i] up to
  // spanFirstSample[i + 1], evenly spaced in u; the last entry marks the end of the
  // curve. sampleSpan[k] names the span of the interval from entry k to k + 1.
  std::vector<float> sampleDistances;
  std::vector<glm::vec3> samplePoints;
  std::vector<std::uint32_t> sampleSpan;
  std::vector<std::size_t> spanFirstSample;
};

}  // namespace ml
