// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/mesh_data.h"
#include "platform/render/model_recipe.h"

namespace ml {
namespace {

// Builds meshes from JSON recipes of parts and checks their extent, winding, colours and alpha,
// and that a faulty recipe gives an error with its path and leaves the mesh empty. Each recipe
// goes through BuildModelRecipe as text, and the tests then measure the vertices and indices it
// appended. The bounds start inside out, low at 1e9 and high at -1e9, so the first vertex sets
// both; a mesh without vertices would leave them that way.
void Bounds(const MeshData& m, glm::vec3& low, glm::vec3& high) {
  low = glm::vec3(1e9f);
  high = glm::vec3(-1e9f);
  for (const MeshVertex& v : m.vertices) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
  }
}

// Compares each axis on its own, with a tolerance because turned and round shapes carry rounding
// errors.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

TEST(ModelRecipe, EachShapeFillsItsBoxTurnedAndPlacedWithOutwardFaces) {
  struct Case {
    const char* part;
    glm::vec3 low, high;
  };
  // Apart from the arch, a part is centred on its place: size 2 at x 1 spans 0 to 2. The round
  // shapes use 8 or 16 segments, multiples of four, so that corners can lie on both axes and reach
  // the full width. The shadow is flat: its height of 1 is ignored and both bounds have y 0.1.
  const Case cases[] = {
      {R"({"shape": "box", "size": [2, 1, 4], "at": [1, 0.5, 0]})", {0, 0, -2}, {2, 1, 2}},
      {R"({"shape": "cylinder", "size": [1, 3, 1], "at": [0, 1.5, 0], "segments": 16})", {-0.5f, 0, -0.5f},
       {0.5f, 3, 0.5f}},
      // A cylinder laid along z by a quarter turn about x.
      {R"({"shape": "cylinder", "size": [1, 4, 1], "rotate": [90, 0, 0], "segments": 8})", {-0.5f, -0.5f, -2},
       {0.5f, 0.5f, 2}},
      {R"({"shape": "sphere", "size": [2, 2, 2], "segments": 8})", {-1, -1, -1}, {1, 1, 1}},
      {R"({"shape": "wedge", "size": [2, 1, 3]})", {-1, -0.5f, -1.5f}, {1, 0.5f, 1.5f}},
      // An arch stands on its base: y from `at` up by its height.
      {R"({"shape": "arch", "size": [3, 0.5, 10], "at": [0, 4, 0]})", {-1.5f, 4, -5}, {1.5f, 4.5f, 5}},
      {R"({"shape": "shadow", "size": [4, 1, 6], "at": [0, 0.1, 0]})", {-2, 0.1f, -3}, {2, 0.1f, 3}},
  };
  for (const Case& c : cases) {
    MeshData m;
    std::string error;
    ASSERT_TRUE(BuildModelRecipe(std::string(R"({"parts": [)") + c.part + "]}", "a.model.json", m, error))
        << c.part << ": " << error;
    ASSERT_FALSE(m.indices.empty()) << c.part;
    glm::vec3 low, high;
    Bounds(m, low, high);
    ExpectNear(low, c.low, std::string(c.part) + " low");
    ExpectNear(high, c.high, std::string(c.part) + " high");
    // Faces wind counter-clockwise seen from where their normals point, and the
    // normals point away from the part's centre.
    const glm::vec3 centre = (c.low + c.high) * 0.5f;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const MeshVertex& a = m.vertices[m.indices[i]];
      const MeshVertex& b = m.vertices[m.indices[i + 1]];
      const MeshVertex& d = m.vertices[m.indices[i + 2]];
      const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      // A triangle without area has no facing direction to compare.
      if (glm::length(face) < 1e-7f) continue;
      ASSERT_GT(glm::dot(face, a.normal), 0.0f) << c.part << " triangle " << i / 3;
      // The small negative limit is for the flat shadow, whose centre lies in its own plane: the
      // product there is 0, give or take rounding.
      ASSERT_GT(glm::dot((a.position + b.position + d.position) / 3.0f - centre, a.normal), -1e-4f)
          << c.part << " triangle " << i / 3 << " faces inwards";
    }
  }
}

TEST(ModelRecipe, PartsKeepTheirColoursAndLampsAreMarkedToShine) {
  MeshData m;
  std::string error;
  ASSERT_TRUE(BuildModelRecipe(R"({"parts": [{"shape": "box", "color": "#ff000080"},
                                              {"shape": "box", "at": [3, 0, 0], "color": "#ffffff", "glow": true},
                                              {"shape": "box", "color": "#ffe0a040", "glow": true}]})",
                               "lamp.model.json", m, error))
      << error;
  // Three boxes of 24 vertices each, so the parts start at 0, 24 and 48, and vertex 47 is the last
  // of the second box.
  ASSERT_EQ(m.vertices.size(), 72u);
  EXPECT_EQ(m.vertices[0].color, glm::vec4(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
  EXPECT_FLOAT_EQ(m.vertices[47].color.w, 3.0f) << "alpha of 2 and more marks a lamp";
  // Glow adds 2 to the alpha: hex 40 is 64 / 255, about 0.251, which becomes 2.251.
  EXPECT_FLOAT_EQ(m.vertices[48].color.w, 2.0f + 64.0f / 255.0f) << "a see-through glow keeps its opacity";
  EXPECT_GT(m.vertices[47].position.x, 2.0f) << "indices and vertices of the second part follow the first";
  // Indices count through the whole mesh: the third box's last vertex is 48 + 23 = 71.
  EXPECT_EQ(m.indices.back(), 71u);
}

TEST(ModelRecipe, AShadowFadesFromItsMiddleToItsRim) {
  MeshData m;
  std::string error;
  ASSERT_TRUE(BuildModelRecipe(R"({"parts": [{"shape": "shadow", "size": [4, 1, 4], "color": "#00000080"}]})",
                               "shadow.model.json", m, error))
      << error;
  for (const MeshVertex& v : m.vertices) {
    // Size 4 puts the rim 2 units from the middle along x or z. Every other vertex must have the
    // full alpha of 128 / 255, so the fade comes from blending across the triangles that reach the
    // rim.
    const bool rim = std::max(std::abs(v.position.x), std::abs(v.position.z)) > 1.9f;
    EXPECT_FLOAT_EQ(v.color.w, rim ? 0.0f : 128.0f / 255.0f) << v.position.x << ", " << v.position.z;
  }
}

TEST(ModelRecipe, MistakesNameTheFileAndThePath) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The first text is cut off, so its error has only the root as its path. Part numbers count from
  // 0: the second box is /parts/1.
  const Case cases[] = {
      {R"({"parts": [)", "bad.model.json: /: "},
      {R"([1, 2])", "bad.model.json: /: expected an object"},
      {R"({"shapes": []})", "bad.model.json: /parts: missing"},
      {R"({"parts": [{"shape": "cone"}]})", "bad.model.json: /parts/0/shape: expected one of box"},
      {R"({"parts": [{"shape": "box"}, {"shape": "box", "size": [1, 2]}]})", "/parts/1/size: expected [x, y, z]"},
      {R"({"parts": [{"shape": "box", "color": "red"}]})", "/parts/0/color: expected \"#rrggbb\""},
      {R"({"parts": [{"shape": "sphere", "segments": 2}]})", "/parts/0/segments: expected a whole number from 3"},
      {R"({"parts": [{"shape": "box", "offset": [0, 1, 0]}]})", "/parts/0/offset: unknown key"},
      {R"({"parts": [{"shape": "box", "glow": 1}]})", "/parts/0/glow: expected true or false"},
  };
  for (const Case& c : cases) {
    MeshData m;
    std::string error;
    EXPECT_FALSE(BuildModelRecipe(c.text, "bad.model.json", m, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    // Holds even when an earlier part was valid, as with the two boxes: a failed recipe leaves no
    // partial mesh.
    EXPECT_TRUE(m.vertices.empty()) << c.text;
  }
}

}  // namespace
}  // namespace ml
