// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <glm/glm.hpp>

#include "platform/object/component.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

template <class T>
class TypeBuilder;

// A scroll view: dragging it (or anything inside it that does not take drags
// itself) moves `content` with the pointer along the enabled axes, kept inside the
// viewport (its own rectangle when `viewport` is unset): a content larger than the
// viewport cannot leave a gap at either end, a smaller one stays at the start. The
// content is moved through its object's local position. Hits on the content count
// only inside the viewport. The normalized position is 0 with the content's start
// (left, top) at the viewport's start and 1 with its end at the viewport's end.
// Named scrollbars follow the content and move it when their value changes; a
// drag that starts on a button inside takes the press over, so the button does not
// click.
class ScrollRect : public Component, public DragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = false;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;

  // From the last layout; 0 on an axis where the content fits the viewport.
  glm::vec2 NormalizedPosition() const;
  // Moves the content on the enabled axes (each clamped to 0..1) and lays the UI
  // out again.
  void SetNormalizedPosition(const glm::vec2& normalized);
  // The viewport's rectangle after layout.
  glm::vec4 ViewportRect() const;

  void OnActivate() override;
  void OnDeactivate() override;
  void OnBeginDrag(const PointerData& pointer) override;
  void OnDrag(const PointerData& pointer) override;
  static void Reflect(TypeBuilder<ScrollRect>& b);

 private:
  void ListenTo(Scrollbar* bar, int axis);
  void FromScrollbar(int axis);
  void ToScrollbars();
  // Moves the content by `pixels` on screen, kept inside the viewport.
  void MoveContent(glm::vec2 pixels);
  glm::vec2 dragStartPointer{0.0f};
  glm::vec4 dragStartRect{0.0f};
  Ref<Scrollbar> listenedH;
  Ref<Scrollbar> listenedV;
  bool syncing = false;
  LayoutReading layoutReading;
};

}  // namespace ml
