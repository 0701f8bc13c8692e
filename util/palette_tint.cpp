// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "util/palette_tint.h"

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

// Colours are noted once in OnCreate, and each repaint starts from those notes, not from the
// colour now on the component. Switching sets repeatedly therefore never tints a tint, and the
// authored colours can come back.
glm::vec4 PaletteTint::Painted(const glm::vec4& authored) const {
  return Engine::Current().palette.Paint(role, authored);
}

glm::vec4 PaletteTint::ImageColour() const { return Painted(imageColour); }

void PaletteTint::OnCreate() {
  if (const Image* i = Owner().GetComponent<Image>()) imageColour = i->color;
  if (const Text* t = Owner().GetComponent<Text>()) textColour = t->color;
  meshColours.clear();
  for (const MeshRenderer* m : Owner().GetComponents<MeshRenderer>()) meshColours.push_back(m->color);
  noted = true;
}

void PaletteTint::OnActivate() { Repaint(); }

void PaletteTint::Repaint() {
  // Painting earlier would use the white defaults, and OnCreate would then note the painted colour
  // as the authored one.
  if (!noted) return;  // not created yet: it paints when it first comes alive
  if (Image* i = Owner().GetComponent<Image>()) i->color = Painted(imageColour);
  if (Text* t = Owner().GetComponent<Text>()) t->color = Painted(textColour);
  size_t k = 0;
  for (MeshRenderer* m : Owner().GetComponents<MeshRenderer>())
    if (k < meshColours.size()) m->color = Painted(meshColours[k++]);
}

void PaletteTint::RepaintAll(Engine& engine) {
  for (PaletteTint* t : engine.FindComponents<PaletteTint>(true)) t->Repaint();
}

void PaletteTint::Reflect(TypeBuilder<PaletteTint>& b) { b.Field("role", &PaletteTint::role); }

}  // namespace ml
