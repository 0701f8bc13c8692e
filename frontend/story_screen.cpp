// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "frontend/story_screen.h"

#include "core/stored_keys.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

// Chooses and shows the panel that precedes a level. OnActivate reads the stored level afresh each
// time and passes it to PanelFor, which matches exact values, not ranges: 6 gives levelSix, while
// 5 and 7 both give loadingScreen. An unset panel comes back as null, which OnActivate skips
// without falling back to loadingScreen.
SceneObject* StoryScreen::PanelFor(int levelUnlocked) const {
  switch (levelUnlocked) {
    case 0: return levelZero.Get();
    case 1: return levelOne.Get();
    case 6: return levelSix.Get();
    case 11: return levelEleven.Get();
    case 16: return levelSixteen.Get();
    default: return loadingScreen.Get();
  }
}

void StoryScreen::OnActivate() {
  if (SceneObject* panel = PanelFor(Engine::Current().store.GetInt(keys::LevelUnlocked))) panel->SetActive(true);
}

void StoryScreen::Reflect(TypeBuilder<StoryScreen>& b) {
  b.Field("loadingScreen", &StoryScreen::loadingScreen)
      .Field("levelZero", &StoryScreen::levelZero)
      .Field("levelOne", &StoryScreen::levelOne)
      .Field("levelSix", &StoryScreen::levelSix)
      .Field("levelEleven", &StoryScreen::levelEleven)
      .Field("levelSixteen", &StoryScreen::levelSixteen);
}

}  // namespace ml
