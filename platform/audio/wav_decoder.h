// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

namespace ml {

class AudioClip;

// Reads a RIFF/WAVE file of 16-bit PCM, mono or stereo (mixed down to mono), into
// `out`'s samples, sample rate and length. Anything else (other sample formats,
// more channels, a missing or cut-off chunk) is refused with `error` naming
// `fileName` and what was wrong; `out` is then unchanged.
bool DecodeWav(const std::string& bytes, const std::string& fileName, AudioClip& out, std::string& error);

}  // namespace ml
