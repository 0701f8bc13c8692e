// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/path/placement_table.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/path/spline_curve.h"

namespace ml {
namespace {

// Where the forward direction is this close to vertical, +z is the up direction of
// the turn instead (the look-at of a vertical forward with world up has no answer).
constexpr float NearVertical = 0.9999f;

struct Sampled {
  glm::vec3 point;
  glm::vec3 tangent;
  glm::quat turn;
  glm::quat turnRate;  // d turn / d distance
};

// The turn's rate of change along the curve from the tangent's (`bend`): the turn
// yaws about world up and pitches about its own right axis, never rolls, so its
// angular velocity is yaw' * up + pitch' * right, and q' = 1/2 (0, w) q.
glm::quat TurnRate(const glm::quat& turn, const glm::vec3& t, const glm::vec3& bend) {
  const float flat2 = t.x * t.x + t.z * t.z;
  if (std::abs(t.y) > NearVertical || flat2 <= 0.0f) return glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
  const float flat = std::sqrt(flat2);
  const float yawRate = (t.z * bend.x - t.x * bend.z) / flat2;
  const float pitchRate = -bend.y / flat;
  const glm::quat w(0.0f, pitchRate * t.z / flat, yawRate, -pitchRate * t.x / flat);
  const glm::quat rate = w * turn;
  return glm::quat(0.5f * rate.w, 0.5f * rate.x, 0.5f * rate.y, 0.5f * rate.z);
}

Sampled SampleSpan(const SplineCurve& curve, std::size_t span, float d, const glm::quat& previous) {
  Sampled s{};
  glm::vec3 bend;
  curve.FrameInSpan(span, d, s.point, s.tangent, bend);
  s.turn = TurnAlong(s.tangent);
  // q and -q are the same turn; neighbours keep to one sign so that the pieces join.
  if (glm::dot(s.turn, previous) < 0.0f) s.turn = -s.turn;
  s.turnRate = TurnRate(s.turn, s.tangent, bend);
  return s;
}

}  // namespace

glm::quat TurnAlong(const glm::vec3& forward) {
  if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 f = glm::normalize(forward);
  const glm::vec3 up = std::abs(f.y) > NearVertical ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
  // quatLookAtLH turns +z to `f`.
  return glm::quatLookAtLH(f, up);
}

namespace {

// Pieces are at most this long, and halved (down to MinStep) until the cubics agree with
// the curve within PointTolerance units (plus the resolution of floats of that distance
// along and that far from the origin: the curve's own points are no finer there) and TurnTolerance (in
// quaternion terms: about twice that in radians) at the quarter points. The tests
// measure the whole curve.
constexpr float MaxStep = 4.0f;
constexpr float MinStep = 1.0f / 64.0f;
constexpr float PointTolerance = 2e-5f;
constexpr float TurnTolerance = 2.5e-5f;

struct Cubics {
  glm::vec3 point[4];
  glm::quat turn[4];
};

// Cubic Hermite in t from the end values and their rates scaled to the step.
Cubics Join(const Sampled& a, const Sampled& b, float step) {
  Cubics c;
  const glm::vec3 m0 = a.tangent * step, m1 = b.tangent * step;
  c.point[0] = a.point;
  c.point[1] = m0;
  c.point[2] = 3.0f * (b.point - a.point) - 2.0f * m0 - m1;
  c.point[3] = 2.0f * (a.point - b.point) + m0 + m1;
  const glm::quat r0 = a.turnRate * step, r1 = b.turnRate * step;
  c.turn[0] = a.turn;
  c.turn[1] = r0;
  c.turn[2] = 3.0f * (b.turn - a.turn) - 2.0f * r0 - r1;
  c.turn[3] = 2.0f * (a.turn - b.turn) + r0 + r1;
  return c;
}

// Whether the cubics agree with the curve inside the piece. Points are compared as
// offsets from the piece's start, so that the test does not depend on how far from the
// origin the curve lies.
bool Close(const SplineCurve& curve, std::size_t span, float start, float end, const Cubics& c) {
  for (const float t : {0.25f, 0.5f, 0.75f}) {
    glm::vec3 point, tangent, bend;
    curve.FrameInSpan(span, start + (end - start) * t, point, tangent, bend);
    const glm::vec3 offset = ((c.point[3] * t + c.point[2]) * t + c.point[1]) * t;
    const float far = end + std::max({std::abs(point.x), std::abs(point.y), std::abs(point.z)});
    if (glm::length(offset - (point - c.point[0])) > PointTolerance + 1.2e-7f * far) return false;
    glm::quat q = ((c.turn[3] * t + c.turn[2]) * t + c.turn[1]) * t + c.turn[0];
    q = PlacementTable::Unit(q);
    const glm::quat exact = TurnAlong(tangent);
    if (std::min(glm::length(q - exact), glm::length(q + exact)) > TurnTolerance) return false;
  }
  return true;
}

// Appends the piece from `start` to `end` of `span`, halved until it is close enough.
void Add(std::vector<PlacementTable::Piece>& pieces, const SplineCurve& curve, std::size_t span, float start, float end,
         const Sampled& a, const Sampled& b) {
  const float step = end - start;
  const Cubics c = Join(a, b, step);
  if (step > MinStep && !Close(curve, span, start, end, c)) {
    const float middle = start + 0.5f * step;
    const Sampled m = SampleSpan(curve, span, middle, a.turn);
    Add(pieces, curve, span, start, middle, a, m);
    Add(pieces, curve, span, middle, end, m, b);
    return;
  }
  PlacementTable::Piece p;
  p.start = start;
  p.end = end;
  p.perUnit = step > 0.0f ? 1.0f / step : 0.0f;
  for (int i = 0; i < 4; ++i) {
    p.point[i] = PlacementTable::Four{c.point[i].x, c.point[i].y, c.point[i].z, 0.0f};
    p.turn[i] = PlacementTable::Four{c.turn[i].x, c.turn[i].y, c.turn[i].z, c.turn[i].w};
  }
  pieces.push_back(p);
}

}  // namespace

PlacementTable::PlacementTable(const SplineCurve& curve) : length(curve.Length()) {
  const std::vector<float> ends = curve.SpanEnds();
  if (ends.size() < 2 || !(length > 0.0f)) {
    Piece single;
    glm::vec3 point, tangent, bend;
    curve.FrameInSpan(0, 0.0f, point, tangent, bend);
    const glm::quat turn = TurnAlong(tangent);
    single.point[0] = Four{point.x, point.y, point.z, 0.0f};
    single.turn[0] = Four{turn.x, turn.y, turn.z, turn.w};
    pieces.assign(1, single);
    last = 0;
    return;
  }
  pieces.clear();
  glm::quat previous(1.0f, 0.0f, 0.0f, 0.0f);
  for (std::size_t span = 0; span + 1 < ends.size(); ++span) {
    const float from = ends[span];
    const float to = ends[span + 1];
    const auto count = static_cast<std::size_t>(std::max(1.0f, std::ceil((to - from) / MaxStep)));
    // Both ends of every piece come from the piece's own span: the curvature, and with
    // it the turn's rate, may jump at a span end.
    Sampled a = SampleSpan(curve, span, from, previous);
    float start = from;
    for (std::size_t i = 1; i <= count; ++i) {
      const float end = i == count ? to : from + (to - from) * static_cast<float>(i) / static_cast<float>(count);
      const Sampled b = SampleSpan(curve, span, end, a.turn);
      Add(pieces, curve, span, start, end, a, b);
      a = b;
      start = end;
    }
    previous = a.turn;
  }
  pieces.back().end = length;
  pieces.shrink_to_fit();
  last = static_cast<uint32_t>(pieces.size() - 1);
}

uint32_t PlacementTable::Search(float d) const {
  const auto above = std::upper_bound(pieces.begin(), pieces.end(), d,
                                      [](float value, const Piece& p) { return value < p.start; });
  return above == pieces.begin() ? 0 : static_cast<uint32_t>(above - pieces.begin() - 1);
}

}  // namespace ml
