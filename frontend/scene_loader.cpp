// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "frontend/scene_loader.h"

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void SceneLoader::OnScnLoad() { Engine::Current().LoadScene(scnName); }

void SceneLoader::Reflect(TypeBuilder<SceneLoader>& b) {
  b.Field("scnName", &SceneLoader::scnName).Op("OnScnLoad", &SceneLoader::OnScnLoad);
}

}  // namespace ml
