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
      0x2f727ce7468c823dull, 0x50cec2bb88378b4cull, 0xe5c19a4a0dbe200aull,
      0xe4c90e7c77e08017ull, 0x3e37954270708919ull, 0x9a118e5f6ad8b59dull,
      0x53e966ac5ea70524ull, 0xae7a444e0a3023c1ull, 0xfb48d683a8a47b65ull,
      0xc685a9611c73c337ull, 0x08a50082d4d90e21ull, 0x75793f83f86265c4ull,
      0x05327fced6584fa3ull, 0xd59fdd3754665b59ull, 0xf1562dece19ca35aull,
      0x340971b010fd46d4ull, 0xc72142b945b76dfbull, 0x0b2bea8e2fcad050ull,
      0x970986f63fc4d918ull, 0x4b6e2917fd76a8e8ull, 0x82c743f1a1a825c1ull,
      0xfe8e6a1d47fd0709ull, 0x4d694d2210af68a5ull, 0x5a3e09ff64098ed2ull,
      0xa52773058defb39bull, 0x3906fbbd7c8b639aull, 0x0297285ac0caeb23ull,
      0x35b50cf77f9c9718ull, 0x149db1e71f8450fbull, 0xe5389fb9ecac8081ull,
      0x437b1f3041198243ull, 0xe1504c6067bd642aull, 0x8425643526bcaed3ull,
      0xc6a7d4713ade7851ull, 0x7a7c8eb5f7b47c72ull, 0x847624d79720555full,
      0xfcd6d98c7660d438ull, 0x715efca5fca56245ull, 0xbe79efbbdff21ba6ull,
      0xf49811a5ee07ebabull, 0xa08d987e002d4f53ull, 0xfe0b23b5a8ee11c9ull,
      0x272fe1f96761e2c2ull, 0x90adf5e4a68ca16full, 0x82c694c8dfac08c8ull,
      0x0288d7f65406e3aaull, 0xbbd55588bccdd576ull, 0xb1cf9b290ae90451ull,
      0xd880843fa6442c9full, 0xa1d6a3e93513bfe7ull, 0x5d3c988117bcd421ull,
      0xbaa4a95faa4a9c06ull, 0x592f9a8f6528b75bull, 0xdaab3065c1528a05ull,
      0x42a55fa78cc10001ull, 0x85c7fc540a15c6d1ull, 0x85c7fc540a15c6d1ull,
      0x85c7fc540a15c6d1ull, 0x85c7fc540a15c6d1ull, 0x85c7fc540a15c6d1ull,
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
