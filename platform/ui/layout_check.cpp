// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/ui/layout_check.h"

#include <algorithm>
#include <cmath>

#include "platform/object/engine.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

namespace {

// Half a pixel either way is rounding, not a fault.
constexpr float Slack = 0.5f;

// Rectangles here are x, y, width, height. Each edge may pass the outer one by `slack`: against an
// outer of 0, 0, 100, 100 an inner of the same size at x -0.4 passes and one at -0.6 does not.
bool Inside(const glm::vec4& inner, const glm::vec4& outer, float slack = Slack) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.z <= outer.x + outer.z + slack &&
         inner.y + inner.w <= outer.y + outer.w + slack;
}

// True when the two share more than `slack` on both axes, so neighbours that touch or overlap by
// rounding do not count: 0..50 against 49.6..99.6 is no overlap, against 49..99 it is.
bool Overlap(const glm::vec4& a, const glm::vec4& b, float slack = Slack) {
  return a.x + a.z > b.x + slack && b.x + b.z > a.x + slack && a.y + a.w > b.y + slack && b.y + b.w > a.y + slack;
}

bool IsAncestor(const SceneObject* ancestor, const SceneObject* o) {
  for (o = o ? o->Parent() : nullptr; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

bool Related(const SceneObject* a, const SceneObject* b) { return a == b || IsAncestor(a, b) || IsAncestor(b, a); }

// Looks through the active components for one that can be pressed or dragged. The order of the
// tests matters: a button counts before AcceptsPointer is asked, and a pointer handler that
// declines is passed over before its DragHandler side can make it a control.
bool IsControl(const SceneObject& o) {
  const RectTransform* rt = o.GetComponent<RectTransform>();
  if (!rt || !rt->raycastTarget) return false;
  for (const auto& c : o.Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    // A button that is off still looks like one; a slider or scrollbar that is off
    // is a display (a progress bar, a scroll position).
    if (dynamic_cast<const Button*>(c.get())) return true;
    if (const auto* h = dynamic_cast<const PointerHandler*>(c.get())) {
      if (h->AcceptsPointer()) return true;
      continue;
    }
    if (dynamic_cast<const DragHandler*>(c.get())) return true;
  }
  return false;
}

// A picture that takes presses and hides most of what is under it.
bool IsCover(const SceneObject& o) {
  const RectTransform* rt = o.GetComponent<RectTransform>();
  const Image* image = o.GetComponent<Image>();
  // color.w is the alpha: a shade at 0.5 or more counts as hiding, a fainter one lets what lies
  // below be checked.
  return rt && rt->raycastTarget && image && image->Enabled() && image->color.w >= 0.5f;
}

struct Item {
  SceneObject* object;
  size_t order;     // in the draw order
  glm::vec4 rect;   // the control's rectangle or the label's lines
  // Null for controls; set for each entry of `labels`, where the overlap check reads it without a
  // test.
  const Text* text = nullptr;
};

std::string PathOf(const SceneObject* o) { return o ? o->Path() : std::string("?"); }

}  // namespace

std::vector<LayoutProblem> CheckLayout(Engine& engine, const LayoutRules& rules, const FontMetricsView& font) {
  std::vector<LayoutProblem> problems;
  UiSystem* ui = engine.Service<UiSystem>();
  if (!ui) return problems;
  const std::vector<SceneObject*> drawn = ui->DrawOrder(engine);
  const float ratio = rules.pixelRatio > 0.0f ? rules.pixelRatio : 1.0f;
  const glm::vec4& in = engine.safeInsets;
  // The insets are left, top, right, bottom: a 1000 x 500 screen with insets 50, 0, 30, 20 leaves
  // 50, 0, 920, 480.
  const glm::vec4 safe{in.x, in.y, static_cast<float>(engine.screenWidth) - in.x - in.z,
                       static_cast<float>(engine.screenHeight) - in.y - in.w};
  const glm::vec4 screen{0.0f, 0.0f, static_cast<float>(engine.screenWidth), static_cast<float>(engine.screenHeight)};

  auto report = [&problems](const std::string& rule, std::vector<std::string> objects) {
    problems.push_back({rule, std::move(objects)});
  };
  // A single later picture has to contain the whole rectangle; two that hide it between them do
  // not count. Relatives are left out, so a picture on a parent or child of the object does not
  // hide it.
  auto hidden = [&](size_t order, const glm::vec4& r, const SceneObject* o) {
    for (size_t k = order + 1; k < drawn.size(); ++k) {
      const SceneObject* cover = drawn[k];
      if (Related(cover, o) || !IsCover(*cover)) continue;
      if (Inside(r, cover->GetComponent<RectTransform>()->screenRect, 0.0f)) return true;
    }
    return false;
  };

  std::vector<Item> controls, labels;
  for (size_t i = 0; i < drawn.size(); ++i) {
    SceneObject* o = drawn[i];
    const RectTransform* rt = o->GetComponent<RectTransform>();
    if (!rt) continue;
    // Scrolling content that its view cuts is half out by design; wholly cut, unseen.
    const bool scrolled = rt->clipRect != screen;
    if (scrolled && !Inside(rt->screenRect, rt->clipRect)) continue;
    if (IsControl(*o) && !hidden(i, rt->screenRect, o)) controls.push_back({o, i, rt->screenRect});
    const Text* text = o->GetComponent<Text>();
    if (!text || !text->Enabled() || text->text.empty() || text->color.w <= 0.0f) continue;
    const float pixels = text->PixelSize(*rt, engine.screenWidth, engine.screenHeight);
    const TextSetting set = SetTextGrown(text->text, rt->screenRect, pixels, engine.textScale, text->alignment, font);
    // Wholly off the screen (a swipe panel's other pages) is not seen.
    if (set.lines.empty() || !Overlap(set.ink, screen, 0.0f) || hidden(i, set.ink, o)) continue;
    labels.push_back({o, i, set.ink, text});
    if (rules.minText > 0.0f && pixels / ratio < rules.minText - 0.01f)
      report("small text", {PathOf(o) + " " + std::to_string(static_cast<int>(std::lround(pixels / ratio))) + " px"});
    // Compares sizes, not positions: ink 101 wide fits a rectangle 100 wide, ink 102 wide does
    // not. The position is held against the safe area instead.
    const bool fits = set.ink.z <= rt->screenRect.z + 1.0f && set.ink.w <= rt->screenRect.w + 1.0f;
    if (!fits || !Inside(set.ink, safe, 1.0f)) report("text clipped", {PathOf(o)});
  }

  for (const Item& c : controls) {
    if (!Inside(c.rect, safe)) report("off screen", {PathOf(c.object)});
    // With minTarget 44 and a ratio of 2 the limit is 87.5 screen pixels; the report divides back,
    // so 80 x 120 reads 40x60.
    const float least = rules.minTarget * ratio - Slack;
    if (c.rect.z < least || c.rect.w < least)
      report("small target", {PathOf(c.object) + " " + std::to_string(static_cast<int>(std::lround(c.rect.z / ratio))) +
                                  "x" + std::to_string(static_cast<int>(std::lround(c.rect.w / ratio)))});
  }
  for (size_t a = 0; a < controls.size(); ++a)
    for (size_t b = a + 1; b < controls.size(); ++b)
      if (!Related(controls[a].object, controls[b].object) && Overlap(controls[a].rect, controls[b].rect))
        report("controls overlap", {PathOf(controls[a].object), PathOf(controls[b].object)});
  for (size_t a = 0; a < labels.size(); ++a) {
    const Item& l = labels[a];
    for (size_t b = a + 1; b < labels.size(); ++b) {
      const Item& m = labels[b];
      if (!Overlap(l.rect, m.rect, 1.0f)) continue;
      // Same words, shifted by less than 15% of the first label's ink height on both axes: under 6
      // pixels for ink 40 high.
      const bool shadow = l.text->text == m.text->text && std::abs(l.rect.x - m.rect.x) < l.rect.w * 0.15f &&
                          std::abs(l.rect.y - m.rect.y) < l.rect.w * 0.15f;
      if (!shadow) report("text overlap", {PathOf(l.object), PathOf(m.object)});
    }
    // A label on its own control, such as a button's caption, is passed over because the control
    // is the label's object or above it; a control below the label's object is still compared.
    for (const Item& c : controls)
      if (c.object != l.object && !IsAncestor(c.object, l.object) && Overlap(l.rect, c.rect, 1.0f))
        report("text on control", {PathOf(l.object), PathOf(c.object)});
  }
  return problems;
}

}  // namespace ml
