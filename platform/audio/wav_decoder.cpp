// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/audio/wav_decoder.h"

#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace ml {

namespace {

// Walks the chunks of a RIFF/WAVE byte string from front to back and turns the first data chunk
// into mono float samples. The little-endian readers check no bounds, so DecodeWav makes sure the
// bytes are present before calling them. The format chunk has to come before the data chunk,
// because its channel count decides how the data splits into frames. The clip is written only
// after the last check has passed.
uint32_t U32(const std::string& b, size_t at) {
  // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended where char is
  // signed. The bytes 22 56 00 00 (hex) give 0x5622, which is 22050.
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
int16_t S16(const std::string& b, size_t at) { return static_cast<int16_t>(U16(b, at)); }

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatExtensible = 0xFFFE;

}  // namespace

bool DecodeWav(const std::string& bytes, const std::string& fileName, AudioClip& out, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = "audio clip \"" + fileName + "\": " + why;
    return false;
  };
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return fail("not a RIFF/WAVE file");

  bool haveFormat = false;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  size_t at = 12;
  // Each pass reads one 8-byte chunk header; chunks with other ids fall through and are skipped.
  // The padding byte can carry `at` one past the end, which the first check then catches.
  while (true) {
    if (at + 8 > bytes.size()) return fail(haveFormat ? "no \"data\" chunk (file ends first)" : "no \"fmt \" chunk");
    const std::string id = bytes.substr(at, 4);
    const uint32_t size = U32(bytes, at + 4);
    const size_t body = at + 8;
    const size_t present = bytes.size() - body;
    // Compared with what is left, not by adding size to body, so a huge declared size cannot wrap
    // where size_t has 32 bits.
    if (size > present)
      return fail("truncated: chunk \"" + id + "\" declares " + std::to_string(size) + " bytes, " +
                  std::to_string(present) + " present");
    if (id == "fmt ") {
      if (size < 16) return fail("\"fmt \" chunk too short (" + std::to_string(size) + " bytes)");
      uint16_t format = U16(bytes, body);
      channels = U16(bytes, body + 2);
      sampleRate = U32(bytes, body + 4);
      const uint16_t blockAlign = U16(bytes, body + 12);
      const uint16_t bits = U16(bytes, body + 14);
      // The extended header names its real format in the first two bytes of its sub-format.
      if (format == FormatExtensible && size >= 26) format = U16(bytes, body + 24);
      if (format != FormatPcm) return fail("sample format " + std::to_string(format) + " is not PCM");
      if (bits != 16) return fail(std::to_string(bits) + "-bit samples; only 16-bit PCM is read");
      if (channels != 1 && channels != 2)
        return fail(std::to_string(channels) + " channels; only mono and stereo are read");
      if (sampleRate == 0 || sampleRate > 384000) return fail("sample rate " + std::to_string(sampleRate) + " Hz");
      if (blockAlign != channels * 2) return fail("block size " + std::to_string(blockAlign) + " does not fit " +
                                                  std::to_string(channels) + " channels of 16 bits");
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return fail("\"data\" chunk before the \"fmt \" chunk");
      // Here channels is 1 or 2, as the format chunk was accepted, so the divisor is never zero.
      const size_t frameBytes = channels * 2u;
      if (size % frameBytes != 0)
        return fail("\"data\" chunk of " + std::to_string(size) + " bytes is not a whole number of sample frames");
      const size_t frames = size / frameBytes;
      std::vector<float> samples(frames);
      for (size_t i = 0; i < frames; ++i) {
        const size_t p = body + i * frameBytes;
        float v = static_cast<float>(S16(bytes, p)) / 32768.0f;
        // Averaging keeps the mix within -1..1: left 16384 and right 0 give 0.5 * (0.5 + 0) =
        // 0.25.
        if (channels == 2) v = 0.5f * (v + static_cast<float>(S16(bytes, p + 2)) / 32768.0f);
        samples[i] = v;
      }
      out.samples = std::move(samples);
      out.sampleRate = static_cast<int>(sampleRate);
      out.length = static_cast<float>(static_cast<double>(frames) / sampleRate);
      return true;
    }
    // Chunks are padded to an even size.
    at = body + size + (size & 1u);
  }
}

}  // namespace ml
