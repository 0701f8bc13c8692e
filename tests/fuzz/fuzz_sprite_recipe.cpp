// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// Any text as a ".sprite.json" recipe: drawn (one RGBA pixel per width x height) or
// refused with a reason. Slow recipes show as the fuzzer's timeouts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/log/log.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ml::Log::SetEcho(false);
  const std::string text(reinterpret_cast<const char*>(data), size);
  ml::Sprite sprite;
  std::string error;
  if (ml::RenderSpriteRecipe(text, "fuzz.sprite.json", sprite, error)) {
    if (sprite.width < 1 || sprite.height < 1 ||
        sprite.pixels.size() != static_cast<size_t>(sprite.width) * static_cast<size_t>(sprite.height) * 4)
      std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
