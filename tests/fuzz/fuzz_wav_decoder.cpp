// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// Any bytes as a ".wav" file: decoded or refused, never a crash or a read past the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/wav_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ml::AudioClip clip;
  std::string error;
  if (ml::DecodeWav(bytes, "fuzz.wav", clip, error)) {
    if (clip.sampleRate <= 0) std::abort();
    for (float s : clip.samples)
      if (!(s >= -1.0f && s <= 1.0f)) std::abort();
  } else if (error.empty()) {
    std::abort();  // a refusal always says why
  }
  return 0;
}
