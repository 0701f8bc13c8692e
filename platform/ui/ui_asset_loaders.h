// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

namespace ml {

class AssetStore;

// Lets the asset store load sprites (".png", ".sprite.json") and fonts (".ttf",
// ".font.json"). Errors name the file and, for recipes, the key.
void RegisterUiAssetLoaders(AssetStore& assets);

}  // namespace ml
