// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include "platform/object/behaviour.h"

namespace ml {

class ScreenSwipePanel;

// Logs what a screen-swipe panel reports: "OnScreenDragBegin" when a drag starts
// and "OnScreenChanged: <n>" when the screen changes. Hook: OnFirstFrame
// subscribes, when `screenSwipe` is set; the subscriptions end with this behaviour.
class TestEventListener : public Behaviour {
 public:
  Ref<ScreenSwipePanel> screenSwipe;

  void OnFirstFrame() override;
  static void Reflect(TypeBuilder<TestEventListener>& b);
};

}  // namespace ml
