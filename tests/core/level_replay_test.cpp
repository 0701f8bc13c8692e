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
      0x2b31e5ffd1e75cb2ull, 0xe245d4f39926f20dull, 0xc4e229fee2822d85ull,
      0x152a37b9a0c45535ull, 0x44045860ea5ef40full, 0xce90ef340d97d6cfull,
      0xa9b6b1c672b9abb7ull, 0xe0dc4ee031ed5a48ull, 0x1b7d00de8f286578ull,
      0x52fc0d4674dfb202ull, 0xe215b6a3c7f71f17ull, 0xbf9da3120f45ed3eull,
      0x7564572b3a7375b6ull, 0xae94bd476d68c6b8ull, 0xa323ae102d9156a6ull,
      0x0da5ef02ccdaa1edull, 0x1df336094ac2edb9ull, 0x047265ffeaa1e983ull,
      0x6cfff201620887e7ull, 0x923409f333d47975ull, 0x1ec1c2caad0304f1ull,
      0x878bb970e254ee82ull, 0x122383e9f82c33fbull, 0x2dfec02c0e457066ull,
      0x5d445bfadb515e0cull, 0x8808348d63c8b8dcull, 0x028b1102f5544675ull,
      0xbbbdf300b9103062ull, 0xc5c1a40b99455f94ull, 0x479f347f0501f1c5ull,
      0x31485846579a9b41ull, 0x6578e5e24c9b5ac2ull, 0xa16d6f2081bc0448ull,
      0x00b5fc72f03031f3ull, 0xedaafb7ef197f0d4ull, 0x45ed2df86d9aaf33ull,
      0xd5d1836ef520ef62ull, 0xd1a7c03f95a19fc4ull, 0x7144c34b7c201470ull,
      0xf6599daed53d8cfaull, 0x70b8dce43337ea78ull, 0xf0cb9a657d3a653dull,
      0x836a04a0aeb4f400ull, 0x453093dc004f4d48ull, 0x4fe51b10dd080fd9ull,
      0x831cffa5fb7b70acull, 0xa751d5fd4245578aull, 0x0b0d80f998dfeb36ull,
      0x80a4a0f405b3a490ull, 0xb9033d21157fc46aull, 0x737f29426130f9dcull,
      0x312e45674dcd40d8ull, 0xaa9c2e7cc9fb21d8ull, 0x03563347a940c60dull,
      0xa9b184a95956efccull, 0x1272665a397e43b5ull, 0x1272665a397e43b5ull,
      0x1272665a397e43b5ull, 0x1272665a397e43b5ull, 0x1272665a397e43b5ull,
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
