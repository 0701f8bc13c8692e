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
      0xd54eaaa6968a2189ull, 0x54da9b88f14e58cbull, 0xb287403b493ea11cull,
      0x09c65872522b003eull, 0x641905e7af18f79full, 0xc1445a410b894ea6ull,
      0x3c609981a42e0d6aull, 0xfb52827334a14243ull, 0x074ec006f6ba324bull,
      0xfafe053641aad9bdull, 0xef01afac7a9c7a6eull, 0x0d05c3647d963b5full,
      0xa731041af9e42620ull, 0xd5114029d372427bull, 0x22020b72da9447d7ull,
      0xa2e285464d91514full, 0x007b6132b7ecb12aull, 0x086e887fb8d9f173ull,
      0xcfa789c6abe53505ull, 0x5c31d0b38b50fc9eull, 0xbab1b08cbe2ac98eull,
      0x36d5dc02e2181a73ull, 0xa152f0cd8fa99ea1ull, 0xaa93e8b2713948fcull,
      0x9f88cf3330885386ull, 0x7bad968a65635267ull, 0x381d2e7c268e5fbcull,
      0x3034292f6d5c244full, 0xd59788349382dc0bull, 0xad7caaba81fc6584ull,
      0x2c705a2c643b4a7full, 0x00548382c4aeed78ull, 0x54630a39dbeb3af1ull,
      0x815dec74acec5b32ull, 0xd1793d29dbd528cdull, 0x5a44015a9326a7f5ull,
      0xd0ca4cbedb0823e3ull, 0x530d4512f450538eull, 0x7c20bbc52bcb31c1ull,
      0x2c864b8f97057418ull, 0x0b6d269903eafd91ull, 0x0f1730f35b29d6c2ull,
      0x4aacc7a159658db0ull, 0x702ef9795061225bull, 0x69d2c519224f5903ull,
      0x6b14fa3f6fdaa52full, 0x0798c26d6b164d56ull, 0xe3cb1403d5be6d5cull,
      0xc32067152b7dbb12ull, 0x734a5d226899262bull, 0x7a957d9d5752b90eull,
      0xce77289749f462e0ull, 0xf859ebbc1c5aaffaull, 0xd4030d439f6ea300ull,
      0xedc15ffe859f7d89ull, 0x5789c8db5ffdf94aull, 0x5789c8db5ffdf94aull,
      0x5789c8db5ffdf94aull, 0x5789c8db5ffdf94aull, 0x5789c8db5ffdf94aull,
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
