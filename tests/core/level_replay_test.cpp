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
      0xf091df84f9ad59aeull, 0x94ff98e80501b964ull, 0xe3528f4053ee5429ull,
      0x30fa5669d7225e36ull, 0xea187fe9c433e766ull, 0x4002e6f546f2bd75ull,
      0xd94690dc8137d76bull, 0x66ca80047b9f6e49ull, 0x9d0917c8761dfc7full,
      0x333affc7a9b999dcull, 0xd32fe70347ef6779ull, 0xb3eb7538d76de381ull,
      0x4c103e79f3d711dfull, 0x213464abd3d5de3bull, 0xd14a2df1a2e822d9ull,
      0xceb35e4c0b38bcf8ull, 0xe589c0d6ba3605cfull, 0xf35890a74c60ae99ull,
      0x7b9ede9ac9ab6bf7ull, 0x56a5aed75bccac9bull, 0x9945fc73bd1dd00full,
      0x12e5b3a51ef5595cull, 0x3066c4aa621c9138ull, 0x552a251b42717e78ull,
      0x9ee855754a5f8f82ull, 0x2453b32a31dc0506ull, 0xd73e25ccf71d7a0full,
      0x4107e73dab0c3deaull, 0x6683e419cc128638ull, 0x6e5d860c885477ceull,
      0x6210edb4def2a607ull, 0x8fc29c3ba417d61aull, 0x34f7fbf7fa8a1133ull,
      0xeedc8f65a742e3b5ull, 0x04ff36b512235679ull, 0x9eafa4796043532cull,
      0xb60d7339da1c1e26ull, 0x965bb17fa96f45e3ull, 0x52d95c6ff3e764fcull,
      0x1dbbdb2d117a1b81ull, 0xf4af24ded7cb538cull, 0x16e7ae546e6855a9ull,
      0x285386b129f6eb09ull, 0x9c4c97200152f944ull, 0x7a355cd46595e2e4ull,
      0x562bcc6896d397fcull, 0xf1aa8254556cc795ull, 0x8ef04e4a8dc37e95ull,
      0x56282bd22ba60a8dull, 0x85a6db9669982ca8ull, 0xa22672a271e84c71ull,
      0xb1bcdfe1d1073767ull, 0x56041bac3f2f4222ull, 0xa73d8fa67bdd2b33ull,
      0x43b1ed1f8730c0c3ull, 0xf004ea701ed2b562ull, 0xf004ea701ed2b562ull,
      0xf004ea701ed2b562ull, 0xf004ea701ed2b562ull, 0xf004ea701ed2b562ull,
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
