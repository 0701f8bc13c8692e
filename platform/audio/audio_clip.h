// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/asset_store.h"

namespace ml {

// Sound data: mono samples in -1..1 at `sampleRate`. Loaded from a ".wav" file
// (16-bit PCM, mono or stereo mixed down) or rendered from a ".clip.json" recipe
// (see ClipRecipe); kept for the application's life like every asset.
class AudioClip : public Asset {
 public:
  std::string name;         // the file name without folder and extension
  int sampleRate = 22050;   // samples per second
  std::vector<float> samples;
  float length = 0.0f;      // seconds at pitch 1: samples / sampleRate
};

}  // namespace ml
