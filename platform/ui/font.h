// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "platform/scene/asset_store.h"

namespace ml {

// A typeface for labels: a ".ttf" file, or a ".font.json" recipe {"source": ttf
// path, "size": pixels} that the atlas tool bakes. Only recorded here.
class Font : public Asset {
 public:
  std::string source;  // the ".ttf" path relative to the assets folder
  int size = 32;       // pixels per em of the baked atlas
};

}  // namespace ml
