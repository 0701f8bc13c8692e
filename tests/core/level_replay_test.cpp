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
      0x5de98b0f1ed04eefull, 0x8b1b1ca60ca6454dull, 0x8fe260be54b17774ull,
      0xc21d8825e6fa6856ull, 0xcf2cc33ff75028c3ull, 0x3bbb162b22b3b0faull,
      0x2730fdb9b815a176ull, 0x0c9476d4d2f68ba7ull, 0xeac85bdd0ffdea17ull,
      0xac9733c1e7f726d9ull, 0x897613f69efe1bb2ull, 0xb6b05df710330493ull,
      0x80b475cc6fec71f4ull, 0x36d3e6658d6bae45ull, 0x2ea3052be6b1e9cbull,
      0x899a21a87e02b1a3ull, 0xe8f55e480935bd4eull, 0xd173afa1dc157c21ull,
      0xb57a223a96aac133ull, 0x75219a8565ec299aull, 0x0250d38cacc3569aull,
      0x3c78d727cb309f4dull, 0x3a4e3cc37cecc821ull, 0xacc9817a98cf065cull,
      0x32700612998e69f0ull, 0xa3c11857a67d7e29ull, 0x0ae018eb3e10fb06ull,
      0x8e2dfdcc20b88071ull, 0xdba13acf5ffbb209ull, 0xeb9e6809cd831ba6ull,
      0x55df9e4ad1884429ull, 0xc8a239b74b056c98ull, 0xce961f6b9b90d30dull,
      0x44a4e29c51d10784ull, 0xea54ce6071dddb21ull, 0x3f0e63cbee322649ull,
      0x8ead1c967b17f457ull, 0xdd09811858dddac2ull, 0xe1ee0c0ebd120f53ull,
      0x0d978a827858bed2ull, 0x47f1de5e0da43b17ull, 0x067d0d8365943f56ull,
      0x9d3550931b69bd54ull, 0x2982528cd59e9fbfull, 0xc057b157dde53bb7ull,
      0xa0a2ee0e074def7bull, 0xa89aa095cbb9a080ull, 0x8dcaa9673c748a12ull,
      0x7a30969f92d7291cull, 0x4e902f35a170c77full, 0x8c7da53aec67c362ull,
      0xc5a8137789d43714ull, 0xe012823aed2fb36cull, 0x5f717c2440ddd052ull,
      0x8c2acd9613b2733bull, 0xf2806607306e63ccull, 0xf2806607306e63ccull,
      0xf2806607306e63ccull, 0xf2806607306e63ccull, 0xf2806607306e63ccull,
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
