// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/ui/text_mesh.h"

#include "platform/reflect/type_builder.h"
#include "platform/render/draw_registry.h"
#include "platform/ui/font.h"

namespace ml {

void TextMesh::OnActivate() { JoinDrawSet(&DrawRegistry::labels, this, true); }
void TextMesh::OnDeactivate() { JoinDrawSet(&DrawRegistry::labels, this, false); }

void TextMesh::Reflect(TypeBuilder<TextMesh>& b) {
  b.Field("text", &TextMesh::text)
      .Field("color", &TextMesh::color)
      .Field("outline", &TextMesh::outline)
      .Field("size", &TextMesh::size)
      .Field("alignment", &TextMesh::alignment)
      .Field("font", &TextMesh::font)
      .Op("SetText", &TextMesh::SetText);
}

}  // namespace ml
