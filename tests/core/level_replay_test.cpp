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
      0x72fe7456952f71d0ull, 0xba5e7a6958f68184ull, 0x1d5e31b6121647b5ull,
      0xcc063005eb329bffull, 0xdf829f2f034b3622ull, 0xe58c1d69cabc5203ull,
      0x29b7b81f0fe57997ull, 0x736fa1e73c8a7fc6ull, 0x9946a05723bbf842ull,
      0x8ed1fb123858e288ull, 0x2d048f8204d0d763ull, 0x51a9127229b56b72ull,
      0xa81f2782dca92195ull, 0x250a18b2bc51203cull, 0xbf51fd67312b80aaull,
      0x1cc7d4621ef421f6ull, 0xb3341e63a3c91157ull, 0xb6390b761dfe9478ull,
      0x2f27cedd3338dea2ull, 0x5da3ec5a40e26997ull, 0x6cf7fbfc2f97f7dbull,
      0x0e45032d5f1c2a6cull, 0x955a20b282ca7218ull, 0xf3a1d78fbd0c68fdull,
      0xa906d2e410c54f57ull, 0x0472f6633b392152ull, 0x90d17af0c5f1acd1ull,
      0xc5cac2cf88a9a642ull, 0x2892a6228501dd5aull, 0x927cdc55189c9185ull,
      0x22435cd126677bfaull, 0x868b4f5be16114e7ull, 0xfb9e61c6b51ea820ull,
      0x9e66031d26bbcd6dull, 0x46e25e62199fc164ull, 0xf300784b7055a29aull,
      0x92b219efd2b4ab04ull, 0xa5e4e5caa8346305ull, 0xb7f30e8172118664ull,
      0xa2fef0ecc9f19d9dull, 0x8a993b63c17026bcull, 0x80e3b89c9377c7cdull,
      0x08ec875abf635783ull, 0x237e3b578905993cull, 0x2f2695020e4d28ecull,
      0xf15a6c64f551c6faull, 0x44ba4b3e9ad5d56dull, 0x16d3a5aec8bba4a9ull,
      0x589a33e537b6ca03ull, 0xd9fcb5eb7bf11260ull, 0x611c21f9af241b99ull,
      0xd7265e857b655e47ull, 0x1bbba1c50df8dd4aull, 0x83b3f9ab60fed927ull,
      0xaa718c5921243d11ull, 0xd94c8f7daec40ce4ull, 0xd94c8f7daec40ce4ull,
      0xd94c8f7daec40ce4ull, 0xd94c8f7daec40ce4ull, 0xd94c8f7daec40ce4ull,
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
