// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/asset_store.h"

namespace ml {

// A picture for images: a ".png" file (its size read from the file's header) or a
// ".sprite.json" recipe {"width", "height", "shape": ...} drawn into `pixels` when
// it loads (see sprite_raster.h for the recipe format).
class Sprite : public Asset {
 public:
  int width = 0;   // pixels
  int height = 0;  // pixels
  std::string image;   // the ".png" path, empty for a recipe
  std::string shape;   // the recipe's "shape" as JSON text, empty for an image
  // RGBA8, straight alpha, rows from the top: width x height x 4 bytes for a
  // recipe; empty for a ".png" (the renderer then draws a plain rectangle).
  std::vector<uint8_t> pixels;
};

}  // namespace ml
