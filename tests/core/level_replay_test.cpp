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
      0xf6c7e3568e03a8beull, 0xe1c6a3fff438eb06ull, 0x9ac6a6f064323a34ull,
      0xdcb70306326cd0bdull, 0x0ef536cc83b28a85ull, 0x04bf7e4c4a60798dull,
      0xcd6c99971fc3a330ull, 0xeeb724d7c29ef923ull, 0xb0f2757d04e816cbull,
      0x9e88f6a860b72133ull, 0x76320a1955d3d8bfull, 0x82db2289a9294ebdull,
      0xafd38782ce5cc80eull, 0x2af5472282c91c14ull, 0x98f9bfc82373a897ull,
      0xcc03141ca7fde995ull, 0x4b4840e42df7c042ull, 0x0a93c3c8d1a0cc55ull,
      0xf565af612c1e6145ull, 0x83c234952254ecedull, 0xbefd505f6db5feacull,
      0xd2c2644291306668ull, 0x4ba862c15f544eb0ull, 0x340d0ece10fefe15ull,
      0x5919c5ca5b3a6796ull, 0x3e5d9f0a3c678ff7ull, 0x1e03f657e803af36ull,
      0xf34caab184f0d6f9ull, 0x831f0b76d732d58aull, 0x120bb2731320d924ull,
      0x6c5017f752cd75faull, 0xee30d64c4b6e3327ull, 0x9b9b8ae21b323fe2ull,
      0x0ee4409e1c015414ull, 0x5382688d18f1842bull, 0x472ceeae601f1446ull,
      0x8452ef3fe06e4265ull, 0x2c04272868135216ull, 0x9a66ce34f0bbab31ull,
      0xb04ef53605eef762ull, 0xa0114adcc99fd654ull, 0xcbf16bb859a23c20ull,
      0xc32718b0a035a821ull, 0xbcd437179889f2b2ull, 0x701541a0a2188c7bull,
      0x3f666aed8718c717ull, 0x178ed5e24d6bdfb9ull, 0x6073bab6872216feull,
      0x4ac4ed0eb75119dcull, 0x76809573036e7a4cull, 0x4eb5920cdbce7a64ull,
      0xcffecc8fac0aa9a9ull, 0xd04c391d68de35ecull, 0xaf10073bc6fdfb2aull,
      0x17f4d96cc0175c6cull, 0x0a79c045d8562f2aull, 0x0a79c045d8562f2aull,
      0x0a79c045d8562f2aull, 0x0a79c045d8562f2aull, 0x0a79c045d8562f2aull,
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
