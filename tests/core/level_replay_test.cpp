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
      0xfa707e866cdfae86ull, 0x3de6bd1efdf9c748ull, 0xfe047b557f2b673eull,
      0xb41f28f2416387e7ull, 0x1b492628413c9f71ull, 0x492192c5e4659ef5ull,
      0x94ca1c4a19a0d38aull, 0x6a63d750c58d0a63ull, 0xeca41c911c8bc60bull,
      0x904d7a8788e048b9ull, 0xf28f8e8aad47b623ull, 0x2ee6ac1f5c1ae595ull,
      0x364d2c699e316f76ull, 0x0448992d8fd04410ull, 0xf1f4b7f94b7ea69full,
      0xb207a08fd1784a7dull, 0x84a7e64892567606ull, 0xa19db839e34e2f95ull,
      0xab3349a47c4abf95ull, 0xf8e719d29838e669ull, 0xbb46af4baa01c288ull,
      0xe27ff07f67577a24ull, 0x19dca96038fc8e24ull, 0x0a3f32542bce3c79ull,
      0x8b4cb74af38f797cull, 0x49da8cdd1db4b747ull, 0x2df02b88a48e0642ull,
      0x940b6d761e948bf9ull, 0xd9836006de8cb946ull, 0x1688466b82fe97baull,
      0x2675676ca633884aull, 0xa495b9d5dbb1c503ull, 0xba49e098b5c5940eull,
      0x8a5fe78227d23728ull, 0x61356808d763c8c7ull, 0xe68032dca74212faull,
      0xb15334593f52dc21ull, 0x17388c095e5c45e8ull, 0xa4b8a5641680cd07ull,
      0xd8404b6749393eeeull, 0xf12f4ab9ad105e96ull, 0xc1084697dee092d4ull,
      0x6046749e8011db7bull, 0x26dc3139a2811b2eull, 0xa1be3dd54b3b5cd1ull,
      0xd9ea7aa5c2db0cddull, 0xef7568981126afb9ull, 0xc886bef2f06eec80ull,
      0x3267d50752f79c86ull, 0xddbd734969d9f392ull, 0x6d9d6fd486508cfcull,
      0x6c951f1d5443936full, 0x3a7e02333ebaf620ull, 0xe5ce2f4bbe2bdf66ull,
      0x0de2a107f88df3a0ull, 0x684a1e43e5deb4c8ull, 0x684a1e43e5deb4c8ull,
      0x684a1e43e5deb4c8ull, 0x684a1e43e5deb4c8ull, 0x684a1e43e5deb4c8ull,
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
