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
      0x1f109bcd4631ca2dull, 0xe38d0885ebdf593bull, 0x6d2d9fc80df7a64aull,
      0xf19b3b8a8800d084ull, 0x2713bafa2598ec61ull, 0x9e58746088e937bcull,
      0x83ee9806a1e81c60ull, 0x99d86968812dc2b5ull, 0x40cdf0e3c6ad965dull,
      0xfed298ab2e1a620bull, 0xf1aae6a9d72713d0ull, 0xbdd9298f854518e1ull,
      0xc78c1adbe66f9b02ull, 0x5febdb43c74025a3ull, 0xf09faccd88947335ull,
      0xad039e17b8586c55ull, 0x5f5bc7e3ef13ad98ull, 0xb97be1641d6a9213ull,
      0xce3061294f43eb05ull, 0x82948d5fcb0f7f94ull, 0xba3092c3220bcc2cull,
      0x4fb68cc013a4dfb7ull, 0xbaaa9b4131cc3c83ull, 0x191e1c7591f67b6aull,
      0xe2a7ccba56520362ull, 0x95ccfc8d87beb22bull, 0x8074615c5529d85cull,
      0x4634e71064c23f9full, 0x2d22e3ec9139ff5bull, 0xb47d91fa563e3244ull,
      0x60da02c77ed80527ull, 0x556a61045469dc12ull, 0xcee5934d308beaf7ull,
      0xf3e62af81c237f7aull, 0x0321f261c4eb0977ull, 0x52bf2ccbfb037dc7ull,
      0xf6bd352ae85f0345ull, 0x50218697a08c259cull, 0xb5deab08c1396ffdull,
      0x30c2023ba2965870ull, 0xe981ac96e866d6a9ull, 0x5ff330759bae0244ull,
      0x58050c52d48c646eull, 0xd5d8dac7e39f852dull, 0x2b3759fc336553adull,
      0x60601f4058aa7945ull, 0x95aec42e7e9fa696ull, 0xa5611a68d4a1b908ull,
      0x1865c20f93e8904eull, 0xe645c0f9885ea715ull, 0x0d0fa366a424c040ull,
      0xff2cb00a66c773e6ull, 0x6a0b2a968e18fbbdull, 0xe703b0913c818c70ull,
      0x72038cb0e0cb38c8ull, 0xe271ef768a80122dull, 0xe271ef768a80122dull,
      0xe271ef768a80122dull, 0xe271ef768a80122dull, 0xe271ef768a80122dull,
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
