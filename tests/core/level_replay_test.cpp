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
      0x74662052354c1adbull, 0x0a9985d4842e4767ull, 0x5a33ed725ff5772full,
      0x2bbfb0d656cd16e2ull, 0xc9a83c7e3031b4f6ull, 0xd72afd34173f5138ull,
      0x78abb851da2835f3ull, 0xae13c2151b5061ceull, 0x551c1340b9431368ull,
      0x26ac6dd0de079dccull, 0x6376024c5a1f0364ull, 0x5bb1d89561569a6aull,
      0xe57a719a59ea1bd3ull, 0x0b1fd73507ed820bull, 0xd5a8a5ab3aef8f24ull,
      0x0be28c3944006f68ull, 0x94e84b0f50bbbe4bull, 0x52e18e60262b7042ull,
      0xad48e2272f65bbd4ull, 0xad6817f6e1ff60f2ull, 0x2a5ce480afbfd9cdull,
      0x714798c4bb3e5af1ull, 0x386e11278f2bebc1ull, 0x34f255d6d46e0e0cull,
      0x6aae1605d52e7e71ull, 0x044806093a475e42ull, 0x0444f23e35197c77ull,
      0x4adbadfbf981ae20ull, 0xcfd7b36efefefb57ull, 0x87a8719bae934ca5ull,
      0x1f3a275a8a72a587ull, 0x47efc6c3ac431e04ull, 0x0b81662409eeb9e5ull,
      0x73ac0bd1bf3e709dull, 0x3a454bba27c5b31eull, 0x589b15331180fdd3ull,
      0xc4f2d07926d861c8ull, 0x9a4d90d6496e31dfull, 0x8de718702dec2c7aull,
      0xacacda4b47f18755ull, 0xf18e7d3df0a1b3e5ull, 0x04aef358475947cbull,
      0x5f5e6de4726cacaeull, 0x6abe265cba04c651ull, 0x884e9acd8f8a6a14ull,
      0x729036e8fe85eb98ull, 0x7999175a887172a4ull, 0x8164f01abd9d0785ull,
      0xc78d94263724e5d7ull, 0x7c7a347e6313e941ull, 0x1c4b076e00edd44full,
      0x69fe3b59f1b6997eull, 0xcc0c41af3b88237bull, 0xa2a1e660b619031cull,
      0xc5eee9b385039f09ull, 0x967e07fa83120061ull, 0x967e07fa83120061ull,
      0x967e07fa83120061ull, 0x967e07fa83120061ull, 0x967e07fa83120061ull,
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
