// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "frontend/scroll_view_position.h"

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

void ScrollViewPosition::OnActivate() { StartRoutine(ToEnd()); }

Routine ScrollViewPosition::ToEnd() {
  // One frame, so that the scroll view has laid its content out first.
  co_await NextFrame();
  if (auto* bar = Owner().GetComponent<Scrollbar>()) bar->SetValue(1.0f);
  Engine& engine = Engine::Current();
  if (auto* ui = engine.Service<UiSystem>()) ui->ForceLayout(engine);
}

void ScrollViewPosition::Reflect(TypeBuilder<ScrollViewPosition>&) {}

}  // namespace ml
