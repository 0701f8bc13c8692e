// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// Any text as a ".clip.json" sound recipe: rendered (samples within -1..1) or refused
// with a reason. Slow recipes show as the fuzzer's timeouts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/clip_recipe.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ml::Log::SetEcho(false);
  const std::string text(reinterpret_cast<const char*>(data), size);
  ml::AudioClip clip;
  std::string error;
  if (ml::RenderClipRecipe(text, "fuzz.clip.json", clip, error)) {
    if (clip.samples.empty() || clip.sampleRate <= 0) std::abort();
    for (float s : clip.samples)
      if (!(s >= -1.0f && s <= 1.0f)) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
