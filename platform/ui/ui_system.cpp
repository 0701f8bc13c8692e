// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/ui/ui_system.h"

#include <climits>

#include <algorithm>

#include "platform/object/scene_object.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

namespace {

// The scripted pointer of Click, apart from fingers and the mouse.
constexpr int ScriptPointerId = -1;

template <class H>
bool HasLiveHandler(const SceneObject& object) {
  for (const auto& c : object.Components())
    if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return true;
  return false;
}

// The object itself or its nearest parent with an active handler of kind H.
template <class H>
SceneObject* FindHandler(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->Parent())
    if (HasLiveHandler<H>(*o)) return o;
  return nullptr;
}

// Runs `call` on each active handler of kind H on `object`. Handles are taken
// first: a handler may destroy or switch off the others.
template <class H, class F>
void Deliver(SceneObject* object, F call) {
  if (!object) return;
  std::vector<Ref<Component>> targets;
  for (const auto& c : object->Components())
    if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
  for (Ref<Component>& r : targets) {
    Component* c = r.Get();
    if (c && c->IsActiveAndEnabled()) call(*dynamic_cast<H*>(c));
  }
}

bool IsHitTarget(const SceneObject& o, const glm::vec2& p) {
  const RectTransform* rt = o.GetComponent<RectTransform>();
  if (!rt || !rt->raycastTarget || !rt->ContainsScreenPoint(p)) return false;
  if (const Image* image = o.GetComponent<Image>(); image && image->Enabled()) return true;
  return HasLiveHandler<PointerHandler>(o) || HasLiveHandler<DragHandler>(o);
}

bool Refuses(const SceneObject& pressTarget) {
  for (const auto& c : pressTarget.Components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->IsActiveAndEnabled() && !h->AcceptsPointer())
      return true;
  return false;
}

bool IsSelfOrDescendant(const SceneObject* o, const SceneObject& ancestor) {
  for (; o; o = o->Parent())
    if (o == &ancestor) return true;
  return false;
}

}  // namespace

// ---- canvases and layout ------------------------------------------------------------

void UiSystem::AddCanvas(Canvas& canvas) {
  if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  canvases.erase(std::remove(canvases.begin(), canvases.end(), &canvas), canvases.end());
}

void UiSystem::AddLayoutReader(const Component& reader) {
  if (std::find(layoutReaders.begin(), layoutReaders.end(), &reader) == layoutReaders.end())
    layoutReaders.push_back(&reader);
}

void UiSystem::RemoveLayoutReader(const Component& reader) {
  layoutReaders.erase(std::remove(layoutReaders.begin(), layoutReaders.end(), &reader), layoutReaders.end());
}

void LayoutReading::Join(const Component& reader) {
  if (ui || !Engine::HasCurrent()) return;
  ui = Engine::Current().Service<UiSystem>();
  if (ui) ui->AddLayoutReader(reader);
}

void LayoutReading::Leave(const Component& reader) {
  if (ui) ui->RemoveLayoutReader(reader);
  ui = nullptr;
}

UiSystem::LayoutStamp UiSystem::StampNow(const Engine& engine) {
  return {engine.time.frame, SceneObject::ChangeStamp(), engine.screenWidth, engine.screenHeight, engine.safeInsets};
}

void UiSystem::Layout(Engine& engine) {
  // Canvases inside other canvases are laid out with their parent's tree.
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases) {
    bool nested = false;
    for (SceneObject* p = c->Owner().Parent(); p && !nested; p = p->Parent()) nested = p->GetComponent<Canvas>() != nullptr;
    if (!nested) roots.push_back(c);
  }
  // Back to front: lower sortOrder first, equal ones in scene order.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
    return a->Owner().SceneOrder() < b->Owner().SceneOrder();
  });
  LayOutCanvases(roots, engine.screenWidth, engine.screenHeight, engine.safeInsets, visible);
  laidOut = StampNow(engine);
}

void UiSystem::ForceLayout(Engine& engine) { Layout(engine); }

SceneObject* UiSystem::HitTest(Engine& engine, const glm::vec2& position) {
  Layout(engine);
  return HitOnLayout(position);
}

SceneObject* UiSystem::HitOnLayout(const glm::vec2& position) const {
  for (auto it = visible.rbegin(); it != visible.rend(); ++it)
    if (IsHitTarget(**it, position)) return *it;
  return nullptr;
}

std::vector<SceneObject*> UiSystem::DrawOrder(Engine& engine) {
  // Drawing follows the frame's own layout (made after the late pass) unless the end of
  // the frame changed the scene: the layout is made once a frame.
  if (!(StampNow(engine) == laidOut)) Layout(engine);
  return visible;
}

void UiSystem::AfterLateFrame(Engine& engine) {
  // Objects moved during the frame are drawn where they now are.
  Layout(engine);
}

// ---- pointer events ------------------------------------------------------------------

void UiSystem::PointerDown(const glm::vec2& position, int pointerId) {
  queue.push_back({PointerEvent::Kind::Down, position, pointerId});
}

void UiSystem::PointerMove(const glm::vec2& position, int pointerId) {
  queue.push_back({PointerEvent::Kind::Move, position, pointerId});
}

void UiSystem::PointerUp(const glm::vec2& position, int pointerId) {
  queue.push_back({PointerEvent::Kind::Up, position, pointerId});
}

bool UiSystem::Click(SceneObject& object) {
  if (!Engine::HasCurrent()) return false;
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (!rt || !object.ActiveInHierarchy()) return false;
  Engine& engine = Engine::Current();
  Layout(engine);
  const glm::vec2 centre = rt->ScreenCentre();
  SceneObject* hit = HitOnLayout(centre);
  if (!IsSelfOrDescendant(hit, object)) return false;
  SceneObject* press = FindHandler<PointerHandler>(hit);
  if (press && Refuses(*press)) return false;
  PointerDown(centre, ScriptPointerId);
  PointerUp(centre, ScriptPointerId);
  return true;
}

void UiSystem::Input(Engine& engine) {
  std::vector<PointerEvent> events;
  events.swap(queue);  // events queued by handlers wait for the next frame
  // The last frame's closing layout still holds when nothing moved or changed since
  // and no event needs a fresh one; the behaviours that run before this frame's
  // closing layout read it only through the registered readers.
  if (!events.empty() || !layoutReaders.empty() || !StampNow(engine).SameScene(laidOut)) Layout(engine);
  for (const PointerEvent& e : events) Handle(engine, e);
}

void UiSystem::Handle(Engine& engine, const PointerEvent& event) {
  // Handlers cannot reach `pointers` (events they raise are queued), so the state
  // may be held by reference while they run.
  auto it = pointers.find(event.pointerId);
  switch (event.kind) {
    case PointerEvent::Kind::Down: {
      // A second press without a release ends the first one where it was.
      if (it != pointers.end()) {
        Up(engine, it->second);
        pointers.erase(it);
      }
      PointerState& state = pointers[event.pointerId];
      state.data.pointerId = event.pointerId;
      state.data.pressPosition = state.data.position = event.position;
      Down(engine, state);
      break;
    }
    case PointerEvent::Kind::Move:
    case PointerEvent::Kind::Up: {
      if (it == pointers.end()) return;  // not pressed: nothing to route
      PointerState& state = it->second;
      state.data.delta = event.position - state.data.position;
      state.data.position = event.position;
      if (event.kind == PointerEvent::Kind::Move) {
        Move(engine, state);
      } else {
        Up(engine, state);
        pointers.erase(it);
      }
      break;
    }
  }
}

void UiSystem::Down(Engine& engine, PointerState& state) {
  if (presses < INT_MAX) ++presses;
  SceneObject* hit = HitTest(engine, state.data.position);
  state.pressTarget = FindHandler<PointerHandler>(hit);
  state.dragTarget = FindHandler<DragHandler>(hit);
  state.clickable = static_cast<bool>(state.pressTarget);
  const PointerData data = state.data;
  Deliver<PointerHandler>(state.pressTarget.Get(), [&data](PointerHandler& h) { h.OnPointerDown(data); });
}

void UiSystem::Move(Engine&, PointerState& state) {
  const PointerData data = state.data;
  SceneObject* drag = state.dragTarget.Get();
  if (!drag) return;
  if (!state.dragging) {
    if (glm::length(data.position - data.pressPosition) < dragThreshold) return;
    state.dragging = true;
    // A drag of something else (a scroll view around a button) takes the press over.
    if (SceneObject* press = state.pressTarget.Get(); press && press != drag) {
      state.pressTarget.Reset();
      state.clickable = false;
      Deliver<PointerHandler>(press, [&data](PointerHandler& h) { h.OnPointerUp(data); });
    }
    Deliver<DragHandler>(state.dragTarget.Get(), [&data](DragHandler& h) { h.OnBeginDrag(data); });
  }
  Deliver<DragHandler>(state.dragTarget.Get(), [&data](DragHandler& h) { h.OnDrag(data); });
}

void UiSystem::Up(Engine& engine, PointerState& state) {
  const PointerData data = state.data;
  if (SceneObject* press = state.pressTarget.Get()) {
    // The release must land on the same control, on a fresh layout: a hidden
    // canvas or a covering panel stops the click.
    const bool click = state.clickable && FindHandler<PointerHandler>(HitTest(engine, data.position)) == press;
    Deliver<PointerHandler>(press, [&data](PointerHandler& h) { h.OnPointerUp(data); });
    if (click) Deliver<PointerHandler>(state.pressTarget.Get(), [&data](PointerHandler& h) { h.OnPointerClick(data); });
  }
  if (state.dragging)
    Deliver<DragHandler>(state.dragTarget.Get(), [&data](DragHandler& h) { h.OnEndDrag(data); });
}

}  // namespace ml
