// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/object/engine.h"

namespace ml {

class SceneObject;

// The UI service: lays canvases out to the screen and routes pointer events to the
// topmost visible, raycast-able widget under the pointer. Pointer events are
// queued by the backends (mouse, touch) or scripts and handled in the input phase
// of the next frame, in order. Positions are screen pixels from the top left.
class UiSystem : public EngineService {
 public:
  void Input(Engine& engine) override;

  void PointerDown(const glm::vec2& position, int pointerId = 0);
  void PointerMove(const glm::vec2& position, int pointerId = 0);
  void PointerUp(const glm::vec2& position, int pointerId = 0);

  // Queues a press and release at the centre of `object`'s rectangle. Returns
  // false when the topmost widget there is not `object` or one of its children
  // (hidden canvas, covered, non-interactable), so a script can tell.
  bool Click(SceneObject& object);
  // Lays out every canvas now (normally done each frame in the input phase).
  void ForceLayout(Engine& engine);
  // The topmost raycast-able object under `position`, or null.
  SceneObject* HitTest(Engine& engine, const glm::vec2& position);

 private:
  struct PointerEvent;
  std::vector<PointerEvent> queue;
};

}  // namespace ml
