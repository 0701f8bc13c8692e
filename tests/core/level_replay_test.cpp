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
      0xf2af57bde79534f3ull, 0x8373726c15c5da0full, 0x229ea112458f8fd3ull,
      0xdddf49efb0e6dbb2ull, 0x6320b0aff21ca372ull, 0x6e2000ace46b58b4ull,
      0x2acd9fceb0627397ull, 0x5888e71c008f712eull, 0xd8558548478d787cull,
      0x43cdf40ef1b424b4ull, 0x11a0c45fb249935cull, 0x474677d6c6469342ull,
      0x1c104bdb3e65b88bull, 0xd886916dcfb2c14full, 0x9b523f5ed94e33dcull,
      0x1a001a8e6e8bf91cull, 0x34631111d34fab8full, 0xc2fbe6ed05565f02ull,
      0xb088b13d60f5212cull, 0xb8283130a325520aull, 0x07663d5bb0603f75ull,
      0x3eea8f7a55f0d6f1ull, 0x3d89b46a809fbeb5ull, 0xbf3766c69b11af14ull,
      0xa5327d6f11590c51ull, 0x22d1110b52aadf92ull, 0xf2b4eaf9009e4947ull,
      0x359fd8a2cdf50c00ull, 0xcd87bf2805287227ull, 0x4cbe39d2203078bdull,
      0x9c594c18f76892afull, 0xcb8476c131bdb0b8ull, 0xa5579f55629b8e89ull,
      0xbc1161954b8faa59ull, 0x31de24ab32a59082ull, 0xa7ac1e7ce161191bull,
      0x54a1802b8ccf277cull, 0xa218e96c71b94b33ull, 0xe152b9835c091b22ull,
      0xaa501e6ebaf335f1ull, 0xd58b0b843d5002f5ull, 0xfd134881e8667b67ull,
      0x5f43ba7d6e0ee4d6ull, 0x442f08db424880e9ull, 0x31678011f556afdcull,
      0x6b76fcff957d19e0ull, 0x8bf0a48c60f422a0ull, 0x7c84f313ef76af7dull,
      0xa1071cc6299774cfull, 0xf74e5ee9ba609e61ull, 0x899c94420ae550d7ull,
      0x354db7633fd6985aull, 0x0fe6a3b1c325a973ull, 0xa8f79c75d7eaa77cull,
      0xf5ca649859e50a25ull, 0x9e8f060dd422b241ull, 0x9e8f060dd422b241ull,
      0x9e8f060dd422b241ull, 0x9e8f060dd422b241ull, 0x9e8f060dd422b241ull,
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
