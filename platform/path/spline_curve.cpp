// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/path/spline_curve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/log/log.h"

namespace ml {
namespace {

// Table entries per span: at least 16, and more on long spans, whose speed can
// change a lot from end to end when their neighbours are much shorter. A 3000-unit
// track of 200 points stays near 5000 entries.
constexpr std::size_t MinSamplesPerSpan = 16;
constexpr std::size_t MaxSamplesPerSpan = 512;
constexpr float SamplesPerUnit = 0.5f;
constexpr int NewtonSteps = 3;
// Points closer than this are one point: a zero-length span has no direction.
constexpr float MergeDistance = 1e-4f;
constexpr float TinySpeed = 1e-6f;
constexpr glm::vec3 DefaultTangent{0.0f, 0.0f, 1.0f};

bool IsFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Centripetal knot spacing: the square root of the chord length. Guarded so that a
// pair the merge let through still divides safely.
float KnotInterval(glm::vec3 from, glm::vec3 to) {
  return std::max(std::sqrt(glm::length(to - from)), 1e-4f);
}

}  // namespace

SplineCurve::SplineCurve() : SplineCurve(std::vector<glm::vec3>{}, false) {}

SplineCurve::SplineCurve(const std::vector<glm::vec3>& controlPoints, bool closedCurve)
    : closed(closedCurve) {
  std::vector<glm::vec3> pts;
  pts.reserve(controlPoints.size());
  for (std::size_t i = 0; i < controlPoints.size(); ++i) {
    const glm::vec3 p = controlPoints[i];
    if (!IsFinite(p)) {
      Log::Warning("SplineCurve: control point " + std::to_string(i) + " is not a finite position; skipped");
      continue;
    }
    if (!pts.empty() && glm::length(p - pts.back()) < MergeDistance) continue;
    pts.push_back(p);
  }
  if (closed && pts.size() >= 2 && glm::length(pts.back() - pts.front()) < MergeDistance) pts.pop_back();

  if (pts.size() < 2) {
    singlePoint = pts.empty() ? glm::vec3(0.0f) : pts.front();
    sampleDistances.assign(1, 0.0f);
    samplePoints.assign(1, singlePoint);
    return;
  }

  const std::size_t n = pts.size();
  const std::size_t spanCount = closed ? n : n - 1;
  spans.reserve(spanCount);
  for (std::size_t i = 0; i < spanCount; ++i) {
    const glm::vec3 p1 = pts[i];
    const glm::vec3 p2 = pts[(i + 1) % n];
    // Open ends are continued by reflecting the neighbour, so the curve leaves its
    // end points heading straight at (or away from) the next point.
    const glm::vec3 p0 = i > 0 ? pts[i - 1] : (closed ? pts[n - 1] : 2.0f * p1 - p2);
    const glm::vec3 p3 = i + 2 < n ? pts[i + 2] : (closed ? pts[(i + 2) % n] : 2.0f * p2 - p1);

    const float t01 = KnotInterval(p0, p1);
    const float t12 = KnotInterval(p1, p2);
    const float t23 = KnotInterval(p2, p3);
    // End tangents of the non-uniform Catmull-Rom span, rescaled from knot time to u in [0, 1].
    const glm::vec3 m1 = ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12) + (p2 - p1) / t12) * t12;
    const glm::vec3 m2 = ((p2 - p1) / t12 - (p3 - p1) / (t12 + t23) + (p3 - p2) / t23) * t12;

    Span s;
    s.a = 2.0f * p1 - 2.0f * p2 + m1 + m2;
    s.b = -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2;
    s.c = m1;
    s.d = p1;
    spans.push_back(s);
  }

  spanFirstSample.reserve(spanCount + 1);
  sampleDistances.push_back(0.0f);
  samplePoints.push_back(spans.front().d);
  // Summed in double so that a 3000-unit track does not drift over thousands of entries.
  double total = 0.0;
  for (std::size_t i = 0; i < spanCount; ++i) {
    const Span& s = spans[i];
    const float chord = glm::length(Position(s, 1.0f) - s.d);
    const auto count = static_cast<std::size_t>(std::ceil(chord * SamplesPerUnit));
    const std::size_t samples = std::clamp(count, MinSamplesPerSpan, MaxSamplesPerSpan);
    spanFirstSample.push_back(sampleDistances.size() - 1);
    for (std::size_t k = 0; k < samples; ++k) {
      const float u0 = static_cast<float>(k) / static_cast<float>(samples);
      const float u1 = static_cast<float>(k + 1) / static_cast<float>(samples);
      total += SpanLength(s, u0, u1);
      sampleDistances.push_back(static_cast<float>(total));
      samplePoints.push_back(Position(s, u1));
      sampleSpan.push_back(static_cast<std::uint32_t>(i));
    }
  }
  spanFirstSample.push_back(sampleDistances.size() - 1);
}

float SplineCurve::Length() const { return sampleDistances.back(); }

glm::vec3 SplineCurve::PointAtDistance(float d) const {
  if (spans.empty()) return singlePoint;
  std::size_t span = 0;
  float u = 0.0f;
  Locate(WrapOrClamp(d), span, u);
  return Position(spans[span], u);
}

glm::vec3 SplineCurve::TangentAtDistance(float d) const {
  if (spans.empty()) return DefaultTangent;
  std::size_t span = 0;
  float u = 0.0f;
  Locate(WrapOrClamp(d), span, u);
  return TangentAt(span, u);
}

void SplineCurve::FrameInSpan(std::size_t span, float d, glm::vec3& point, glm::vec3& tangent, glm::vec3& bend) const {
  bend = glm::vec3(0.0f);
  if (spans.empty()) {
    point = singlePoint;
    tangent = DefaultTangent;
    return;
  }
  span = std::min(span, spans.size() - 1);
  const std::size_t first = spanFirstSample[span];
  const std::size_t end = spanFirstSample[span + 1];
  d = std::clamp(d, sampleDistances[first], sampleDistances[end]);
  // The last entry of the span at or before d.
  const auto above = std::upper_bound(sampleDistances.begin() + static_cast<std::ptrdiff_t>(first),
                                      sampleDistances.begin() + static_cast<std::ptrdiff_t>(end), d);
  const std::size_t k = static_cast<std::size_t>(above - sampleDistances.begin()) - 1;
  std::size_t located = 0;
  float u = 0.0f;
  LocateFrom(k, d, located, u);
  const Span& s = spans[span];
  point = Position(s, u);
  tangent = TangentAt(span, u);
  const glm::vec3 v = Velocity(s, u);
  const float speed2 = glm::dot(v, v);
  if (speed2 > TinySpeed * TinySpeed) {
    const glm::vec3 a = Acceleration(s, u);
    bend = (a - glm::dot(a, tangent) * tangent) / speed2;
  }
}

std::vector<float> SplineCurve::SpanEnds() const {
  std::vector<float> out;
  out.reserve(spanFirstSample.size() + 1);
  if (spans.empty()) return {0.0f};
  for (const std::size_t k : spanFirstSample) out.push_back(sampleDistances[k]);
  return out;
}

glm::vec3 SplineCurve::TangentAt(std::size_t span, float u) const {
  const Span& s = spans[span];
  const glm::vec3 v = Velocity(s, u);
  const float speed = glm::length(v);
  if (speed > TinySpeed) return v / speed;
  // A span can stop dead at an end point (two points joined into a loop); its
  // chord is then the direction of travel.
  const glm::vec3 chord = Position(s, 1.0f) - Position(s, 0.0f);
  const float chordLength = glm::length(chord);
  return chordLength > TinySpeed ? chord / chordLength : DefaultTangent;
}

float SplineCurve::DistanceOfClosestPoint(glm::vec3 p) const {
  if (spans.empty() || !IsFinite(p)) return 0.0f;

  // Nearest point on the table's polyline first...
  std::size_t best = 0;
  float bestT = 0.0f;
  float bestDistance2 = INFINITY;
  for (std::size_t j = 0; j + 1 < samplePoints.size(); ++j) {
    const glm::vec3 a = samplePoints[j];
    const glm::vec3 ab = samplePoints[j + 1] - a;
    const float ab2 = glm::dot(ab, ab);
    const float t = ab2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / ab2, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 q = a + t * ab;
    const float distance2 = glm::dot(p - q, p - q);
    if (distance2 < bestDistance2) {
      bestDistance2 = distance2;
      best = j;
      bestT = t;
    }
  }

  // ...then a few Newton steps on the curve itself, kept to the neighbouring table
  // entries so that they cannot jump to a different stretch of track.
  const std::size_t span = sampleSpan[best];
  const Span& s = spans[span];
  const float samples = static_cast<float>(spanFirstSample[span + 1] - spanFirstSample[span]);
  const float local = static_cast<float>(best - spanFirstSample[span]);
  const float lo = std::max(0.0f, (local - 1.0f) / samples);
  const float hi = std::min(1.0f, (local + 2.0f) / samples);
  float u = (local + bestT) / samples;
  const glm::vec3 startOffset = Position(s, u) - p;
  float uBest = u;
  float best2 = glm::dot(startOffset, startOffset);
  for (int i = 0; i < NewtonSteps; ++i) {
    const glm::vec3 offset = Position(s, u) - p;
    const glm::vec3 v = Velocity(s, u);
    const float slope = glm::dot(v, v) + glm::dot(offset, Acceleration(s, u));
    if (!(slope > TinySpeed)) break;
    u = std::clamp(u - glm::dot(offset, v) / slope, lo, hi);
    const glm::vec3 moved = Position(s, u) - p;
    const float moved2 = glm::dot(moved, moved);
    if (moved2 < best2) {
      best2 = moved2;
      uBest = u;
    }
  }

  const float distance = std::min(DistanceAtParameter(span, uBest), Length());
  return closed && distance >= Length() ? 0.0f : distance;
}

float SplineCurve::WrapOrClamp(float d) const {
  const float length = Length();
  if (!std::isfinite(d) || !(length > 0.0f)) return 0.0f;
  if (!closed) return std::clamp(d, 0.0f, length);
  float r = std::fmod(d, length);
  if (r < 0.0f) r += length;
  // A tiny negative remainder plus the length can round to the length itself.
  return r < length ? r : 0.0f;
}

void SplineCurve::Locate(float d, std::size_t& span, float& u) const {
  const auto above = std::upper_bound(sampleDistances.begin(), sampleDistances.end(), d);
  const std::size_t k = above == sampleDistances.begin() ? 0 : static_cast<std::size_t>(above - sampleDistances.begin()) - 1;
  LocateFrom(k, d, span, u);
}

void SplineCurve::LocateFrom(std::size_t k, float d, std::size_t& span, float& u) const {
  const std::size_t intervals = sampleDistances.size() - 1;
  k = std::min(k, intervals - 1);

  span = sampleSpan[k];
  const Span& s = spans[span];
  const float samples = static_cast<float>(spanFirstSample[span + 1] - spanFirstSample[span]);
  const float u0 = static_cast<float>(k - spanFirstSample[span]) / samples;
  const float u1 = static_cast<float>(k + 1 - spanFirstSample[span]) / samples;
  const float s0 = sampleDistances[k];
  const float s1 = sampleDistances[k + 1];
  const float t = s1 > s0 ? std::clamp((d - s0) / (s1 - s0), 0.0f, 1.0f) : 0.0f;
  u = u0 + t * (u1 - u0);

  // Newton steps correct for the speed changing across the table entry.
  for (int i = 0; i < NewtonSteps; ++i) {
    const float speed = glm::length(Velocity(s, u));
    if (!(speed > TinySpeed)) break;
    const float error = s0 + SpanLength(s, u0, u) - d;
    u = std::clamp(u - error / speed, u0, u1);
    if (std::abs(error) < 2e-7f * (1.0f + d)) break;
  }
}

float SplineCurve::DistanceAtParameter(std::size_t span, float u) const {
  const std::size_t first = spanFirstSample[span];
  const std::size_t samples = spanFirstSample[span + 1] - first;
  const float scaled = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(samples);
  const std::size_t k = std::min(static_cast<std::size_t>(scaled), samples - 1);
  const float u0 = static_cast<float>(k) / static_cast<float>(samples);
  return sampleDistances[first + k] + SpanLength(spans[span], u0, u);
}

glm::vec3 SplineCurve::Position(const Span& s, float u) { return ((s.a * u + s.b) * u + s.c) * u + s.d; }

glm::vec3 SplineCurve::Velocity(const Span& s, float u) { return (3.0f * s.a * u + 2.0f * s.b) * u + s.c; }

glm::vec3 SplineCurve::Acceleration(const Span& s, float u) { return 6.0f * s.a * u + 2.0f * s.b; }

float SplineCurve::SpanLength(const Span& s, float u0, float u1) {
  constexpr float Node = 0.7745966692f;  // sqrt(3/5)
  const float half = 0.5f * (u1 - u0);
  const float mid = 0.5f * (u0 + u1);
  const float sum = 5.0f * glm::length(Velocity(s, mid - half * Node)) + 8.0f * glm::length(Velocity(s, mid)) +
                    5.0f * glm::length(Velocity(s, mid + half * Node));
  return half * sum / 9.0f;
}

}  // namespace ml
