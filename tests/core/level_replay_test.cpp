// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// A seeded minute of level 1 on the game's own assets, throttle held, hashed every
// second: object names, activity and exact transform bits, the clocks and the cash.
// Engine work that is only meant to be faster must leave every value as it was, so
// the hashes are constants written down from the engine as it stood before such work.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

class Fnv {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
  void Add(const std::string& s) { Bytes(s.data(), s.size() + 1); }
  uint64_t value = 1469598103934665603ull;
};

uint64_t HashOf(const Engine& engine) {
  Fnv h;
  h.Add(engine.SceneName());
  h.Add(engine.time.gameTime);
  h.Add(engine.time.timeScale);
  h.Add(engine.store.GetInt("TotalCash"));
  for (const auto& o : engine.Objects()) {
    if (o->IsDestroyed()) continue;
    h.Add(o->name);
    h.Add(o->ActiveInHierarchy());
    h.Add(o->local.position);
    h.Add(o->local.rotation);
    h.Add(o->local.scale);
  }
  return h.value;
}

class LevelReplayTest : public test::EngineFixture {};

TEST_F(LevelReplayTest, ASeededMinuteOfLevelOnePlaysTheSameAsItAlwaysHas) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the constants are those of the native build; the web's maths library rounds differently";
#endif
  UseGameAssets();
  Log::SetEcho(false);
  engine->store.SetInt("LevelUnlocked", 1);
  ASSERT_TRUE(engine->LoadSceneNow("GamePlay"));
  engine->axes.Set("Horizontal", 1.0f, "replay");
  std::vector<uint64_t> hashes;
  for (int second = 0; second < 60; ++second) {
    Run(1.0);
    hashes.push_back(HashOf(*engine));
  }
  Log::SetEcho(true);
  const std::vector<uint64_t> expected = {
      0xd083860fc1ab8f54ull, 0x3ceb390ea0633eeeull, 0x6db28bc2abf12f81ull,
      0xcf819893160baf2eull, 0xa3841148054c2cfaull, 0x2090628ff799ba57ull,
      0x2affb279556f5edfull, 0x45ed9413675e6b63ull, 0x09efd33adbc54a23ull,
      0x6e507a1b777e9d5cull, 0xfe6654b2b77ba9a5ull, 0x5ea7c2d6d9280361ull,
      0x8b37f9868d6e3e79ull, 0xf42172ee327ff04bull, 0x1281a826522b2d6dull,
      0xc49b8026e5957d1aull, 0xf1ac1d91c6f15abdull, 0xfa8fc1d425479601ull,
      0x3c1a21d38809c32dull, 0xf9ea13fe445e1023ull, 0x71f8c8f9172ea909ull,
      0xcbc0b970dae85dfeull, 0x065a3623de4afdceull, 0x360e884ed89f8afeull,
      0x0163c3350df25fbeull, 0x81735ae33fbb0ecaull, 0x4a43705a224f24e3ull,
      0x7dcbeb2d6e1e034aull, 0x750b166e7e3b4d34ull, 0x5cf14ae1bd04b396ull,
      0x05514ed6668b3575ull, 0x5e03ffb7821d7992ull, 0xd745987b57b51d6full,
      0x8da72b4cb82693dbull, 0x79a79fa1c3f2ce4bull, 0x39ee2bfa88f30cf2ull,
      0xc76f0cbbd86d5468ull, 0x77c619b41c99b9adull, 0xacba8717c52ffc64ull,
      0xbd6e7e9d07d7bb65ull, 0xf7a4cc70e8b0be1eull, 0xd365c5a353e98e35ull,
      0xaefbc15be940a1fdull, 0x99ab7dea6a6bec1cull, 0x9f8beaf82111cf78ull,
      0x3130440314bf24a6ull, 0x31a279e2f8ac7501ull, 0x0bff36e820a50865ull,
      0xde2fb62806b20411ull, 0x52a81bd1134299b2ull, 0xad4c6897d9415ab5ull,
      0xc5ffbb8bcc9b7ab7ull, 0xeb570cc6c64181faull, 0xfa9f1bd82f886924ull,
      0xb92fe1e33bbbed24ull, 0x5342e0ccf9c3e2ffull, 0x5342e0ccf9c3e2ffull,
      0x5342e0ccf9c3e2ffull, 0x5342e0ccf9c3e2ffull, 0x5342e0ccf9c3e2ffull,
  };
  // A change to the level's content (scene, templates, data) changes the hashes too:
  // then, and only then, replace the list with the one printed below.
  std::string actual;
  for (size_t i = 0; i < hashes.size(); ++i) {
    char word[32];
    std::snprintf(word, sizeof word, "0x%016llxull,%s", static_cast<unsigned long long>(hashes[i]),
                  i % 3 == 2 ? "\n" : " ");
    actual += word;
  }
  ASSERT_EQ(hashes.size(), expected.size());
  for (size_t i = 0; i < hashes.size(); ++i) {
    EXPECT_EQ(hashes[i], expected[i]) << "first differs at " << i + 1 << " s; the run now hashes to:\n" << actual;
    if (hashes[i] != expected[i]) break;
  }
}

}  // namespace
}  // namespace ml
