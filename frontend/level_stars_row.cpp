// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "frontend/level_stars_row.h"

#include "core/level_stars.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

// Colours the first three children from the level's stored star bits on each activation, so a
// result stored since the last showing is picked up then.
void LevelStarsRow::OnActivate() {
  const int best = LevelStars::Best(Engine::Current(), level);
  // The order here must match the order of the children, as both are walked with one index.
  const int bits[] = {LevelStars::Finished, LevelStars::NoCrash, LevelStars::EveryCoin};
  size_t i = 0;
  for (SceneObject* star : Owner().Children()) {
    if (i >= 3) break;
    if (auto* image = star->GetComponent<Image>()) {
      const bool lit = (best & bits[i]) != 0;
      image->color = Engine::Current().palette.Paint(lit ? "starLit" : "starUnlit", lit ? litColor : unlitColor);
    }
    // A child without an image still uses up its place, so later stars keep their own bits.
    ++i;
  }
}

void LevelStarsRow::Reflect(TypeBuilder<LevelStarsRow>& b) {
  b.Field("level", &LevelStarsRow::level).Field("litColor", &LevelStarsRow::litColor).Field("unlitColor", &LevelStarsRow::unlitColor);
}

}  // namespace ml
