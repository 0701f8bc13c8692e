// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "platform/scene/asset_store.h"

namespace ml {

// A picture for images: a ".png" file (its size read from the file's header) or a
// ".sprite.json" recipe {"width", "height", "shape": ...} that the sprite tool
// draws. Only recorded here; pixels are the renderer's business.
class Sprite : public Asset {
 public:
  int width = 0;   // pixels
  int height = 0;  // pixels
  std::string image;   // the ".png" path, empty for a recipe
  std::string shape;   // the recipe's "shape" as JSON text, empty for an image
};

}  // namespace ml
