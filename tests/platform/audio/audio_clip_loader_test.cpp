// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clip_loader.h"
#include "platform/scene/asset_store.h"

namespace ml {
namespace {

namespace fs = std::filesystem;

// A RIFF/WAVE file, written field by field so that a test can bend any of them.
struct WavSpec {
  // The defaults describe a file the loader accepts: mono 16-bit PCM at 8000 Hz. A test changes
  // just the field it is about.
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
  std::vector<int16_t> samples;  // interleaved
  // Each flag leaves a whole chunk out, header included, while the RIFF size still matches what is
  // written.
  bool withFormat = true;
  bool withData = true;
};

// WAV numbers are little-endian. Shifting out the low byte first gives that order on any host:
// 0x1234 becomes 34 12.
void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
// Low half first, so that the four bytes come out little-endian as well.
void Put32(std::string& s, uint32_t v) {
  Put16(s, static_cast<uint16_t>(v & 0xFFFF));
  Put16(s, static_cast<uint16_t>(v >> 16));
}

// Builds the body first, because the RIFF header in front of it needs its size. Four mono samples
// give 4 bytes of "WAVE", 24 of format, 12 of the extra chunk and 16 of data: a body of 56 and a
// file of 64 bytes.
std::string Wav(const WavSpec& w) {
  std::string body = "WAVE";
  if (w.withFormat) {
    body += "fmt ";
    Put32(body, 16);
    Put16(body, w.format);
    Put16(body, w.channels);
    Put32(body, w.rate);
    // Bytes per second, then bytes per sample frame. Both follow from the other fields, 16000 and
    // 2 for the defaults, so a changed channel count or bit depth stays consistent within the
    // header.
    Put32(body, w.rate * w.channels * w.bits / 8);
    Put16(body, static_cast<uint16_t>(w.channels * w.bits / 8));
    Put16(body, w.bits);
  }
  // A chunk the reader must step over.
  body += "LIST";
  // An odd size on purpose: RIFF pads chunks to an even length without counting the pad byte. A
  // reader that skips 3 bytes instead of 4 lands on the zero and misreads the next chunk. The
  // explicit length 4 below keeps that zero in the string.
  Put32(body, 3);
  body += std::string("abc\0", 4);
  if (w.withData) {
    body += "data";
    // Two bytes a sample whatever `bits` says, so a spec with 8 bits differs in its header and not
    // in its data.
    Put32(body, static_cast<uint32_t>(w.samples.size() * 2));
    for (int16_t v : w.samples) Put16(body, static_cast<uint16_t>(v));
  }
  std::string file = "RIFF";
  // Counts everything after this field, "WAVE" included, but not the 8 bytes of "RIFF" and the
  // size itself.
  Put32(file, static_cast<uint32_t>(body.size()));
  return file + body;
}

// Largest absolute sample in the half-open range [from, to). `to` is cut to the length, so the
// default reaches the end, and an empty range gives 0.
float Peak(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
  float peak = 0.0f;
  for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(samples[i]));
  return peak;
}

class AudioClipLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name make the directory unique, so tests running in parallel
    // neither overwrite nor delete each other's files.
    dir = fs::temp_directory_path() /
          ("mainline-audio-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "audio");
    assets.SetRoot(dir.string());
    RegisterAudioClipLoader(assets);
  }
  void TearDown() override { fs::remove_all(dir); }

  void Write(const std::string& relative, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // loader opens the file. Binary mode keeps sample bytes that look like line ends unchanged.
    std::ofstream(dir / relative, std::ios::binary) << bytes;
  }
  // Goes through the asset store, and so through the loader registered in SetUp; tests that call
  // LoadAudioClip directly bypass that step.
  const AudioClip* Load(const std::string& relative, const std::string& bytes, std::string& error) {
    Write(relative, bytes);
    return assets.Load<AudioClip>(relative, error);
  }

  fs::path dir;
  AssetStore assets;
};

TEST_F(AudioClipLoaderTest, WavLoadsMonoAndMixesStereoDown) {
  std::string error;
  WavSpec mono;
  // Samples are divided by 32768: 16384 becomes 0.5 and -32768 exactly -1, while 32767 stays just
  // below 1.
  mono.samples = {0, 16384, -32768, 32767};
  const AudioClip* clip = Load("audio/beep.wav", Wav(mono), error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name, "beep");
  EXPECT_EQ(clip->sampleRate, 8000);
  ASSERT_EQ(clip->samples.size(), 4u);
  EXPECT_FLOAT_EQ(clip->samples[1], 0.5f);
  EXPECT_FLOAT_EQ(clip->samples[2], -1.0f);
  EXPECT_NEAR(clip->length, 4.0f / 8000.0f, 1e-9f);

  WavSpec stereo;
  stereo.channels = 2;
  stereo.rate = 22050;
  // Two frames of left and right, averaged: 16384 with -16384 cancels to 0, and 16384 with 0 gives
  // 8192, which is 0.25.
  stereo.samples = {16384, -16384, 16384, 0};
  clip = Load("audio/wide.wav", Wav(stereo), error);
  ASSERT_TRUE(clip) << error;
  ASSERT_EQ(clip->samples.size(), 2u);
  EXPECT_FLOAT_EQ(clip->samples[0], 0.0f);
  EXPECT_FLOAT_EQ(clip->samples[1], 0.25f);
}

TEST_F(AudioClipLoaderTest, MalformedWavIsRefusedNamingTheFile) {
  WavSpec good;
  // 200 samples are 400 bytes of data, so cutting 150 from the end stays within the data chunk:
  // every header is intact and only the promised length is not there.
  good.samples.assign(200, 1000);
  const std::string whole = Wav(good);
  // Each copy departs from the good file in one respect, so the message it draws can be pinned to
  // that cause.
  WavSpec eightBit = good, floats = good, surround = good, noFormat = good, noData = good;
  eightBit.bits = 8;
  floats.format = 3;
  surround.channels = 6;
  noFormat.withFormat = false;
  noData.withData = false;
  struct Case {
    const char* file;
    std::string bytes;
    // A fragment that must occur in the message, which leaves the rest of the wording free to
    // change.
    const char* says;
  };
  const Case cases[] = {
      {"audio/cut.wav", whole.substr(0, whole.size() - 150), "truncated"},
      {"audio/text.wav", "hello, not a sound", "not a RIFF/WAVE file"},
      {"audio/eight.wav", Wav(eightBit), "8-bit"},
      {"audio/float.wav", Wav(floats), "not PCM"},
      {"audio/surround.wav", Wav(surround), "6 channels"},
      {"audio/noformat.wav", Wav(noFormat), "\"data\" chunk before the \"fmt \" chunk"},
      {"audio/nodata.wav", Wav(noData), "no \"data\" chunk"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Load(c.file, c.bytes, error), nullptr) << c.file;
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  std::string error;
  // The bytes form a complete WAV file; it is the .ogg ending that gets them refused.
  EXPECT_EQ(Load("audio/beep.ogg", whole, error), nullptr);
  EXPECT_NE(error.find("audio/beep.ogg"), std::string::npos) << error;
}

TEST_F(AudioClipLoaderTest, RecipeRendersItsLengthTheSameEveryTime) {
  // The noise layer is what gives the repeat check its weight: its random samples have to come out
  // identical from the seed both times.
  const std::string recipe = R"({"seconds": 1.2, "sampleRate": 22050, "seed": 7, "layers": [
      {"wave": "saw", "freq": 440, "freqEnd": 220, "gain": 0.5, "attack": 0.01, "release": 0.3},
      {"wave": "noise", "gain": 0.3, "start": 0.2, "length": 0.4, "lowpass": 2000}]})";
  Write("audio/sweep.clip.json", recipe);
  std::string error;
  // Two direct calls, so the comparison does not depend on what the store does with a path it has
  // loaded before.
  auto first = LoadAudioClip(assets, "audio/sweep.clip.json", error);
  auto second = LoadAudioClip(assets, "audio/sweep.clip.json", error);
  ASSERT_TRUE(first && second) << error;
  // Both parts of the ".clip.json" ending are dropped from the name.
  EXPECT_EQ(first->name, "sweep");
  // 1.2 s at 22050 Hz is 26460 samples.
  EXPECT_EQ(first->samples.size(), 26460u);
  EXPECT_NEAR(first->length, 1.2f, 1e-6f);
  EXPECT_EQ(first->samples, second->samples);
  EXPECT_GT(Peak(first->samples), 0.2f);
  EXPECT_LE(Peak(first->samples), 1.0f);
}

TEST_F(AudioClipLoaderTest, NotesSoundAtTheirTimesAndPitch) {
  const std::string recipe = R"({"seconds": 1, "sampleRate": 8000,
      "voice": {"wave": "sine", "gain": 1, "attack": 0, "release": 0},
      "notes": [{"t": 0.5, "note": "A4", "len": 0.25}]})";
  std::string error;
  const AudioClip* clip = Load("audio/tune.clip.json", recipe, error);
  ASSERT_TRUE(clip) << error;
  const std::vector<float>& s = clip->samples;
  ASSERT_EQ(s.size(), 8000u);
  // The note starts at 0.5 s, sample 4000, and ends 0.25 s later at sample 6000. Without attack or
  // release the samples around it must be exactly 0; the check after the note starts at 6001,
  // which leaves the boundary sample itself open.
  EXPECT_EQ(Peak(s, 0, 4000), 0.0f);
  EXPECT_GT(Peak(s, 4000, 6000), 0.99f);
  EXPECT_EQ(Peak(s, 6001), 0.0f);
  int crossings = 0;
  // Counts sign changes. Starting at 4001 keeps the earlier sample of the first pair inside the
  // note. 440 Hz for a quarter second is 110 cycles with two crossings each, so 220, give or take
  // one at either end.
  for (size_t i = 4001; i < 6000; ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
  EXPECT_NEAR(crossings, 2 * 440 / 4, 2) << "A4 is 440 Hz";
}

// `item` `count` times, comma-separated.
std::string Repeated(const std::string& item, int count) {
  std::string s;
  // The separator goes before every item but the first, since JSON allows no trailing comma.
  for (int i = 0; i < count; ++i) s += (i ? ", " : "") + item;
  return s;
}

TEST_F(AudioClipLoaderTest, RecipeErrorsNameFileAndPath) {
  struct Case {
    std::string text;
    const char* says;
  };
  // The messages locate a fault by its path in the recipe, with "/" for the root. In the two cases
  // about work, length, sample rate and layer count are each within their limits and the product
  // is too much: 60 s at 48000 Hz is 2.88 million samples, and 101 times that is the 290.88
  // million of the notes case. The size case is 67 bytes of JSON around 300000 digits.
  const Case cases[] = {
      {R"({"seconds": 1, "layers": [{"wave": "sin", "freq": 440}]})", "/layers/0/wave: unknown wave \"sin\""},
      {R"({"layers": [{"wave": "sine", "freq": 440}]})", "/: missing \"seconds\""},
      {R"({"seconds": 1, "layers": [{"wave": "sine", "freq": 440, "freqend": 220}]})", "/layers/0/freqend: unknown key"},
      {R"({"seconds": 1, "layers": [{"wave": "square"}]})", "/layers/0: missing \"freq\""},
      {R"({"seconds": 1, "sampleRate": 100, "layers": [{"wave": "noise"}]})", "/sampleRate: expected a number from 8000"},
      {R"({"seconds": 1, "notes": [{"t": 0, "note": "H4", "len": 0.2}]})", "/notes/0/note: expected a note name"},
      {R"({"seconds": 1, "notes": [{"t": 0, "freq": 300, "len": 0}]})", "/notes/0/len: must be more than 0"},
      {R"({"seconds": 1})", "the clip would be silent"},
      {R"({"seconds": 1, "layers": [)", "malformed JSON"},
      // Costs that would make a load take seconds.
      {R"({"seconds": 61, "layers": [{"wave": "sine", "freq": 440}]})", "/seconds: expected a number from 0 to 60"},
      {R"({"seconds": 1, "layers": [)" + Repeated(R"({"wave": "sine", "freq": 440})", 17) + "]}",
       "/layers: 17 layers; at most 16"},
      {R"({"seconds": 1, "notes": [)" + Repeated(R"({"t": 0, "freq": 300, "len": 0.1})", 4097) + "]}",
       "/notes: more than 4096 notes in the clip"},
      {R"({"seconds": 60, "sampleRate": 48000, "layers": [)" + Repeated(R"({"wave": "sine", "freq": 440})", 16) + "]}",
       "/: would take 92.16 million samples of work to render; at most 16 million"},
      {R"({"seconds": 60, "sampleRate": 48000, "notes": [)" +
           Repeated(R"({"t": 0, "freq": 300, "len": 60})", 100) + "]}",
       "/: would take 290.88 million samples of work"},
      {R"({"seconds": 1, "layers": [{"wave": "sine", "freq": 440}], "gain": )" + std::string(300000, '1') + "}",
       "300067 bytes; a recipe has at most 262144"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Every case overwrites the same file, so the name expected in the message stays the same
    // throughout.
    Write("audio/bad.clip.json", c.text);
    EXPECT_EQ(LoadAudioClip(assets, "audio/bad.clip.json", error), nullptr) << c.text;
    EXPECT_NE(error.find("audio clip \"audio/bad.clip.json\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// The game's own recipes are data that anyone may edit; each must render.
TEST(GameAudioRecipes, EveryRecipeRenders) {
  AssetStore assets;
  assets.SetRoot(MAINLINE_ASSETS_DIR);
  // Counted so that an empty directory, or a changed file ending, fails the test instead of
  // passing with nothing checked.
  int count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(MAINLINE_ASSETS_DIR) / "audio")) {
    const std::string relative = fs::relative(entry.path(), MAINLINE_ASSETS_DIR).generic_string();
    // ".clip.json" has 10 characters. The length test must come first: for a shorter path the
    // unsigned subtraction would wrap round and compare would throw.
    if (relative.size() < 10 || relative.compare(relative.size() - 10, 10, ".clip.json") != 0) continue;
    ++count;
    std::string error;
    auto clip = LoadAudioClip(assets, relative, error);
    // An ASSERT, because the next line dereferences the clip.
    ASSERT_TRUE(clip) << error;
    EXPECT_GT(Peak(clip->samples), 0.05f) << relative << " is silent";
  }
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace ml
