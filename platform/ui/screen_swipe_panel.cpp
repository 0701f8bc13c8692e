// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/ui/screen_swipe_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

// Pages a row of screens by moving one object's local x. A drag stores where the object lay and
// follows the pointer; its release may pick a neighbouring screen, and GoToScreen picks one from
// code. Both go through SetScreen, which notifies listeners on a change, then SnapTo, which starts
// an ease that OnFrame carries on until the target is reached. The first activation has to come
// before the rest, since it records the x that the screens' positions are counted from.
SceneObject& ScreenSwipePanel::Moved() const {
  const RectTransform* c = content.Get();
  return c ? c->Owner() : Owner();
}

float ScreenSwipePanel::PanelWidth() const {
  const RectTransform* own = Owner().GetComponent<RectTransform>();
  if (own && own->screenRect.z > 0.0f) return own->screenRect.z;
  return static_cast<float>(Engine::Current().screenWidth);
}

// unitScale is screen pixels per local unit; 1 stands in when there is no rectangle or no scale
// above 0, so the division cannot be by zero.
float ScreenSwipePanel::UnitsPerPixel() const {
  const RectTransform* rect = Moved().GetComponent<RectTransform>();
  return rect && rect->unitScale.x > 0.0f ? 1.0f / rect->unitScale.x : 1.0f;
}

// Later screens need the content further left: with originX 0, a width of 800 pixels and 0.5 units
// per pixel, screen 3 lies at -800.
float ScreenSwipePanel::ScreenX(int screen) const {
  return originX - static_cast<float>(screen - 1) * PanelWidth() * UnitsPerPixel();
}

int ScreenSwipePanel::Clamped(int screen) const {
  const int last = std::max(screenCount, 1);
  const int clamped = std::clamp(screen, 1, last);
  if (clamped != screen)
    Log::Warning("ScreenSwipePanel on \"" + Owner().Path() + "\": screen " + std::to_string(screen) +
                 " is outside 1.." + std::to_string(last) + "; using " + std::to_string(clamped));
  return clamped;
}

void ScreenSwipePanel::OnActivate() {
  // Its width and easing come from the layout in force while the frame runs.
  layoutReading.Join(*this);
  // Placed once: a second activation would take the x of the current screen for that of screen 1
  // and shift the row.
  if (placed) return;
  placed = true;
  originX = Moved().LocalPosition().x;
  currentScreen = Clamped(currentScreen);
  glm::vec3 p = Moved().LocalPosition();
  p.x = ScreenX(currentScreen);
  Moved().SetLocalPosition(p);
}

void ScreenSwipePanel::OnDeactivate() { layoutReading.Leave(*this); }

void ScreenSwipePanel::GoToScreen(int screen) {
  SetScreen(Clamped(screen));
  // Reads currentScreen afresh, as a listener called by SetScreen may have turned to another
  // screen.
  SnapTo(ScreenX(currentScreen));
}

void ScreenSwipePanel::SetScreen(int screen) {
  if (screen == currentScreen) return;
  currentScreen = screen;
  NotifyScreenChanged();
}

void ScreenSwipePanel::SnapTo(float localX) {
  snapFrom = Moved().LocalPosition().x;
  snapTo = localX;
  snapTime = 0.0f;
  snapping = true;
  if (!(snapSeconds > 0.0f)) OnFrame();
}

void ScreenSwipePanel::OnFrame() {
  if (!snapping) return;
  snapTime += Engine::Current().time.realDeltaTime;
  const float t = snapSeconds > 0.0f ? std::clamp(snapTime / snapSeconds, 0.0f, 1.0f) : 1.0f;
  // Smoothstep, slow at both ends: a quarter of the time gives 0.156 of the way.
  const float s = t * t * (3.0f - 2.0f * t);
  glm::vec3 p = Moved().LocalPosition();
  p.x = t >= 1.0f ? snapTo : snapFrom + (snapTo - snapFrom) * s;
  Moved().SetLocalPosition(p);
  if (t >= 1.0f) snapping = false;
}

void ScreenSwipePanel::OnBeginDrag(const PointerData&) {
  snapping = false;
  dragStartX = Moved().LocalPosition().x;
  NotifyDragBegin();
}

void ScreenSwipePanel::OnDrag(const PointerData& pointer) {
  glm::vec3 p = Moved().LocalPosition();
  // Counted from the press, not added up from deltas, so the content keeps its place under the
  // finger.
  p.x = dragStartX + (pointer.position.x - pointer.pressPosition.x) * UnitsPerPixel();
  Moved().SetLocalPosition(p);
}

void ScreenSwipePanel::OnEndDrag(const PointerData& pointer) {
  const float width = PanelWidth();
  const float moved = pointer.pressPosition.x - pointer.position.x;  // positive: finger went left
  // At width 1000 and swipeFraction 0.2, a press at 600 and a release at 350 give 250, past the
  // 200 needed, and turn one screen on. At the last screen the clamp keeps the number, so nobody
  // is notified and the content springs back.
  if (width > 0.0f && std::fabs(moved) >= swipeFraction * width) {
    const int next = std::clamp(currentScreen + (moved > 0.0f ? 1 : -1), 1, std::max(screenCount, 1));
    SetScreen(next);
  }
  SnapTo(ScreenX(currentScreen));
}

void ScreenSwipePanel::AddDragBeginListener(Object& owner, std::function<void()> listener) {
  dragBeginListeners.push_back({&owner, std::move(listener)});
}

void ScreenSwipePanel::AddScreenChangedListener(Object& owner, std::function<void(int)> listener) {
  screenChangedListeners.push_back({&owner, std::move(listener)});
}

void ScreenSwipePanel::RemoveListeners(const Object& owner) {
  std::erase_if(dragBeginListeners, [&owner](const DragBeginListener& l) { return l.owner.Get() == &owner; });
  std::erase_if(screenChangedListeners, [&owner](const ScreenChangedListener& l) { return l.owner.Get() == &owner; });
}

void ScreenSwipePanel::NotifyDragBegin() {
  std::erase_if(dragBeginListeners, [](const DragBeginListener& l) { return !l.owner; });
  // A copy: a listener may add or remove listeners.
  const std::vector<DragBeginListener> listeners = dragBeginListeners;
  // The owner is tested again before each call, because an earlier listener may have destroyed it.
  for (const DragBeginListener& l : listeners)
    if (l.owner && l.call) l.call();
  onScreenDragBegin.Invoke();
}

void ScreenSwipePanel::NotifyScreenChanged() {
  std::erase_if(screenChangedListeners, [](const ScreenChangedListener& l) { return !l.owner; });
  const std::vector<ScreenChangedListener> listeners = screenChangedListeners;
  // Fixed before the calls so that the listeners get the same number even if one of them turns the
  // screen.
  const int screen = currentScreen;
  for (const ScreenChangedListener& l : listeners)
    if (l.owner && l.call) l.call(screen);
  onScreenChanged.Invoke(static_cast<float>(screen));
}

void ScreenSwipePanel::Reflect(TypeBuilder<ScreenSwipePanel>& b) {
  b.Field("content", &ScreenSwipePanel::content)
      .Field("screenCount", &ScreenSwipePanel::screenCount)
      .Field("currentScreen", &ScreenSwipePanel::currentScreen)
      .Field("swipeFraction", &ScreenSwipePanel::swipeFraction)
      .Field("snapSeconds", &ScreenSwipePanel::snapSeconds)
      .Field("onScreenDragBegin", &ScreenSwipePanel::onScreenDragBegin)
      .Field("onScreenChanged", &ScreenSwipePanel::onScreenChanged)
      .Op("GoToScreen", &ScreenSwipePanel::GoToScreen)
      .Op("NextScreen", &ScreenSwipePanel::NextScreen)
      .Op("PreviousScreen", &ScreenSwipePanel::PreviousScreen);
}

}  // namespace ml
