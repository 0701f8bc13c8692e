// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "ui/test_event_listener.h"

#include <string>

#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/screen_swipe_panel.h"

namespace ml {

void TestEventListener::OnFirstFrame() {
  ScreenSwipePanel* panel = screenSwipe.Get();
  if (!panel) return;
  panel->AddDragBeginListener(*this, [] { Log::Info("OnScreenDragBegin"); });
  panel->AddScreenChangedListener(*this, [](int screen) { Log::Info("OnScreenChanged: " + std::to_string(screen)); });
}

void TestEventListener::Reflect(TypeBuilder<TestEventListener>& b) {
  b.Field("screenSwipe", &TestEventListener::screenSwipe);
}

}  // namespace ml
