// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The OpenAL backend on a real OpenAL device: the "wave" driver, chosen by an
// alsoft.conf named in ALSOFT_CONF, writes what is heard into a file. A generated
// clip plays through the audio system and stops, and the file must hold sound.
// (The null driver is the gameplay screenshots' device.) Skipped without the
// desktop build.
#include <gtest/gtest.h>

#ifdef MAINLINE_HAS_DESKTOP

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/backend/openal/openal_backend.h"
#include "platform/log/log.h"
#include "tests/desktop/desktop_run.h"
#include "tests/support/engine_fixture.h"

namespace ml::test {
namespace {

uint32_t Le(const std::vector<unsigned char>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
  return v;
}

// The loudest sample of a RIFF WAVE file of 16-bit integer or 32-bit float PCM,
// in 0..1; -1 when the file is not one.
double Peak(const std::string& path, std::string& what) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    what = "no RIFF WAVE header in " + std::to_string(b.size()) + " bytes";
    return -1;
  }
  int format = 0, bits = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = Le(b, at + 4, 4);
    const size_t body = at + 8;
    const size_t end = std::min(b.size(), body + size);  // a file cut short still counts up to its end
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16 && body + 16 <= b.size()) {
      format = static_cast<int>(Le(b, body, 2));
      bits = static_cast<int>(Le(b, body + 14, 2));
      if (format == 0xFFFE && size >= 26 && body + 26 <= b.size()) format = static_cast<int>(Le(b, body + 24, 2));
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      what = "format " + std::to_string(format) + ", " + std::to_string(bits) + " bits, " +
             std::to_string(end - body) + " bytes of samples";
      double peak = 0.0;
      if (format == 1 && bits == 16) {
        for (size_t i = body; i + 2 <= end; i += 2)
          peak = std::max(peak, std::abs(static_cast<int16_t>(Le(b, i, 2)) / 32768.0));
      } else if (format == 3 && bits == 32) {
        for (size_t i = body; i + 4 <= end; i += 4) {
          const uint32_t raw = Le(b, i, 4);
          float f = 0.0f;
          std::memcpy(&f, &raw, sizeof f);
          peak = std::max(peak, static_cast<double>(std::abs(f)));
        }
      } else {
        what += " (not a sample format this test reads)";
        return -1;
      }
      return peak;
    }
    at = body + size + (size & 1);
  }
  what = "no data chunk";
  return -1;
}

class OpenAlBackendTest : public EngineFixture {};

TEST_F(OpenAlBackendTest, GeneratedClipPlaysIntoAWaveFileAndStops) {
  const std::string wav = ::testing::TempDir() + "mainline_openal_test.wav";
  std::remove(wav.c_str());
  // Read when OpenAL starts, which is the first device this program opens; gone
  // again afterwards, so that the games other tests start keep their own device.
  setenv("ALSOFT_CONF", WriteTempFile("mainline_openal_test.conf",
                                      "[general]\ndrivers=wave\n[wave]\nfile=" + wav + "\n").c_str(), 1);
  unsetenv("ALSOFT_DRIVERS");
  struct Unset {
    ~Unset() { unsetenv("ALSOFT_CONF"); }
  } unset;

  UseGameAssets();
  AudioSource* horn = engine->CreateObject("Horn")->AddComponent<AudioSource>();
  horn->spatialBlend = 0.0f;  // heard as it is, wherever the listener stands
  std::string error;
  horn->clip = engine->assets.Load<AudioClip>("audio/horn.clip.json", error);
  ASSERT_TRUE(horn->clip) << error;
  ASSERT_FALSE(horn->clip->samples.empty()) << "the recipe rendered no samples";

  std::unique_ptr<OpenAlBackend> backend = OpenAlBackend::Open();
  ASSERT_TRUE(backend) << "the wave driver did not open";
  AudioSystem* audio = engine->Service<AudioSystem>();
  audio->SetBackend(std::move(backend));

  horn->Play();
  Frames(1);
  const ALuint id = horn->backendId;
  ASSERT_NE(id, 0u);
  ALint state = 0;
  // The device mixes in real time: let a fifth of a second be heard.
  for (int i = 0; i < 12; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    Frames(1);
  }
  alGetSourcei(id, AL_SOURCE_STATE, &state);
  EXPECT_EQ(state, AL_PLAYING);
  EXPECT_GT(horn->Time(), 0.1f);

  horn->Stop();
  Frames(1);
  EXPECT_EQ(horn->backendId, 0u);
  EXPECT_FALSE(alIsSource(id));
  EXPECT_EQ(alGetError(), AL_NO_ERROR);
  audio->SetBackend(nullptr);  // closes the device, which finishes the file

  std::string what;
  const double peak = Peak(wav, what);
  EXPECT_GT(peak, 0.05) << wav << ": " << what;
  for (const std::string& line : Log::Lines()) EXPECT_EQ(line.find("audio:"), std::string::npos) << line;
}

}  // namespace
}  // namespace ml::test

#else

TEST(OpenAlBackendTest, NeedsTheDesktopBuild) { GTEST_SKIP() << "this build has no desktop front end"; }

#endif
