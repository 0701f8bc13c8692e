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
      0x698727bc0b214b31ull, 0xe14e52d0695fb012ull, 0xf33249d04bc9d592ull,
      0x5aa9b4e2af9d9146ull, 0xb2dab2a0c7360c52ull, 0x8a67138e5387ee4aull,
      0xe8c825d143cac31aull, 0x4c5ff442aadfbc81ull, 0x7c268c34beef442dull,
      0xe73096a5132935bfull, 0x663769af140e11c6ull, 0x4f9a62d20be79487ull,
      0xf9bed2f95bfba27full, 0x057ff1e729402ff9ull, 0x471b3fc6045406a1ull,
      0x95b52cb186b777caull, 0xa646380e546188dcull, 0x98642f762482cf08ull,
      0x392427c575894f08ull, 0x6d491ca1d4013404ull, 0xd5b5e58515d8097cull,
      0x42c18dbcfb881efdull, 0xbd6e36a008ae5eb6ull, 0xf02ef6f87ef14f11ull,
      0xf5ef81d5cd56b1f1ull, 0x0de1b3ffc6e60a1dull, 0xa9f6bdfa01c6bf8cull,
      0xba91eb0bc7a8f9f3ull, 0x9b42caa8707b8bf5ull, 0xc5681b9b51b37546ull,
      0x50a650e036ab80ccull, 0x33971825240ed2d9ull, 0x002fe7f8a19d081bull,
      0x3f42450c9d1e60faull, 0x2ec6ab86727ddcffull, 0xc64012e7fe5bb26eull,
      0x810418a227b7d341ull, 0x26c1e60979f00019ull, 0xe803b68b16074fefull,
      0x973a9ab345afa5d7ull, 0xa5628b6e3d498419ull, 0xa444a2d4624dc24aull,
      0xc6679396df5d4919ull, 0x42de79147bf0dfe7ull, 0x91644d16994efef8ull,
      0x3622e7c5585c43cbull, 0x37a28f368bdd536bull, 0x5695b1b5b50bcb2bull,
      0x570946af95878fcfull, 0xed8482514a438c85ull, 0x77b815ff968d6c17ull,
      0xc5e405b914bbe273ull, 0xddcc3363c6a39369ull, 0x909177ab9d8d4606ull,
      0xc9371fa39c8f74adull, 0x8dd3ca1d1f031f70ull, 0x8dd3ca1d1f031f70ull,
      0x8dd3ca1d1f031f70ull, 0x8dd3ca1d1f031f70ull, 0x8dd3ca1d1f031f70ull,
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
