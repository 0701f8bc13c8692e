// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <glm/glm.hpp>

namespace ml {

// One pointer (finger or mouse) as the UI sees it. Positions are screen pixels
// from the top left.
struct PointerData {
  glm::vec2 pressPosition{0.0f};  // where the pointer went down
  glm::vec2 position{0.0f};       // where it is now
  glm::vec2 delta{0.0f};          // movement since the previous event of this pointer
  int pointerId = 0;
};

// Pointer events for a component: a behaviour (or widget) inherits this next to its
// component base,
//   class ThrottlePedal : public Behaviour, public PointerHandler { ... };
// and the UI delivers to the handlers on the topmost widget under the pointer or,
// failing that, on its nearest parent that has one (events bubble up).
//   OnPointerDown   the pointer went down over it
//   OnPointerUp     the pointer that went down over it went up, wherever it is now,
//                   or its press was taken over by a drag of another object
//   OnPointerClick  down and up over it, with no drag of another object between
// Only active and enabled components receive events.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerData&) {}
  virtual void OnPointerUp(const PointerData&) {}
  virtual void OnPointerClick(const PointerData&) {}
  // False makes the handler swallow presses without reacting (a disabled button):
  // scripted clicks then report that they did not reach a live control.
  virtual bool AcceptsPointer() const { return true; }
};

// Drag events, found like pointer events (nearest handler up from the hit widget).
// A drag begins once the pointer has moved `UiSystem::dragThreshold` pixels from
// where it went down; OnDrag follows OnBeginDrag at once and then on every move;
// OnEndDrag comes with the release.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerData&) {}
  virtual void OnDrag(const PointerData&) {}
  virtual void OnEndDrag(const PointerData&) {}
};

}  // namespace ml
