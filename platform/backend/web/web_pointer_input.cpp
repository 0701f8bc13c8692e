// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/backend/web/web_pointer_input.h"

#include "platform/object/engine.h"
#include "platform/ui/ui_system.h"

namespace ml {

namespace {
// Where a release that must not click goes: no widget is there.
const glm::vec2 OffScreen(-1.0f, -1.0f);
}  // namespace

int WebPointerInput::PointerOf(long finger) const {
  const auto it = pointerOf.find(finger);
  return it == pointerOf.end() ? -1 : it->second;
}

// With pointers 0 and 1 down, lifting the first frees 0, and the next finger gets 0 while the
// other keeps 1. With every id held the result is -1, and Down drops the touch.
int WebPointerInput::FreePointerId() const {
  for (int id = 0; id < MaxFingers; ++id) {
    bool taken = false;
    for (const auto& [finger, pointer] : pointerOf) taken = taken || pointer == id;
    if (!taken) return id;
  }
  return -1;
}

void WebPointerInput::Down(long finger, const glm::vec2& position) {
  UiSystem* ui = engine.Service<UiSystem>();
  if (!ui) return;
  // Up erases the old entry, so the scan below can hand the same id out again, and the UI gets a
  // PointerUp before the new PointerDown.
  if (PointerOf(finger) >= 0) Up(finger, OffScreen, true);
  const int id = FreePointerId();
  if (id < 0) return;
  pointerOf[finger] = id;
  ui->PointerDown(position, id);
}

void WebPointerInput::Move(long finger, const glm::vec2& position) {
  UiSystem* ui = engine.Service<UiSystem>();
  const int id = PointerOf(finger);
  if (ui && id >= 0) ui->PointerMove(position, id);
}

void WebPointerInput::Up(long finger, const glm::vec2& position, bool cancelled) {
  const int id = PointerOf(finger);
  if (id < 0) return;
  // Forgotten even when there is no UiSystem. ReleaseAll relies on this: its loop ends only
  // because each Up shrinks the map.
  pointerOf.erase(finger);
  if (UiSystem* ui = engine.Service<UiSystem>()) ui->PointerUp(cancelled ? OffScreen : position, id);
}

void WebPointerInput::ReleaseAll() {
  while (!pointerOf.empty()) Up(pointerOf.begin()->first, OffScreen, true);
}

}  // namespace ml
