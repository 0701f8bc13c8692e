// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "platform/render/mesh_data.h"

namespace ml {

class AssetStore;

// A ".model.json" recipe: {"parts": [part, ...]}, each part one shape placed in
// the model's space (x right, y up, z forward):
//   "shape"     "box", "cylinder" (round y), "sphere", "wedge" (a box whose top
//               slopes down from its -z edge to its +z edge) or "arch" (the upper
//               half of a cylinder lying along z: a rounded roof)
//   "size"      [x, y, z] full lengths; default [1, 1, 1]
//   "at"        [x, y, z] centre (an arch's: the middle of its flat base); default 0
//   "rotate"    [x, y, z] degrees, turned about x, then y, then z; default none
//   "color"     "#rrggbb" or "#rrggbbaa"; default white
//   "glow"      true: shines by itself, unlit (lamps, windows at night)
//   "segments"  sides of a cylinder, sphere or arch, 3 to 48; default 12
// False with `error` naming the file and the JSON path of what is wrong.
bool BuildModelRecipe(const std::string& text, const std::string& fileName, MeshData& out, std::string& error);

// Lets the asset store load ".model.json" recipes as Model assets.
void RegisterRenderAssetLoaders(AssetStore& assets);

}  // namespace ml
