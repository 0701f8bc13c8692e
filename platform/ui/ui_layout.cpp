// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/object/scene_object.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

namespace {

// How one object's local space maps to the screen: a point p (reference units,
// relative to the object's pivot) lands at origin + unit * p. The object's own
// rectangle in that space starts at rectMin and spans rectSize.
struct Frame {
  glm::vec2 origin{0.0f};
  glm::vec2 unit{1.0f};
  glm::vec2 rectMin{0.0f};
  glm::vec2 rectSize{0.0f};
  glm::vec4 clip{0.0f};
};

glm::vec4 Intersect(const glm::vec4& a, const glm::vec4& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

glm::vec2 Finite(const glm::vec2& v, const glm::vec2& fallback) {
  return {std::isfinite(v.x) ? v.x : fallback.x, std::isfinite(v.y) ? v.y : fallback.y};
}

// The five values a rectangle is laid out by, in the canvas's orientation.
struct Shape {
  glm::vec2 anchorMin, anchorMax, pivot, position, size;
};

Shape ShapeOf(const RectTransform& rt, bool landscape) {
  if (landscape && rt.landscape)
    return {rt.landscapeAnchorMin, rt.landscapeAnchorMax, rt.landscapePivot, rt.landscapePosition, rt.landscapeSize};
  return {rt.anchorMin, rt.anchorMax, rt.pivot, rt.position, rt.size};
}

// The parts of an object the layout reads, found in one walk over its components:
// the first live one of each kind, as GetComponent would give.
struct Parts {
  RectTransform* rect = nullptr;
  const Slider* slider = nullptr;
  const Scrollbar* scrollbar = nullptr;
  const ml::Canvas* canvas = nullptr;
  ScrollRect* scroll = nullptr;
};

enum Role : uint8_t { RectRole = 1, SliderRole = 2, ScrollbarRole = 4, CanvasRole = 8, ScrollRole = 16, Known = 128 };

uint8_t RolesOf(Component* c) {
  uint8_t roles = Known;
  if (ComponentAs<RectTransform>(c)) roles |= RectRole;
  if (ComponentAs<Slider>(c)) roles |= SliderRole;
  if (ComponentAs<Scrollbar>(c)) roles |= ScrollbarRole;
  if (ComponentAs<ml::Canvas>(c)) roles |= CanvasRole;
  if (ComponentAs<ScrollRect>(c)) roles |= ScrollRole;
  return roles;
}

// Most components are none of these: a table by type answers that with one read.
uint8_t CachedRolesOf(Component* c) {
  const TypeInfo* type = c->TypePtr();
  if (!type) return RolesOf(c);
  static std::vector<uint8_t> byType;
  if (type->id >= byType.size()) byType.resize(type->id + 1, 0);
  uint8_t& roles = byType[type->id];
  if (!roles) roles = RolesOf(c);
  return roles;
}

Parts PartsOf(const SceneObject& object) {
  Parts p;
  for (const auto& owned : object.Components()) {
    Component* c = owned.get();
    const uint8_t roles = CachedRolesOf(c);
    if (!(roles & ~Known) || c->IsDestroyed()) continue;
    if ((roles & RectRole) && !p.rect) p.rect = ComponentAs<RectTransform>(c);
    if ((roles & SliderRole) && !p.slider) p.slider = ComponentAs<Slider>(c);
    if ((roles & ScrollbarRole) && !p.scrollbar) p.scrollbar = ComponentAs<Scrollbar>(c);
    if ((roles & CanvasRole) && !p.canvas) p.canvas = ComponentAs<ml::Canvas>(c);
    if ((roles & ScrollRole) && !p.scroll) p.scroll = ComponentAs<ScrollRect>(c);
  }
  return p;
}

// Sliders and scrollbars drive the anchors of their fill and handle before those
// are laid out, in both orientations' sets.
void PlaceParts(const Parts& parts) {
  if (const Slider* s = parts.slider) {
    const float t = s->NormalizedValue();
    if (RectTransform* fill = s->fillRect.Get()) fill->anchorMax.x = fill->landscapeAnchorMax.x = t;
    if (RectTransform* handle = s->handleRect.Get())
      handle->anchorMin.x = handle->anchorMax.x = handle->landscapeAnchorMin.x = handle->landscapeAnchorMax.x = t;
  }
  if (const Scrollbar* b = parts.scrollbar) {
    if (RectTransform* handle = b->handleRect.Get()) {
      const int axis = b->direction == 1 ? 1 : 0;
      const float start = b->Value() * (1.0f - b->size);
      handle->anchorMin[axis] = handle->landscapeAnchorMin[axis] = start;
      handle->anchorMax[axis] = handle->landscapeAnchorMax[axis] = start + b->size;
    }
  }
}

class Layouter {
 public:
  explicit Layouter(std::vector<SceneObject*>& visible) : visible(visible) {}

  void LayOut(ml::Canvas& canvas, int width, int height, const glm::vec4& insets) {
    SceneObject& root = canvas.Owner();
    landscape = Canvas::IsLandscape(width, height);
    const float s = canvas.ScaleFactor(width, height);
    const glm::vec2 screen(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
    // World units under the canvas are screen pixels.
    const glm::vec3 scale(s, s, 1.0f);
    if (root.LocalScale() != scale) root.SetLocalScale(scale);
    Frame whole;
    whole.unit = glm::vec2(s);
    whole.rectSize = screen / s;
    whole.clip = {0.0f, 0.0f, screen.x, screen.y};
    const Parts parts = PartsOf(root);
    if (RectTransform* rt = parts.rect) {
      rt->screenRect = whole.clip;
      rt->clipRect = whole.clip;
      rt->unitScale = glm::vec2(1.0f);
    }
    // Insets that are not numbers, negative, or leave no room count as none.
    glm::vec4 in = insets;
    for (int i = 0; i < 4; ++i) in[i] = std::isfinite(in[i]) ? std::max(in[i], 0.0f) : 0.0f;
    if (in.x + in.z >= screen.x || in.y + in.w >= screen.y) in = glm::vec4(0.0f);
    Frame safe = whole;
    safe.rectMin = glm::vec2(in.x, in.y) / s;
    safe.rectSize = (screen - glm::vec2(in.x + in.z, in.y + in.w)) / s;
    const bool drawn = canvas.drawing;
    if (drawn) visible.push_back(&root);
    Visit(parts, root, safe, drawn, &whole);
    ClipScrollViews();
  }

 private:
  // `bleedFrame`, for the children of a root canvas: the whole screen, for those
  // that bleed.
  void Visit(const Parts& parentParts, SceneObject& parent, const Frame& pf, bool drawn,
             const Frame* bleedFrame = nullptr) {
    PlaceParts(parentParts);
    for (SceneObject* child : parent.Children()) {
      if (!child->ActiveInHierarchy()) continue;
      const Parts parts = PartsOf(*child);
      const RectTransform* own = parts.rect;
      const Frame f = Place(*child, parts.rect, bleedFrame && own && own->bleed ? *bleedFrame : pf);
      bool childDrawn = drawn;
      if (const ml::Canvas* nested = parts.canvas; nested && nested->Enabled()) childDrawn = drawn && nested->drawing;
      if (childDrawn) visible.push_back(child);
      if (ScrollRect* sr = parts.scroll; sr && sr->Enabled()) scrollViews.push_back(sr);
      Visit(parts, *child, f, childDrawn);
    }
  }

  Frame Place(const SceneObject& object, RectTransform* rt, const Frame& pf) {
    const glm::vec2 local = Finite(glm::vec2(object.LocalPosition()), glm::vec2(0.0f));
    const glm::vec2 localScale = Finite(glm::vec2(object.LocalScale()), glm::vec2(1.0f));
    Frame f;
    f.clip = pf.clip;
    f.unit = pf.unit * localScale;
    if (!rt) {
      // Fills the parent, pivot at its top left.
      f.origin = pf.origin + pf.unit * (pf.rectMin + local);
      f.rectMin = glm::vec2(0.0f);
      f.rectSize = pf.rectSize;
      return f;
    }
    const Shape shape = ShapeOf(*rt, landscape);
    const glm::vec2 aMin = pf.rectMin + Finite(shape.anchorMin, glm::vec2(0.5f)) * pf.rectSize;
    const glm::vec2 aMax = pf.rectMin + Finite(shape.anchorMax, glm::vec2(0.5f)) * pf.rectSize;
    const glm::vec2 pivot = Finite(shape.pivot, glm::vec2(0.5f));
    const glm::vec2 size = glm::max(aMax - aMin + Finite(shape.size, glm::vec2(0.0f)), glm::vec2(0.0f));
    const glm::vec2 pivotPoint = aMin + (aMax - aMin) * pivot + Finite(shape.position, glm::vec2(0.0f)) + local;
    f.origin = pf.origin + pf.unit * pivotPoint;
    f.rectMin = -pivot * size;
    f.rectSize = size;
    const glm::vec2 p0 = f.origin + f.unit * f.rectMin;
    const glm::vec2 p1 = p0 + f.unit * size;
    const glm::vec2 lo = glm::min(p0, p1), hi = glm::max(p0, p1);
    rt->screenRect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    rt->clipRect = pf.clip;
    rt->unitScale = pf.unit;
    return f;
  }

  // Content outside a scroll view's viewport is neither seen nor hit; outer views
  // come first, so nested clips narrow.
  void ClipScrollViews() {
    for (ScrollRect* sr : scrollViews) {
      RectTransform* content = sr->content.Get();
      if (!content) continue;
      const glm::vec4 view = sr->ViewportRect();
      std::vector<SceneObject*> stack{content->OwnerPtr()};
      while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (RectTransform* rt = o->GetComponent<RectTransform>()) rt->clipRect = Intersect(rt->clipRect, view);
        for (SceneObject* k : o->Children()) stack.push_back(k);
      }
      // Linked scrollbars show where the content is, however it was moved.
      const glm::vec4 c = content->screenRect;
      const glm::vec2 n = sr->NormalizedPosition();
      if (Scrollbar* h = sr->horizontalScrollbar.Get()) {
        h->size = c.z > 0.0f ? std::clamp(view.z / c.z, 0.0f, 1.0f) : 1.0f;
        h->SetValueWithoutNotify(n.x);
      }
      if (Scrollbar* v = sr->verticalScrollbar.Get()) {
        v->size = c.w > 0.0f ? std::clamp(view.w / c.w, 0.0f, 1.0f) : 1.0f;
        v->SetValueWithoutNotify(n.y);
      }
    }
    scrollViews.clear();
  }

  std::vector<SceneObject*>& visible;
  std::vector<ScrollRect*> scrollViews;
  bool landscape = false;
};

}  // namespace

void LayOutCanvases(const std::vector<Canvas*>& rootCanvases, int width, int height, const glm::vec4& insets,
                    std::vector<SceneObject*>& visible) {
  visible.clear();
  Layouter layouter(visible);
  for (Canvas* c : rootCanvases) layouter.LayOut(*c, width, height, insets);
}

}  // namespace ml
