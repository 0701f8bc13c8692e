// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/ui/scroll_rect.h"

#include <algorithm>

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_system.h"

namespace ml {

namespace {

// Where the content's start may lie on one axis: from `viewStart - overhang` to
// `viewStart`, or exactly `viewStart` when the content fits.
float ClampStart(float start, float extent, float viewStart, float viewExtent) {
  if (extent <= viewExtent) return viewStart;
  return std::clamp(start, viewStart - (extent - viewExtent), viewStart);
}

float Normalized(float start, float extent, float viewStart, float viewExtent) {
  if (extent <= viewExtent) return 0.0f;
  return std::clamp((viewStart - start) / (extent - viewExtent), 0.0f, 1.0f);
}

}  // namespace

glm::vec4 ScrollRect::ViewportRect() const {
  if (viewport) return viewport->screenRect;
  const RectTransform* own = Owner().GetComponent<RectTransform>();
  return own ? own->screenRect : glm::vec4(0.0f);
}

glm::vec2 ScrollRect::NormalizedPosition() const {
  if (!content) return glm::vec2(0.0f);
  const glm::vec4 c = content->screenRect;
  const glm::vec4 v = ViewportRect();
  return {Normalized(c.x, c.z, v.x, v.z), Normalized(c.y, c.w, v.y, v.w)};
}

void ScrollRect::MoveContent(glm::vec2 pixels) {
  RectTransform* c = content.Get();
  if (!c) return;
  const glm::vec4 v = ViewportRect();
  glm::vec4& r = c->screenRect;
  if (!horizontal) pixels.x = 0.0f;
  else pixels.x = ClampStart(r.x + pixels.x, r.z, v.x, v.z) - r.x;
  if (!vertical) pixels.y = 0.0f;
  else pixels.y = ClampStart(r.y + pixels.y, r.w, v.y, v.w) - r.y;
  if (pixels == glm::vec2(0.0f)) return;
  SceneObject& o = c->Owner();
  glm::vec3 local = o.LocalPosition();
  if (c->unitScale.x != 0.0f) local.x += pixels.x / c->unitScale.x;
  if (c->unitScale.y != 0.0f) local.y += pixels.y / c->unitScale.y;
  o.SetLocalPosition(local);
  // Kept current so that reads before the next layout see the move.
  r.x += pixels.x;
  r.y += pixels.y;
}

void ScrollRect::SetNormalizedPosition(const glm::vec2& normalized) {
  RectTransform* c = content.Get();
  if (!c) return;
  const glm::vec2 n = glm::clamp(normalized, glm::vec2(0.0f), glm::vec2(1.0f));
  const glm::vec4 v = ViewportRect();
  const glm::vec4 r = c->screenRect;
  const glm::vec2 target{v.x - n.x * std::max(0.0f, r.z - v.z), v.y - n.y * std::max(0.0f, r.w - v.w)};
  MoveContent(target - glm::vec2(r.x, r.y));
  if (Engine::HasCurrent())
    if (UiSystem* ui = Engine::Current().Service<UiSystem>()) ui->ForceLayout(Engine::Current());
}

void ScrollRect::OnActivate() {
  // A scrollbar moved from code moves the content by the layout in force.
  layoutReading.Join(*this);
  ListenTo(horizontalScrollbar.Get(), 0);
  ListenTo(verticalScrollbar.Get(), 1);
}

void ScrollRect::OnDeactivate() { layoutReading.Leave(*this); }

void ScrollRect::ListenTo(Scrollbar* bar, int axis) {
  Ref<Scrollbar>& listened = axis == 0 ? listenedH : listenedV;
  if (!bar || listened.Get() == bar) return;
  listened = bar;
  // The list cannot drop a listener; the handle makes it inert once this view goes.
  Ref<ScrollRect> self = this;
  bar->onValueChanged.AddListener([self, axis] {
    ScrollRect* s = self.Get();
    if (s && s->IsActiveAndEnabled()) s->FromScrollbar(axis);
  });
}

void ScrollRect::FromScrollbar(int axis) {
  if (syncing) return;
  Scrollbar* bar = axis == 0 ? horizontalScrollbar.Get() : verticalScrollbar.Get();
  if (!bar) return;
  glm::vec2 n = NormalizedPosition();
  n[axis] = bar->Value();
  syncing = true;
  SetNormalizedPosition(n);
  syncing = false;
}

void ScrollRect::ToScrollbars() {
  const glm::vec2 n = NormalizedPosition();
  syncing = true;
  if (Scrollbar* h = horizontalScrollbar.Get()) h->SetValue(n.x);
  if (Scrollbar* v = verticalScrollbar.Get()) v->SetValue(n.y);
  syncing = false;
}

void ScrollRect::OnBeginDrag(const PointerData& pointer) {
  dragStartPointer = pointer.position;
  dragStartRect = content ? content->screenRect : glm::vec4(0.0f);
}

void ScrollRect::OnDrag(const PointerData& pointer) {
  if (!content) return;
  // Measured from the start of the drag so that clamping at an end does not drift.
  const glm::vec2 wanted = glm::vec2(dragStartRect.x, dragStartRect.y) + (pointer.position - dragStartPointer);
  MoveContent(wanted - glm::vec2(content->screenRect.x, content->screenRect.y));
  ToScrollbars();
}

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& b) {
  b.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
      .Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
}

}  // namespace ml
