// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/engine_modules.h"
#include "platform/input/axis_hold_button.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/screen_swipe_panel.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_asset_loaders.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

// Makes the UI known to the engine in two separate steps. RegisterUiTypes lists the UI components
// in the type registry, each with its base type and name, and AddUiServices installs what they
// rely on at run time.
void RegisterUiTypes(TypeRegistry& r) {
  r.Add<Canvas, Component>("Canvas");
  r.Add<RectTransform, Component>("RectTransform");
  r.Add<Text, Component>("Text");
  r.Add<Image, Component>("Image");
  r.Add<Button, Component>("Button");
  r.Add<Slider, Component>("Slider");
  r.Add<Scrollbar, Component>("Scrollbar");
  r.Add<ScrollRect, Component>("ScrollRect");
  r.Add<TextMesh, Component>("TextMesh");
  r.Add<AxisHoldButton, Component>("AxisHoldButton");
  r.Add<ScreenSwipePanel, Behaviour>("ScreenSwipePanel");
}

// Adds the UiSystem that LayoutReading::Join looks up through Service; without it, Join would have
// nothing to register its readers with.
void AddUiServices(Engine& engine) {
  RegisterUiAssetLoaders(engine.assets);
  engine.AddService<UiSystem>();
}

}  // namespace ml
