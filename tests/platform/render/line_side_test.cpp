// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/path/spline_curve.h"
#include "platform/render/line_side_mesh.h"
#include "platform/render/mesh_data.h"

namespace ml {
namespace {

// A straight line along +z: right of the direction of travel is +x.
const SplineCurve Straight({{0, 0, 0}, {0, 0, 400}});

void ExpectWindingFollowsNormals(const MeshData& m) {
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    ASSERT_LT(m.indices[i + 2], m.vertices.size());
    const MeshVertex& a = m.vertices[m.indices[i]];
    const MeshVertex& b = m.vertices[m.indices[i + 1]];
    const MeshVertex& c = m.vertices[m.indices[i + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(face) < 1e-7f) continue;
    ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
  }
}

TEST(LineSide, PolesStandAtTheirSpacingAndLeaveTheClearRangesOut) {
  const std::vector<float> all = PolePlaces(400.0f, 40.0f, {}, 3.0f);
  ASSERT_EQ(all.size(), 10u);
  for (size_t i = 0; i < all.size(); ++i) EXPECT_FLOAT_EQ(all[i], 20.0f + 40.0f * static_cast<float>(i));

  // A road at 100 (clear 90..110) takes the pole at 100; one at 140..150 (with its
  // clearance) the pole at 140 too, and a range given backwards counts the same.
  const std::vector<float> some = PolePlaces(400.0f, 40.0f, {{90.0f, 110.0f}, {150.0f, 142.5f}}, 3.0f);
  EXPECT_EQ(some, (std::vector<float>{20, 60, 180, 220, 260, 300, 340, 380}));

  struct Case {
    float length, spacing;
  };
  for (const Case& c : {Case{0.0f, 40.0f}, Case{NAN, 40.0f}, Case{400.0f, 0.0f}, Case{400.0f, -5.0f}, Case{400.0f, NAN}}) {
    SCOPED_TRACE(testing::Message() << c.length << " " << c.spacing);
    EXPECT_TRUE(PolePlaces(c.length, c.spacing, {}, 3.0f).empty());
  }
  // A huge line is held to a bounded number of poles.
  EXPECT_LE(PolePlaces(1e9f, 5.0f, {}, 3.0f).size(), 2001u);
}

TEST(LineSide, CatenaryHangsItsContactWireOverTheTrackAndMastsOnOneSide) {
  LineSideStyle style;
  style.poles = "catenary";
  style.poleSide = -1.0f;
  MeshData m;
  BuildLineSide(Straight, style, m);
  ASSERT_FALSE(m.indices.empty());
  ExpectWindingFollowsNormals(m);
  bool contactOverCentre = false;
  for (const MeshVertex& v : m.vertices) {
    EXPECT_LT(v.position.x, 0.5f) << "everything stands left of the line or just over it";
    EXPECT_GT(v.position.x, -3.7f);
    // The contact wire runs above the centre within reach of a pantograph (5.4 to 6 up).
    if (std::abs(v.position.x) < 0.1f && v.position.y > 5.4f && v.position.y < 6.0f) contactOverCentre = true;
    // Nothing hangs low enough to touch a train (4.8 tall) over the track.
    if (std::abs(v.position.x) < 2.0f) {
      EXPECT_GT(v.position.y, 5.0f);
    }
  }
  EXPECT_TRUE(contactOverCentre);

  // Telegraph poles on the right stand clear of the track and rise to their wires.
  style.poles = "telegraph";
  style.poleSide = 1.0f;
  MeshData t;
  BuildLineSide(Straight, style, t);
  ASSERT_FALSE(t.indices.empty());
  ExpectWindingFollowsNormals(t);
  float top = 0.0f;
  for (const MeshVertex& v : t.vertices) {
    EXPECT_GT(v.position.x, 4.5f);
    top = std::max(top, v.position.y);
  }
  EXPECT_GT(top, 6.5f);

  // An unknown kind, or a line of no length, draws nothing.
  style.poles = "pylons";
  MeshData none;
  BuildLineSide(Straight, style, none);
  style.poles = "telegraph";
  BuildLineSide(SplineCurve(), style, none);
  EXPECT_TRUE(none.indices.empty());
}

TEST(LineSide, EdgesStayOffTheTrackAndOutOfTheClearRanges) {
  for (const char* kind : {"hedge", "wall", "cutting", "rocks"}) {
    SCOPED_TRACE(kind);
    LineSideStyle style;
    style.edge = kind;
    style.edgeOffset = 8.0f;
    style.edgeHeight = 3.0f;
    style.clear = {{180.0f, 220.0f}};
    MeshData m;
    BuildLineSide(Straight, style, m);
    ASSERT_FALSE(m.indices.empty());
    ExpectWindingFollowsNormals(m);
    bool left = false, right = false;
    for (const MeshVertex& v : m.vertices) {
      EXPECT_GE(std::abs(v.position.x), style.edgeOffset - 0.01f);
      EXPECT_FALSE(v.position.z > 180.0f && v.position.z < 220.0f && v.position.y > 0.05f)
          << "something stands across the road at " << v.position.z;
      EXPECT_LE(v.position.y, style.edgeHeight * 1.5f);
      left = left || v.position.x < 0.0f;
      right = right || v.position.x > 0.0f;
    }
    EXPECT_TRUE(left && right) << "both sides of the line";
  }
}

// Whether paint (anything above the road's surface at `lift`) covers the point x, z.
bool PaintAt(const MeshData& m, float lift, float x, float z) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::vec3& a = m.vertices[m.indices[i]].position;
    const glm::vec3& b = m.vertices[m.indices[i + 1]].position;
    const glm::vec3& c = m.vertices[m.indices[i + 2]].position;
    if (a.y <= lift + 1e-4f) continue;
    auto edge = [&](const glm::vec3& p, const glm::vec3& q) { return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x); };
    const float e0 = edge(a, b), e1 = edge(b, c), e2 = edge(c, a);
    if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) return true;
  }
  return false;
}

TEST(LineSide, RoadPaintLeavesTheRailwayBareBetweenItsStopLines) {
  const SplineCurve road({{0, 0, 0}, {0, 0, 80}});
  RoadMarks marks;
  marks.dash = 3.0f;
  marks.edgeLine = 0.2f;
  marks.crossAt = 40.0f;
  marks.stopLine = 7.5f;
  MeshData m;
  BuildRoad(road, 7.0f, glm::vec4(0.2f, 0.2f, 0.2f, 1.0f), 0.15f, glm::vec4(1.0f), 0.02f, m, marks);
  ExpectWindingFollowsNormals(m);
  for (const MeshVertex& v : m.vertices) EXPECT_LE(std::abs(v.position.x), 3.5f) << "paint stays on the road";
  // Nothing painted over the rails between the stop lines (32.5 and 47.5).
  for (float z = 33.0f; z < 47.1f; z += 0.5f)
    for (float x = -3.4f; x < 3.5f; x += 0.2f) ASSERT_FALSE(PaintAt(m, 0.02f, x, z)) << x << ", " << z;
  struct Case {
    float x, z;
    bool painted;
    const char* what;
  };
  for (const Case& c : {Case{-2.0f, 32.25f, true, "stop line, near side"}, Case{2.0f, 47.75f, true, "stop line, far side"},
                        Case{0.0f, 30.0f, true, "solid centre line by the railway"},
                        Case{0.0f, 1.5f, true, "a dash far away"}, Case{0.0f, 4.5f, false, "the gap after it"},
                        Case{3.1f, 10.0f, true, "edge line"}, Case{-3.1f, 60.0f, true, "edge line beyond"},
                        Case{1.0f, 10.0f, false, "the lane"}}) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PaintAt(m, 0.02f, c.x, c.z), c.painted);
  }

  // Without a railway the centre line runs the whole road.
  MeshData plain;
  BuildRoad(road, 7.0f, glm::vec4(1.0f), 0.15f, glm::vec4(1.0f), 0.02f, plain);
  EXPECT_TRUE(PaintAt(plain, 0.02f, 0.0f, 40.0f));
  EXPECT_FALSE(PaintAt(plain, 0.02f, 3.1f, 40.0f));
}

}  // namespace
}  // namespace ml
