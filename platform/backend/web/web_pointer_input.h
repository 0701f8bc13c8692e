// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <map>

#include <glm/glm.hpp>

namespace ml {

class Engine;

// Turns the browser's touches (and a mouse, as one more finger) on the canvas into
// the UI's pointer events. Each finger keeps one pointer id from its touchstart to
// its touchend: the lowest id not held by another finger, so the first finger down
// is pointer 0 and a second finger (a HUD button pressed while a thumb holds the
// throttle) is pointer 1. Positions are canvas pixels from the top left. Fingers
// beyond MaxFingers are ignored.
class WebPointerInput {
 public:
  static constexpr int MaxFingers = 10;
  // The browser's identifier for the mouse (touch identifiers are never negative).
  static constexpr long MouseFinger = -1;

  explicit WebPointerInput(Engine& engine) : engine(engine) {}

  // A finger went down. A finger already down under this identifier (its end was
  // missed) is released first, without a click.
  void Down(long finger, const glm::vec2& position);
  // Moves of fingers not down are ignored.
  void Move(long finger, const glm::vec2& position);
  // The finger lifted at `position`; a cancelled touch (the browser took it over)
  // lets go off the screen so nothing is clicked.
  void Up(long finger, const glm::vec2& position, bool cancelled);
  // Lets go of every finger without clicking (the page was hidden).
  void ReleaseAll();

  int FingersDown() const { return static_cast<int>(pointerOf.size()); }
  // The pointer id of a finger that is down, or -1.
  int PointerOf(long finger) const;

 private:
  int FreePointerId() const;
  Engine& engine;
  std::map<long, int> pointerOf;  // finger identifier -> pointer id
};

}  // namespace ml
