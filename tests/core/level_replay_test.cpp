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
      0x4057b23813c62dbfull, 0x8f7492db5a5eee99ull, 0x454f5446103591c2ull,
      0x95b31355d3bff058ull, 0x2cece5901ba78b29ull, 0xc0a4527969ad886cull,
      0x03261ca4113b7bbcull, 0x7817045345b3a8b1ull, 0x091465301ee51e4dull,
      0xda93508efbf6f1ebull, 0xcc96765fc4f965acull, 0x6f56fd535e216ac1ull,
      0x9ee7f306f0816c3aull, 0x7869dad0f4621575ull, 0xdf5eeb9f551c7591ull,
      0xfcf23424e3f34015ull, 0xa1cb5a57294bf38cull, 0xe51f065eba4b9af9ull,
      0x33ade41e7347e263ull, 0x6b9277a6fa5a8bdcull, 0xb417a49a27dc54ecull,
      0x2f598009941f7c51ull, 0xec623ffc9c76f6efull, 0x669133e8bbc8a50eull,
      0xbbd840f67c2e8778ull, 0xc65e16e46de2d9c1ull, 0xdb5c1777bc40fc8eull,
      0x8bc19c43848eb691ull, 0xae7a6899d30eb499ull, 0x1594baec124800deull,
      0xf7a7ca79b0a4ba6dull, 0x0dadd5b4a2eb48a2ull, 0xd48b87d526e1d937ull,
      0xac744405954a10ccull, 0x8293f2c2704382efull, 0x3f96f0a49c8e0ab3ull,
      0x85227176471810adull, 0xfe62004149ef3b60ull, 0x7cadf65287024023ull,
      0x25a045bf0c3c14f2ull, 0x8f8c18a49c6912f7ull, 0x7f63efb8ad79c84cull,
      0xce835f35aed10052ull, 0x4b2e4f401e3eaba5ull, 0x71c345aec5ab4291ull,
      0xa5b0f17895f46e65ull, 0xeca96a51e13e1420ull, 0x135606e7ccf36d82ull,
      0x8c990e9d70a2c4e4ull, 0x93ce4c6706e4a6f9ull, 0xd7be13ae93d6fdc4ull,
      0xe01473f7a893feaeull, 0xaf717a747238f054ull, 0x82def1f8f4eb95e2ull,
      0x58da536c4ed038dbull, 0x0cd76d58429743e4ull, 0x0cd76d58429743e4ull,
      0x0cd76d58429743e4ull, 0x0cd76d58429743e4ull, 0x0cd76d58429743e4ull,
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
