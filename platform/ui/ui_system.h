// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/engine.h"
#include "platform/ui/pointer_handlers.h"

namespace ml {

class Canvas;
class SceneObject;

// The UI service: lays canvases out to the screen and routes pointer events to the
// topmost visible, raycast-able widget under the pointer. Pointer events are
// queued by the backends (mouse, touch) or scripts and handled in the input phase
// of the next frame, in order, each on a fresh layout. Positions are screen pixels
// from the top left.
//
// Draw order: canvases by sortOrder (equal ones in scene order), each tree depth
// first, parents before children, siblings in order; later is on top. A hit target
// is an object active in the hierarchy under a drawn canvas whose RectTransform has
// raycastTarget set and contains the point (inside its clip), and which has an
// enabled Image or an active pointer or drag handler. The topmost one is hit.
//
// One pointer, as a table (handlers are searched from the hit object up):
//   down   press target = nearest PointerHandler: OnPointerDown;
//          drag target = nearest DragHandler, remembered
//   move   once `dragThreshold` px from the press: OnBeginDrag + OnDrag on the drag
//          target; if that is not the press target, the press target gets
//          OnPointerUp and will not click; later moves: OnDrag
//   up     press target: OnPointerUp, then OnPointerClick when the object hit at the
//          release has the same press target and the press was not taken over;
//          drag target, if dragging: OnEndDrag
// Targets are held by handle: one destroyed or deactivated meanwhile gets nothing.
// A press or drag under way stays with its targets when their canvas is hidden
// (a held throttle lets go at the release); only the click needs the canvas drawn.
class UiSystem : public EngineService {
 public:
  // Pixels a pointer moves from its press before a drag begins.
  float dragThreshold = 10.0f;

  void Input(Engine& engine) override;
  void AfterLateFrame(Engine& engine) override;

  void PointerDown(const glm::vec2& position, int pointerId = 0);
  void PointerMove(const glm::vec2& position, int pointerId = 0);
  void PointerUp(const glm::vec2& position, int pointerId = 0);
  // Presses handled so far, wherever they landed (a tap anywhere counts).
  int Presses() const { return presses; }

  // Queues a press and release at the centre of `object`'s rectangle. Returns
  // false, queuing nothing, when the widget hit there is not `object` or one of its
  // children (hidden canvas, covered, inactive) or when its press target refuses
  // pointers (a non-interactable button), so a script can tell.
  bool Click(SceneObject& object);
  // Lays out every active canvas now (normally done each frame).
  void ForceLayout(Engine& engine);
  // The topmost hit target under `position` on a fresh layout, or null.
  SceneObject* HitTest(Engine& engine, const glm::vec2& position);
  // Visible objects under drawn canvases, back to front, on a fresh layout: what
  // the renderer draws.
  std::vector<SceneObject*> DrawOrder(Engine& engine);

  // Canvases register themselves while active.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  // Components that read the layout during the frame's own passes (a scroll view
  // following its scrollbars, a swiped panel easing) register while active: with
  // none, no pointer events and nothing changed since the last layout, the input
  // phase reuses that layout instead of making it again.
  void AddLayoutReader(const Component& reader);
  void RemoveLayoutReader(const Component& reader);

 private:
  struct PointerEvent {
    enum class Kind { Down, Move, Up } kind;
    glm::vec2 position;
    int pointerId;
  };
  struct PointerState {
    PointerData data;
    Ref<SceneObject> pressTarget;
    Ref<SceneObject> dragTarget;
    bool dragging = false;
    bool clickable = false;
  };

  void Handle(Engine& engine, const PointerEvent& event);
  void Down(Engine& engine, PointerState& state);
  void Move(Engine& engine, PointerState& state);
  void Up(Engine& engine, PointerState& state);
  void Layout(Engine& engine);
  SceneObject* HitOnLayout(const glm::vec2& position) const;
  // Back-to-front list of visible objects from the last layout.
  std::vector<SceneObject*> visible;
  std::vector<Canvas*> canvases;
  std::vector<const Component*> layoutReaders;
  std::vector<PointerEvent> queue;
  std::map<int, PointerState> pointers;
  // What the last layout was made from.
  struct LayoutStamp {
    uint64_t frame = ~uint64_t{0};
    uint64_t change = 0;
    int width = 0;
    int height = 0;
    glm::vec4 insets{0.0f};
    bool operator==(const LayoutStamp&) const = default;
    // Made from the same scene, on another frame or the same.
    bool SameScene(const LayoutStamp& o) const {
      return change == o.change && width == o.width && height == o.height && insets == o.insets;
    }
  };
  static LayoutStamp StampNow(const Engine& engine);
  LayoutStamp laidOut;
  int presses = 0;
};

}  // namespace ml
