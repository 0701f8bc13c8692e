// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "ui/caption_strip.h"

#include "platform/object/engine.h"
#include "platform/object/scene_object.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

// Keeps the plate and label in step with the engine's current caption. Activation forgets the last
// text and hides the plate; after that, OnLateFrame touches the widgets only when the text
// changes.
void CaptionStrip::OnActivate() {
  shown.clear();
  if (SceneObject* p = plate.Get()) p->SetActive(false);
}

void CaptionStrip::OnLateFrame() {
  const Engine& engine = Engine::Current();
  // Captions switched off read as an empty text, so the plate hides by the same path as when a
  // caption ends.
  const std::string now = engine.captions.enabled ? engine.captions.Current(engine.time.realTime) : std::string();
  if (now == shown) return;
  shown = now;
  if (Text* t = label.Get()) t->SetText(now);
  if (SceneObject* p = plate.Get()) p->SetActive(!now.empty());
}

void CaptionStrip::Reflect(TypeBuilder<CaptionStrip>& b) {
  b.Field("plate", &CaptionStrip::plate).Field("label", &CaptionStrip::label);
}

}  // namespace ml
