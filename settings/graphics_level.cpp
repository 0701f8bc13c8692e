// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "settings/graphics_level.h"

#include <string>

#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/field_codec.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"
#include "util/palette_tint.h"

namespace ml {

// Gives the quality level enum its type name and its loading and saving in scene data, and runs
// one button of the quality row. Loading takes a name or an integer and saving writes the integer,
// so a level loaded as "High" is saved as 2. OnCreate has to fetch the components before OnFrame
// can colour them. OnFrame reads the platform's level again each frame, so the buttons need no
// word from one another when it changes.
template <>
struct FieldTypeName<GraphicsLevel::graphicsLevel> {
  static std::string Get() { return "graphics level"; }
};

// A level outside 0..2 in data is clamped with a warning rather than refused, so a
// settings screen with one bad button still loads.
bool LoadValue(const DataValue& v, GraphicsLevel::graphicsLevel& out, LoadContext& ctx) {
  using Level = GraphicsLevel::graphicsLevel;
  if (v.IsString()) {
    const std::string s = v.AsString();
    if (s == "Low") out = Level::Low;
    else if (s == "Medium") out = Level::Medium;
    else if (s == "High") out = Level::High;
    else {
      // Unlike an integer out of range, an unknown name is an error, and `out` keeps its value.
      ctx.Error(v.Path(), "unknown graphics level \"" + s + "\"; expected \"Low\", \"Medium\" or \"High\"");
      return false;
    }
    return true;
  }
  if (v.IsInteger()) {
    const long long x = v.AsInteger();
    // For example -1 becomes 0 and 7 becomes 2, so the cast below yields a named level.
    const long long clamped = x < 0 ? 0 : (x > 2 ? 2 : x);
    if (clamped != x)
      Log::Warning(ctx.File() + ": " + v.Path() + ": graphics level " + v.Dump() +
                   " is out of range 0..2; using " + std::to_string(clamped));
    out = static_cast<Level>(clamped);
    return true;
  }
  ctx.Error(v.Path(), "expected a graphics level (0..2, \"Low\", \"Medium\" or \"High\"), found " + v.KindName());
  return false;
}

std::string SaveValue(GraphicsLevel::graphicsLevel v) { return std::to_string(static_cast<int32_t>(v)); }

void GraphicsLevel::OnCreate() {
  button = Owner().GetComponent<Button>();
  image = Owner().GetComponent<Image>();
  tint = Owner().GetComponent<PaletteTint>();
  // Taken before OnFrame first writes the grey, which would otherwise be kept as the button's own
  // colour.
  if (const Image* i = image.Get()) defButtonColor = i->color;
}

void GraphicsLevel::OnClick() { Engine::Current().quality.SetLevel(static_cast<int>(_graphicsLevel)); }

void GraphicsLevel::OnFrame() {
  const bool current = Engine::Current().quality.Level() == static_cast<int>(_graphicsLevel);
  if (SceneObject* mark = currentMark.Get(); mark && mark->ActiveSelf() != current) mark->SetActive(current);
  Image* i = image.Get();
  if (!i) return;
  const PaletteTint* t = tint.Get();
  // The base colour is written first each frame, so the grey goes once another level is in force.
  i->color = t ? t->ImageColour() : defButtonColor;
  if (current) i->color = CurrentLevelColor;
}

void GraphicsLevel::Reflect(TypeBuilder<GraphicsLevel>& b) {
  b.Field("_graphicsLevel", &GraphicsLevel::_graphicsLevel)
      .Field("currentMark", &GraphicsLevel::currentMark)
      .Op("OnClick", &GraphicsLevel::OnClick);
}

}  // namespace ml
