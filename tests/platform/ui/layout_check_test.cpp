// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <gtest/gtest.h>

#include "platform/ui/layout_check.h"
#include "tests/platform/ui/ui_test_scene.h"

namespace ml::test {
namespace {

// Every glyph half a line wide: "AB" at 40 px is 40 px wide; ascent 36, descent 12.
FontMetricsView HalfEm() { return {[](uint32_t) { return 24.0f; }, 48.0f, 36.0f, 12.0f}; }

// The text is pasted into the JSON unescaped, so a line break has to arrive as a backslash and an
// n, as in "A\\nB" below. At font size 40 each glyph is 20 px wide under HalfEm, so "WIDE" needs
// 80 px and clips in a 60 px box.
std::string Label(const std::string& name, float x, float y, float w, float h, const std::string& text,
                  const std::vector<std::string>& children = {}) {
  return Obj(name, {Rect(x, y, w, h), R"({"type": "Text", "fontSize": 40, "text": ")" + text + R"("})"}, children);
}

// Goes last in a case's object list, because later siblings draw on top of earlier ones.
std::string Shade() {
  return Obj("Shade", {Rect(0, 0, 1280, 720), R"({"type": "Image", "color": "#000000c0"})"});
}

class LayoutCheckTest : public UiFixture {
 protected:
  // Loads the objects under canvas "C" and flattens each problem to "rule: object object", so a
  // case can compare plain strings. Sizes such as "100x40" come from the problem's object entries.
  std::vector<std::string> Broken(const std::vector<std::string>& objects, const glm::vec4& insets = {}) {
    // EXPECT rather than ASSERT, since gtest's fatal assertions need a function returning void.
    EXPECT_TRUE(LoadSceneText("[" + LogObj() + "," + CanvasObj("C", 0, true, objects) + "]"));
    // Set on every call, so the notch of one case does not carry over into the next.
    engine->safeInsets = insets;
    LayoutRules rules;
    rules.pixelRatio = 2.0f;  // so a 88 x 88 pixel control is 44 x 44 CSS px
    std::vector<std::string> out;
    for (const LayoutProblem& p : CheckLayout(*engine, rules, HalfEm())) {
      std::string line = p.rule + ":";
      for (const std::string& o : p.objects) line += " " + o;
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(LayoutCheckTest, EachRuleCatchesItsFault) {
  using V = std::vector<std::string>;
  struct Case {
    const char* name;
    V objects;
    glm::vec4 insets;
    V broken;
  };
  // Sizes are in screen pixels but reported halved: the 200 x 80 button gives "100x40", and font
  // size 20 gives "10 px". In the notch case, replace() swaps the rectangle's opening brace for
  // one that adds "bleed"; its left edge at 10 then lies inside the 40 px inset.
  const Case cases[] = {
      {"a good screen", {Button("A", 100, 100, 200, 100, true, {Label("Label", 0, 0, 200, 100, "GO")}),
                         Label("Title", 400, 100, 300, 60, "TITLE")}, {}, {}},
      {"a control past the edge", {Button("A", 1200, 100, 200, 100)}, {}, {"off screen: /C/A"}},
      {"a control that bleeds under the notch",
       {Obj("A", {Rect(10, 100, 200, 100).replace(0, 1, R"({"bleed": true, )"), NoteButton("A")})}, {40, 0, 0, 0},
       {"off screen: /C/A"}},
      {"a control too small to hit", {Button("A", 100, 100, 200, 80)}, {}, {"small target: /C/A 100x40"}},
      {"two controls on each other", {Button("A", 100, 100, 200, 100), Button("B", 250, 150, 200, 100)}, {},
       {"controls overlap: /C/A /C/B"}},
      {"controls under a shade are not checked", {Button("A", 100, 100, 20, 20), Shade()}, {}, {}},
      {"a label too small to read", {Obj("Small", {Rect(100, 100, 300, 60), R"({"type": "Text", "fontSize": 20, "text": "x"})"})},
       {}, {"small text: /C/Small 10 px"}},
      {"a word wider than its label", {Label("Wide", 100, 100, 60, 60, "WIDE")}, {}, {"text clipped: /C/Wide"}},
      {"lines taller than their label", {Label("Tall", 100, 100, 300, 60, "A\\nB")}, {}, {"text clipped: /C/Tall"}},
      {"two labels on each other", {Label("A", 100, 100, 300, 60, "ONE"), Label("B", 100, 130, 300, 60, "TWO")}, {},
       {"text overlap: /C/A /C/B"}},
      {"a shadow is not an overlap", {Label("Shadow", 104, 104, 300, 60, "ONE"), Label("A", 100, 100, 300, 60, "ONE")},
       {}, {}},
      {"a label on someone else's control", {Button("A", 100, 100, 200, 100), Label("L", 100, 120, 200, 60, "HI")}, {},
       {"text on control: /C/L /C/A"}},
  };
  // The whole list is compared, so an extra problem fails a case just as a lacking one does.
  for (const Case& c : cases) EXPECT_EQ(Broken(c.objects, c.insets), c.broken) << c.name;
}

}  // namespace
}  // namespace ml::test
