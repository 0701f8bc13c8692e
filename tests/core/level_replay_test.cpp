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
      0x704d44fa27e3bbccull, 0x9ae9ab653e32b72bull, 0x08bab88fe66d3940ull,
      0x71fba01d160417f5ull, 0xe0a78a2d51b07fd3ull, 0xe53b08019c9442c0ull,
      0xa23bebca2d81a75eull, 0x20601eff1022eee0ull, 0xa06f27a7106f55f0ull,
      0x014f96c227ca0bd3ull, 0xa882e91a922848a2ull, 0x85816ee73c8da0a5ull,
      0x98c968340e80cfcdull, 0x2db8b837782edee9ull, 0x58e9a879475b857bull,
      0x850ee20b9eceb41eull, 0x736ec138edf1bcebull, 0xa4f2b837565b5369ull,
      0x94c0e2abfece6427ull, 0xd0fc87dacb198837ull, 0x99bf5ec42d18fbafull,
      0xda9a9d8262d4c380ull, 0x76d73dbb3550cf60ull, 0xa16f391b8eb69634ull,
      0xb6c2a5b718cb996cull, 0xb22662cabb9b0ff8ull, 0xb91ca78d0034be91ull,
      0x7bf4347ee584fc28ull, 0x6ae44059ad88d00eull, 0x063db3825be2d534ull,
      0x93ccc5336e275171ull, 0xac45ad074310edccull, 0x8cbf051303293c81ull,
      0x10e5ebf983297c4dull, 0xbfa66da056da64a7ull, 0xade8fd9aff2fe6e4ull,
      0x81559c5b2bd5737cull, 0xc862ca86cb8bb8e7ull, 0xed0d4d7fc6b6814eull,
      0xc1ded526dda650d9ull, 0x9b2f5694658dc93cull, 0x3ed9ad0fd810f34dull,
      0x7ddc26d95f42dfc9ull, 0xf0e3bb1419d68194ull, 0x8036eae6fb914580ull,
      0x003868b87ef1cda4ull, 0x572d3cb93e77395dull, 0x32275ab1db013d89ull,
      0x28eb5466f80cbc79ull, 0x00439c703ea165e2ull, 0x6c8f4f7730ab098dull,
      0x17a02e20eee4c211ull, 0xa4845cbccfff970aull, 0xaa70500cd331e525ull,
      0xa1a063c113d1688full, 0x903d70e3dad21eb0ull, 0x903d70e3dad21eb0ull,
      0x903d70e3dad21eb0ull, 0x903d70e3dad21eb0ull, 0x903d70e3dad21eb0ull,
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
