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
      0x859c2020355e1a0eull, 0xd6540ae9a3b59d80ull, 0xe1f620045b2916b7ull,
      0x7173e69c0a9ffe65ull, 0x1e66cfb6487fc3b1ull, 0x27ab0ca349b018f5ull,
      0xf1271db564d50ca4ull, 0x5f512967238391aeull, 0x2989a54a2902137dull,
      0xd0492b0a350367f8ull, 0xcb77f6817cbc0e0bull, 0x8570a3a99d68c31full,
      0x6331d535afd4fb5dull, 0x535ae4e81a37910bull, 0x4914e6eb867203f6ull,
      0x24fe1f68c3fa5e98ull, 0xdcd0bf492356ad90ull, 0x5df084fe73200533ull,
      0x79daac0f90590465ull, 0xfa9cdda4b7c69955ull, 0x04d80887893a83ceull,
      0x6790e682d520de66ull, 0x590ab472c6658a42ull, 0x50ba7c96d13921caull,
      0xb9eb374ef22f2db3ull, 0xaf3fdf4a40192b34ull, 0x56a9c220b8f79d15ull,
      0x3433a2df4d24b64eull, 0x1689e865d2cc74f9ull, 0x3d77b744716e298aull,
      0x146c48b549caf52full, 0x34a791eb53318e56ull, 0x35acb7f423bbc3b7ull,
      0xd80bbe02348f8954ull, 0x739a8a3d6e09cc7eull, 0xc29b08175bf0fa9eull,
      0x0c14f19296a5567aull, 0x911a0cc4bd6299f7ull, 0xe5a0f005cc4713bdull,
      0xa69086bfef11e8e8ull, 0x813a46dd9ab9537bull, 0x19baec21902ef0c2ull,
      0xd7efc2b63376e988ull, 0xfbd5c0f7840a73fcull, 0x4bd668eb68b45214ull,
      0xdcd260e2528e0362ull, 0x2cf268d7d792b971ull, 0x7b37ec9a5d27c93full,
      0x3ee948de3f52bc01ull, 0xd56c3db85ffb8178ull, 0xae93965ec9476154ull,
      0xbe538e3935906545ull, 0x5806393ff3acba3full, 0xe4905bb7262a4ca2ull,
      0x5dff3771da6a6246ull, 0xb138396273511326ull, 0xb138396273511326ull,
      0xb138396273511326ull, 0xb138396273511326ull, 0xb138396273511326ull,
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
