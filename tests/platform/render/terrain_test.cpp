// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "platform/render/terrain_renderer.h"

namespace ml {
namespace {

// A straight track along z through the middle of a 1200 x 1200 ground.
std::vector<glm::vec3> Track() {
  std::vector<glm::vec3> points;
  // Multiples of 8 are exact in float, so the sum lands on 600 itself and the loop yields 151
  // points from end to end.
  for (float z = -600.0f; z <= 600.0f; z += 8.0f) points.push_back({0.0f, 0.0f, z});
  return points;
}

TEST(Terrain, FlatAlongTheLinesAndHillsBeyond) {
  TerrainStyle style;
  style.size = {1200.0f, 1200.0f};
  style.hillHeight = 40.0f;
  style.flatWidth = 150.0f;
  MeshData m;
  // The road runs at z = 200 from x = -400 to -300, well outside the 150 belt beside the track, so
  // flat ground there can only be due to the road.
  const std::vector<glm::vec3> road = {{-300.0f, 0.0f, 200.0f}, {-400.0f, 0.0f, 200.0f}};
  BuildTerrain(style, glm::vec3(0.0f, -0.05f, 0.0f), Track(), road, m);
  ASSERT_FALSE(m.vertices.empty());
  float highest = -1e9f;
  for (const MeshVertex& v : m.vertices) {
    const float fromTrack = std::abs(v.position.x);
    if (fromTrack <= 150.0f) {
      ASSERT_NEAR(v.position.y, -0.05f, 1e-4f) << "the belt by the track is flat at " << v.position.x;
    }
    if (std::abs(v.position.z - 200.0f) < 1.0f && v.position.x <= -300.0f && v.position.x >= -400.0f) {
      ASSERT_NEAR(v.position.y, -0.05f, 1e-4f) << "a road keeps the ground flat under it";
    }
    // The base height of -0.05 plus the full hillHeight of 40 caps the ground at 39.95, with a
    // little slack for rounding.
    ASSERT_LE(v.position.y, 40.0f - 0.05f + 1e-3f);
    highest = std::max(highest, v.position.y);
  }
  // A completely flat mesh would pass the checks in the loop; this one makes sure that hills
  // exist.
  EXPECT_GT(highest, 15.0f) << "hills rise away from the line";
}

TEST(Terrain, GroundComesInPatchesAndStaysWithinItsCellBudget) {
  for (const char* name : {"fields", "paving", "snow", "ripples", "gravel"}) {
    TerrainStyle style;
    style.style = name;
    style.size = {6000.0f, 4000.0f};  // 1 000 000 cells at the default spacing
    style.hillHeight = 30.0f;
    MeshData m;
    BuildTerrain(style, glm::vec3(0.0f), Track(), {}, m);
    // Each cell is counted as four vertices, so the division turns the vertex count into cells.
    EXPECT_LE(m.vertices.size() / 4, 20500u) << name;
    std::set<float> reds;
    // Rounding to twentieths merges near-equal shades: 0.51 and 0.52 both become 10 and count
    // once.
    for (const MeshVertex& v : m.vertices) reds.insert(std::round(v.color.x * 20.0f));
    EXPECT_GE(reds.size(), 3u) << name << ": more than one colour";
  }
  MeshData none;
  TerrainStyle empty;
  empty.size = {0.0f, 500.0f};
  BuildTerrain(empty, glm::vec3(0.0f), Track(), {}, none);
  EXPECT_TRUE(none.vertices.empty());
}

}  // namespace
}  // namespace ml
