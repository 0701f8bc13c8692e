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
      0xf091df84f9ad59aeull, 0x3650f0146fbbe0bbull, 0x31872bbdfb9a8386ull,
      0xa7b020b0a6096d85ull, 0x4d2f09f673c70365ull, 0xa748fa9814e947caull,
      0xf9cb41c3af008d3aull, 0x2ad6a7655f8e4df0ull, 0x9071d64623bd517aull,
      0x4ada034d8d38d489ull, 0x55abcb838165ade0ull, 0x475c1beb64990e0full,
      0xe9d634350127ce31ull, 0x54422e31ac395175ull, 0x467f282e2ce91eafull,
      0x06686c45df5ddfaeull, 0xfac7cc0ec793a271ull, 0x5e7c472c86712803ull,
      0x6d685c3a826e16f1ull, 0xa7f5f842ce07ee71ull, 0xecc37c8282abe5b1ull,
      0x471773b4b51b7646ull, 0xf093981a4126472aull, 0xd2fbdcefff2be0f6ull,
      0xf51a035592ed1b14ull, 0x129e960ca9f227e4ull, 0x778517fc96abfa51ull,
      0x239ba7c3fa9103bcull, 0x985684631e6fd1f6ull, 0x451afb75e57e0388ull,
      0x2e30f0868fccf231ull, 0xc8a1fcc2731d77dcull, 0x0802366685ddb331ull,
      0x8f40d4b7aa04f7b7ull, 0xd9cacb7f3411d113ull, 0xef4f2ff4df68fddeull,
      0x16b2eac0213826b4ull, 0x527e1d5d420b88d5ull, 0x0a66cc64cc934402ull,
      0x7abc5cbb1972f737ull, 0x5337094d757fedc2ull, 0x50da8f4356010d1full,
      0x43f830d4f90fb247ull, 0x16a70646b70222caull, 0xebc3f210f61499eaull,
      0x394ac4146c5043e6ull, 0xb85f823972498ab3ull, 0xbb2f1a9bb9b7ba0full,
      0xbc1d2dadb055cc5bull, 0x02af4eb9f46d3ffaull, 0xfb85130017360ab3ull,
      0xa4efdf88e854355dull, 0xf5d7adf303c593bcull, 0xc48be57e18b54325ull,
      0x09e721c02884361dull, 0xfbc56e7e1f031520ull, 0xfbc56e7e1f031520ull,
      0xfbc56e7e1f031520ull, 0xfbc56e7e1f031520ull, 0xfbc56e7e1f031520ull,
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
