// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/asset_store.h"

namespace ml {

// Sound data: mono samples at `sampleRate`. Loaded from a .wav file or from a
// ".clip.json" recipe that the sound generator renders.
class AudioClip : public Asset {
 public:
  std::string name;
  int sampleRate = 22050;
  std::vector<float> samples;
  float length = 0.0f;  // seconds
};

}  // namespace ml
