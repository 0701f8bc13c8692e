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
      0xc7dcaed537cd921full, 0x35a0f204e074d6f5ull, 0x93dc3c97078adba3ull,
      0x5dcd2466109883feull, 0x78f40b8d1e946cf8ull, 0xdb0942363b90af48ull,
      0xb7f697ba51c90213ull, 0x4a4f119ba05a8f0aull, 0x64dc58c069bb0de2ull,
      0x6ba03fdf48a59164ull, 0x194cb75c4b20211aull, 0x29d53b84b3e03dfcull,
      0x0c8a4543e95f03f7ull, 0x74d41f0493fc6609ull, 0x9f9cd6b4c03b6fbeull,
      0xf770bfc4784ff4b4ull, 0xef06dbfd36490df7ull, 0x807ccb92df2d0c2cull,
      0xfc0d9963ae3fbb9cull, 0x0b15cb082a678440ull, 0xe453c23394989d75ull,
      0x7ae8e0f71a8e20f5ull, 0x5ed03114110fdf99ull, 0x72655d92630bbc72ull,
      0xa89cdcc6148f645bull, 0xa28deff0e2b27b8eull, 0x59ffb19667a1db97ull,
      0xeb289af7d0ce1c1cull, 0x92c3e5ce4c606be7ull, 0x002d1db2751fe355ull,
      0x3bef870c88c2af0bull, 0xa25e97d8217435faull, 0x241e8bc0623806dfull,
      0xc8889cbb223ff455ull, 0xd814fb6a90ca10a2ull, 0xcf05a2d3efd452b7ull,
      0xe0818ac9e9fa1bc4ull, 0xdb2dc2ba83b91ee5ull, 0x87878e05dcb5a986ull,
      0x674ec215203a971bull, 0x5ba036ef1cf6e23full, 0x629cd034ef09b4ddull,
      0xd5434c332a8d7d5eull, 0x684c10c478d36787ull, 0xcc6f541d9bb38938ull,
      0xe4542861fd0cacfaull, 0x492acca3186f088eull, 0xd110fd87b8b14a01ull,
      0xe0ffcbe744d2333full, 0x6ec04c989340db33ull, 0x047a2ad62d4d09d1ull,
      0x78e43d03a142ac6eull, 0xccd9fe1fa14f515full, 0x5bbac9c15418dc71ull,
      0x8b50c2739ef4187dull, 0x598a11a089cacfd1ull, 0x598a11a089cacfd1ull,
      0x598a11a089cacfd1ull, 0x598a11a089cacfd1ull, 0x598a11a089cacfd1ull,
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
