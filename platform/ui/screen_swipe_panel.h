// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <functional>
#include <vector>

#include "platform/object/behaviour.h"
#include "platform/reflect/event_list.h"
#include "platform/ui/pointer_handlers.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

// A panel of screens side by side, one panel width apart (screen n+1 to the
// right), paged by swiping. Dragging moves `content` (this object when unset)
// with the finger; a release after at least `swipeFraction` of the panel width
// turns one screen in the swipe's direction, within 1..screenCount, anything less
// springs back. The content eases to its screen over `snapSeconds` of real time,
// so the panel works while the game is frozen.
//
// Notifications: drag begin (onScreenDragBegin and code listeners) when a drag
// starts, screen changed (onScreenChanged, invoked with the new screen number as
// its value, and code listeners with the int) whenever the current screen changes.
// A code listener belongs to an owner object and is dropped once the owner is gone.
//
// The panel width is its RectTransform's width in screen pixels after layout, or
// the engine's screen width when it has none. Screen 1 is where the content lies
// when the panel is first activated. Hooks: OnActivate places the content at
// `currentScreen`; OnFrame eases it; OnBeginDrag/OnDrag/OnEndDrag from the UI.
class ScreenSwipePanel : public Behaviour, public DragHandler {
 public:
  Ref<RectTransform> content;  // what moves; unset: this object
  int screenCount = 1;
  int currentScreen = 1;       // 1-based; out of range in data: clamped with a warning
  float swipeFraction = 0.2f;  // share of the panel width a swipe must cover
  float snapSeconds = 0.25f;   // real seconds to ease to a screen; 0 or less: at once
  EventList onScreenDragBegin;
  EventList onScreenChanged;   // value: the new screen number

  int CurrentScreen() const { return currentScreen; }
  // Eases to `screen` (clamped to 1..screenCount with a warning) and notifies when it changed.
  void GoToScreen(int screen);
  void NextScreen() { GoToScreen(currentScreen + 1); }
  void PreviousScreen() { GoToScreen(currentScreen - 1); }

  // Code listeners, dropped once `owner` is destroyed.
  void AddDragBeginListener(Object& owner, std::function<void()> listener);
  void AddScreenChangedListener(Object& owner, std::function<void(int screen)> listener);
  // Drops every listener of `owner`.
  void RemoveListeners(const Object& owner);

  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;
  void OnBeginDrag(const PointerData& pointer) override;
  void OnDrag(const PointerData& pointer) override;
  void OnEndDrag(const PointerData& pointer) override;
  static void Reflect(TypeBuilder<ScreenSwipePanel>& b);

 private:
  struct DragBeginListener {
    Ref<Object> owner;
    std::function<void()> call;
  };
  struct ScreenChangedListener {
    Ref<Object> owner;
    std::function<void(int)> call;
  };

  SceneObject& Moved() const;
  float PanelWidth() const;
  float UnitsPerPixel() const;
  float ScreenX(int screen) const;  // the content's local x showing `screen`
  int Clamped(int screen) const;
  void SetScreen(int screen);
  void SnapTo(float localX);
  void NotifyDragBegin();
  void NotifyScreenChanged();

  std::vector<DragBeginListener> dragBeginListeners;
  std::vector<ScreenChangedListener> screenChangedListeners;
  bool placed = false;
  float originX = 0.0f;  // the content's local x on screen 1
  float dragStartX = 0.0f;
  bool snapping = false;
  float snapFrom = 0.0f;
  float snapTo = 0.0f;
  float snapTime = 0.0f;
  LayoutReading layoutReading;
};

}  // namespace ml
