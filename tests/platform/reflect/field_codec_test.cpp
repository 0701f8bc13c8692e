// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// Field values read from scene data: colours in both notations, vectors, arrays, and
// object references by absolute and relative path, forwards in the file included.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/reflect/type_builder.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// Loads small scenes whose JSON sets the fields of a probe component, then compares its members
// with the values expected. The fixture registers the probe type before a scene is loaded, wraps
// each test's fragment of fields in a fixed object tree and hands back the probe that received it.
class FieldProbe : public Behaviour {
 public:
  glm::vec4 tint{0.0f};
  glm::vec3 offset{0.0f};
  std::vector<int32_t> laps;
  std::vector<bool> flags;
  std::vector<Ref<SceneObject>> stops;
  Ref<SceneObject> other;
  Ref<FieldProbe> partner;
  std::string label;
  static void Reflect(TypeBuilder<FieldProbe>& b) {
    b.Field("tint", &FieldProbe::tint)
        .Field("offset", &FieldProbe::offset)
        .Field("laps", &FieldProbe::laps)
        .Field("flags", &FieldProbe::flags)
        .Field("stops", &FieldProbe::stops)
        .Field("other", &FieldProbe::other)
        .Field("partner", &FieldProbe::partner)
        .Field("label", &FieldProbe::label);
  }
};

class FieldCodecTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TypeRegistry::Get().Add<FieldProbe, Behaviour>("FieldProbe");
  }
  // The text goes in straight after a comma, so it must hold at least one key with its value and
  // no trailing comma. Sib and B come later in the scene than the probe on Kid, which makes
  // references to them forward ones. Returns null when the scene does not load.
  FieldProbe* Load(const std::string& fields) {
    const std::string scene = R"([{"name": "A", "children": [{"name": "Kid", "components": [{"type": "FieldProbe", )" +
                              fields + R"(}], "children": [{"name": "Grand"}]}, {"name": "Sib"}]},
        {"name": "B", "components": [{"type": "FieldProbe"}]}])";
    if (!LoadSceneText(scene, "Fields")) return nullptr;
    return engine->FindByPath("/A/Kid")->GetComponent<FieldProbe>();
  }
};

TEST_F(FieldCodecTest, Colours) {
  struct Case {
    const char* text;
    glm::vec4 colour;
  };
  // Hex channels are bytes over 255, in either letter case: 80 is 128 / 255, about 0.502. Without
  // a fourth channel both notations give alpha 1.
  const Case cases[] = {
      {R"("#ff8000")", {1.0f, 128 / 255.0f, 0.0f, 1.0f}},
      {R"("#FF800040")", {1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f}},
      {"[0.25, 0.5, 0.75]", {0.25f, 0.5f, 0.75f, 1.0f}},
      {"[0.25, 0.5, 0.75, 0.1]", {0.25f, 0.5f, 0.75f, 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FieldProbe* p = Load(std::string(R"("tint": )") + c.text);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(p->tint[i], c.colour[i], 1e-6f) << i;
  }
}

TEST_F(FieldCodecTest, ReferencePaths) {
  struct Case {
    const char* path;  // seen from /A/Kid
    const char* found;
  };
  // Paths start at Kid unless they begin with a slash. Grand/../../Sib goes down to Grand, up to
  // Kid, up to A, then down to Sib.
  const Case cases[] = {
      {".", "/A/Kid"},         {"..", "/A"},       {"Grand", "/A/Kid/Grand"}, {"../Sib", "/A/Sib"},
      {"/B", "/B"},            {"/A/Sib", "/A/Sib"}, {"./Grand/..", "/A/Kid"},  {"Grand/../../Sib", "/A/Sib"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    FieldProbe* p = Load(std::string(R"("other": ")") + c.path + "\"");
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->other);
    EXPECT_EQ(p->other->Path(), c.found);
  }
}

TEST_F(FieldCodecTest, ArraysVectorsAndComponentReferences) {
  FieldProbe* p = Load(R"("offset": [1, -2, 3.5], "laps": [3, 0, -1], "flags": [true, false, true],
                          "stops": ["/B", null, "Grand"], "partner": "/B", "label": "Up line")");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->offset, glm::vec3(1, -2, 3.5f));
  EXPECT_EQ(p->laps, (std::vector<int32_t>{3, 0, -1}));
  EXPECT_EQ(p->flags, (std::vector<bool>{true, false, true}));
  // The null entry keeps its slot, so Grand stays at index 2. A wrong size stops the test before
  // the indexing below.
  ASSERT_EQ(p->stops.size(), 3u);
  EXPECT_EQ(p->stops[0].Get(), engine->FindByPath("/B"));
  EXPECT_FALSE(p->stops[1]);  // null: an unset reference
  EXPECT_EQ(p->stops[2].Get(), engine->FindByPath("/A/Kid/Grand"));
  // The text names an object but the field refers to a component, so it resolves to the FieldProbe
  // on B.
  EXPECT_EQ(p->partner.Get(), engine->FindByPath("/B")->GetComponent<FieldProbe>());
  EXPECT_EQ(p->label, "Up line");
}

}  // namespace
}  // namespace ml
