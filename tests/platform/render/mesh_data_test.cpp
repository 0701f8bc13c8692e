// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <algorithm>

#include "platform/path/spline_curve.h"
#include "platform/render/mesh_data.h"

namespace ml {
namespace {

// Every triangle winds counter-clockwise seen from the side its vertex normals point to.
void ExpectWindingFollowsNormals(const MeshData& m) {
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    ASSERT_LT(m.indices[i + 2], m.vertices.size());
    const MeshVertex& a = m.vertices[m.indices[i]];
    const MeshVertex& b = m.vertices[m.indices[i + 1]];
    const MeshVertex& c = m.vertices[m.indices[i + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(face) < 1e-7f) continue;  // the poles of the sphere
    EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
  }
}

glm::vec3 Extent(const MeshData& m, glm::vec3& low) {
  low = glm::vec3(1e9f);
  glm::vec3 high(-1e9f);
  for (const MeshVertex& v : m.vertices) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
  }
  return high - low;
}

TEST(MeshData, PrimitivesAreOneUnitAcrossWithOutwardFaces) {
  struct Case {
    const char* name;
    glm::vec3 extent;
  };
  for (const Case& c : {Case{"box", {1, 1, 1}}, Case{"cylinder", {1, 1, 1}}, Case{"sphere", {1, 1, 1}},
                        Case{"plane", {1, 0, 1}}, Case{"quad", {1, 1, 0}}}) {
    SCOPED_TRACE(c.name);
    MeshData m;
    ASSERT_TRUE(BuildPrimitive(c.name, m));
    glm::vec3 low;
    const glm::vec3 e = Extent(m, low);
    EXPECT_NEAR(e.x, c.extent.x, 1e-3f);
    EXPECT_NEAR(e.y, c.extent.y, 1e-3f);
    EXPECT_NEAR(e.z, c.extent.z, 1e-3f);
    EXPECT_NEAR(low.x + e.x * 0.5f, 0.0f, 1e-3f);  // centred
    ExpectWindingFollowsNormals(m);
    // Normals of closed shapes point away from the centre.
    const bool closed = std::string(c.name) == "box" || std::string(c.name) == "sphere";
    for (const MeshVertex& v : m.vertices) {
      if (closed) {
        EXPECT_GT(glm::dot(v.normal, v.position), 0.0f);
      }
    }
  }
  MeshData m;
  EXPECT_FALSE(BuildPrimitive("cube", m));
  EXPECT_TRUE(m.indices.empty());
}

TEST(MeshData, TrackLaysSleepersAtTheirSpacingWithRailsAtTheGauge) {
  SplineCurve straight({{0, 0, 0}, {0, 0, 10}});
  TrackStyle style;
  style.ballastWidth = 0.0f;
  MeshData rails;
  style.sleeperSpacing = 0.0f;  // no sleepers: rails only
  BuildTrack(straight, style, rails);
  glm::vec3 low;
  glm::vec3 e = Extent(rails, low);
  EXPECT_NEAR(e.x, style.gauge + style.railWidth, 1e-3f);
  EXPECT_NEAR(low.y, style.sleeperHeight, 1e-3f);  // the rails sit on the sleepers
  EXPECT_NEAR(e.z, 10.0f, 1e-3f);
  ExpectWindingFollowsNormals(rails);

  MeshData full;
  style.sleeperSpacing = 1.0f;
  BuildTrack(straight, style, full);
  // Ten sleepers of 6 faces x 2 triangles on top of the rails.
  EXPECT_EQ(full.indices.size() - rails.indices.size(), 10u * 12u * 3u);
  e = Extent(full, low);
  EXPECT_NEAR(e.x, style.sleeperLength, 1e-3f);
  EXPECT_NEAR(low.y, 0.0f, 1e-3f);

  // The renderer draws the track as two parts (sleepers only near the camera):
  // together they are the whole track, the sleepers wholly in their own part.
  MeshData bed, sleepers;
  BuildTrackBed(straight, style, bed);
  BuildSleepers(straight, style, sleepers);
  EXPECT_EQ(bed.indices.size(), rails.indices.size());
  EXPECT_EQ(sleepers.indices.size(), 10u * 12u * 3u);
  EXPECT_EQ(bed.vertices.size() + sleepers.vertices.size(), full.vertices.size());
  e = Extent(sleepers, low);
  EXPECT_NEAR(e.x, style.sleeperLength, 1e-3f);
  EXPECT_NEAR(e.y, style.sleeperHeight, 1e-3f);
}

TEST(MeshData, PathMeshesFollowTheCurveAndSkipEmptyOnes) {
  // A track bending to +x keeps its rails either side of the curve.
  SplineCurve bend({{0, 0, 0}, {0, 0, 20}, {20, 0, 40}});
  MeshData road;
  BuildRoad(bend, 4.0f, glm::vec4(1.0f), 0.0f, glm::vec4(1.0f), 0.05f, road);
  ASSERT_FALSE(road.indices.empty());
  for (const MeshVertex& v : road.vertices) {
    const glm::vec3 onCurve = bend.PointAtDistance(bend.DistanceOfClosestPoint(v.position));
    EXPECT_NEAR(glm::length(glm::vec2(v.position.x - onCurve.x, v.position.z - onCurve.z)), 2.0f, 0.05f);
    EXPECT_NEAR(v.position.y, 0.05f, 1e-4f);
    EXPECT_GT(v.normal.y, 0.99f);
  }
  MeshData none;
  BuildRoad(SplineCurve({{1, 2, 3}}), 4.0f, glm::vec4(1.0f), 0.1f, glm::vec4(1.0f), 0.0f, none);
  BuildTrack(SplineCurve(), TrackStyle(), none);
  EXPECT_TRUE(none.vertices.empty());
}

TEST(MeshData, StripsMergeStraightRunsAndFollowBendsClosely) {
  // Straight, level or on an even grade: quads of up to 8 units, not one a unit.
  const SplineCurve level({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}}), grade({{0, 0, 0}, {0, 10, 200}});
  for (const SplineCurve* straight : {&level, &grade}) {
    MeshData road;
    BuildRoad(*straight, 4.0f, glm::vec4(1.0f), 0.0f, glm::vec4(1.0f), 0.0f, road);
    const size_t quads = road.indices.size() / 6;
    EXPECT_GE(quads, 25u);
    EXPECT_LE(quads, 27u);
  }
  // Round a bend the strip's long edges stay within 2 cm of where they belong,
  // 2 units either side of the curve, midway between cuts as at them (a quad of 8
  // units round this bend would stray 40 cm).
  const SplineCurve bend({{0, 0, 0}, {0, 0, 20}, {20, 0, 40}, {20, 0, 120}});
  MeshData road;
  BuildRoad(bend, 4.0f, glm::vec4(1.0f), 0.0f, glm::vec4(1.0f), 0.0f, road);
  ASSERT_EQ(road.vertices.size() % 4, 0u);
  float worst = 0.0f;
  for (size_t q = 0; q < road.vertices.size(); q += 4) {
    for (const auto& [from, to] : {std::pair<size_t, size_t>{0, 3}, {1, 2}}) {
      const glm::vec3 mid = (road.vertices[q + from].position + road.vertices[q + to].position) * 0.5f;
      const glm::vec3 onCurve = bend.PointAtDistance(bend.DistanceOfClosestPoint(mid));
      worst = std::max(worst, std::abs(glm::length(mid - onCurve) - 2.0f));
    }
  }
  EXPECT_LT(worst, 0.02f);
  // Fewer quads than one a unit, more than the straight part alone would need.
  EXPECT_LT(static_cast<float>(road.indices.size() / 6), bend.Length() * 0.8f);
  EXPECT_GT(road.indices.size() / 6, static_cast<size_t>(bend.Length()) / 8 + 10);
}

TEST(MeshData, FrameAlongAVerticalTangentStaysUsable) {
  glm::vec3 r, u;
  FrameAlong({0, 0, 1}, r, u);
  EXPECT_NEAR(r.x, 1.0f, 1e-5f);  // +x is right when travelling along +z
  EXPECT_NEAR(u.y, 1.0f, 1e-5f);
  FrameAlong({0, 1, 0}, r, u);
  EXPECT_NEAR(glm::length(r), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(r, u), 0.0f, 1e-5f);
  FrameAlong({0, 0, 0}, r, u);
  EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(u.y));
}

}  // namespace
}  // namespace ml
