// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <string>

#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_widgets.h"
#include "tests/support/engine_fixture.h"
#include "util/key_hint_label.h"
#include "util/palette_tint.h"

namespace ml::test {
namespace {

// Checks that colours follow the palette set in use, that a faulty palette file changes nothing,
// and that key hints follow the bindings. The palette tests share one text with a base set, which
// leaves parts as authored, and a second set that recolours them by role. Switching takes two
// steps, first choosing the set and then repainting the loaded parts, while a part activated later
// is painted as it comes alive.
const char* PaletteText = R"({"base": "authored", "sets": {
  "authored": {"danger": "#ff0000"},
  "safe": {"danger": "#ff3d9a", "cash": "#f0e442"}}})";

class PaletteTintTest : public EngineFixture {
 protected:
  // Reads the colour from the object's T component. Inactive objects are found too, but a wrong
  // name or a missing component would be dereferenced as null.
  template <class T>
  glm::vec4 ColourOf(const std::string& name) {
    return engine->FindByName(name, true)->GetComponent<T>()->color;
  }
  // `i` counts the object's mesh renderers, since the lamp carries two with different alphas.
  glm::vec4 MeshColour(const std::string& name, size_t i) {
    return engine->FindByName(name, true)->GetComponents<MeshRenderer>()[i]->color;
  }
};

TEST_F(PaletteTintTest, PaintsEachTaggedPartInItsRoleAndGivesTheAuthoredColoursBack) {
  std::string error;
  ASSERT_TRUE(engine->palette.Load(PaletteText, "palette.json", error)) << error;
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Title", "components": [{"type": "Text", "color": "#ff8f8fc0"}, {"type": "PaletteTint", "role": "danger"}]},
    {"name": "Lamp", "components": [{"type": "MeshRenderer", "color": "#ff2a1f"},
                                    {"type": "MeshRenderer", "color": "#ff3b2f55"},
                                    {"type": "PaletteTint", "role": "danger"}]},
    {"name": "Cash", "components": [{"type": "Image", "color": "#fca311"}, {"type": "PaletteTint", "role": "cash"}]},
    {"name": "Plain", "components": [{"type": "Image", "color": "#123456"}, {"type": "PaletteTint", "role": "nothing"}]},
    {"name": "Later", "active": false, "components": [{"type": "Image", "color": "#00ff00"},
                                                      {"type": "PaletteTint", "role": "cash"}]}
  ])"));
  Frames(1);
  // Colours are compared exactly, so the channels are written as the same hex bytes over 255; 0x3d
  // is 61 / 255, about 0.239.
  const glm::vec4 danger{1.0f, 0x3d / 255.0f, 0x9a / 255.0f, 1.0f};
  const glm::vec4 cash{0xf0 / 255.0f, 0xe4 / 255.0f, 0x42 / 255.0f, 1.0f};
  EXPECT_EQ(ColourOf<Text>("Title"), glm::vec4(1.0f, 0x8f / 255.0f, 0x8f / 255.0f, 0xc0 / 255.0f))
      << "the base set leaves the authored colour, even where it names the role";

  // "Later" is still inactive during this repaint, so its colour below can only come from its own
  // activation.
  ASSERT_TRUE(engine->palette.Use("safe"));
  PaletteTint::RepaintAll(*engine);
  EXPECT_EQ(ColourOf<Text>("Title"), glm::vec4(glm::vec3(danger), 0xc0 / 255.0f)) << "the authored alpha stays";
  EXPECT_EQ(MeshColour("Lamp", 0), danger);
  EXPECT_EQ(MeshColour("Lamp", 1), glm::vec4(glm::vec3(danger), 0x55 / 255.0f)) << "every shape, the faint halo too";
  EXPECT_EQ(ColourOf<Image>("Cash"), cash);
  EXPECT_EQ(ColourOf<Image>("Plain"), glm::vec4(0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1.0f))
      << "a role the set does not name keeps its colour";
  engine->FindByName("Later", true)->SetActive(true);
  // No frame runs after the activation, so the paint must happen within SetActive itself.
  EXPECT_EQ(ColourOf<Image>("Later"), cash) << "an object that comes alive after the switch is painted too";

  ASSERT_TRUE(engine->palette.Use("authored"));
  PaletteTint::RepaintAll(*engine);
  // Getting these back requires the authored colours to be kept apart from the painted ones, alpha
  // included.
  EXPECT_EQ(MeshColour("Lamp", 1), glm::vec4(1.0f, 0x3b / 255.0f, 0x2f / 255.0f, 0x55 / 255.0f));
  EXPECT_EQ(ColourOf<Image>("Cash"), glm::vec4(0xfc / 255.0f, 0xa3 / 255.0f, 0x11 / 255.0f, 1.0f));
  // This part was first painted under the second set, so its green must have been noted before
  // that paint.
  EXPECT_EQ(ColourOf<Image>("Later"), glm::vec4(0, 1, 0, 1));
}

TEST(PaletteLoadTest, ABadFileIsRefusedWithWhereAndTheLoadedSetsStay) {
  Palette palette;
  std::string error;
  ASSERT_TRUE(palette.Load(PaletteText, "palette.json", error)) << error;
  ASSERT_TRUE(palette.Use("safe"));
  // `where` is the start of the expected message: file, JSON path, then reason. With no "base"
  // given the name "default" is assumed, so a file holding just "safe" is refused. For malformed
  // JSON the parser's own wording is left open.
  const struct {
    const char* text;
    const char* where;
  } cases[] = {
      {"[1]", "palette.json: /: expected an object"},
      {R"({"sets": 3})", "palette.json: /sets: expected an object"},
      {R"({"sets": {"default": {"boost": "#12345"}}})", "palette.json: /sets/default/boost: expected a colour"},
      {R"({"sets": {"default": {"boost": 7}}})", "palette.json: /sets/default/boost: expected a colour"},
      {R"({"base": "x", "sets": {"default": {}}})", "palette.json: /base: no set named \"x\""},
      {R"({"sets": {"safe": {}}})", "palette.json: /base: no set named \"default\""},
      {"{", "palette.json: "},
  };
  for (const auto& c : cases) {
    // Cleared so that a message from the previous case cannot satisfy this one.
    error.clear();
    EXPECT_FALSE(palette.Load(c.text, "palette.json", error)) << c.text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.text << " -> " << error;
  }
  EXPECT_EQ(palette.Active(), "safe");
  // One refused file has an empty "safe" set, so the active name alone would not reveal a
  // replacement; finding "cash" does.
  ASSERT_NE(palette.Find("cash"), nullptr) << "what was loaded stays in use";
  EXPECT_FALSE(palette.Use("missing"));
  EXPECT_EQ(palette.Active(), "safe");
}

class KeyHintLabelTest : public EngineFixture {};

TEST_F(KeyHintLabelTest, ShowsTheKeysInForceAndFollowsARebinding) {
  ASSERT_TRUE(LoadSceneText(R"([{"name": "Keys", "components": [
    {"type": "Text", "text": "SPACE drive   B boost   S shield   ESC pause"}, {"type": "KeyHintLabel"}]}])"));
  Frames(1);
  // The pointer is kept across the rebinding, so the label must rewrite this same Text component.
  const Text* text = engine->FindByName("Keys")->GetComponent<Text>();
  EXPECT_EQ(text->text, "SPACE drive   B boost   S shield   ESC pause") << "the defaults read as they always did";
  engine->keys.throttle = KeyBindings::Up;
  engine->keys.boost = 'N';
  engine->keys.pause = 'K';
  Frames(1);
  // A rebound pause key is added after ESC, while the other actions show just their new key.
  // Shield was not rebound and keeps S.
  EXPECT_EQ(text->text, "UP drive   N boost   S shield   ESC / K pause");
}

}  // namespace
}  // namespace ml::test
