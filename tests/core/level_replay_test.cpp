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
      0xbb846963a6791583ull, 0xf7fba4451fd56385ull, 0x1e219d7e16faded4ull,
      0x57b6892c556777bbull, 0x509b99497b3791abull, 0xff0803ff060d5880ull,
      0x13a9e2c8e3708de2ull, 0x769c511e93c17ff4ull, 0x2ee26bf10aad9e76ull,
      0x4be9507c559cb581ull, 0x28d18b19e6394db8ull, 0x6d6e8a40c8f84884ull,
      0xe77ebfdc5932e7eaull, 0x1b27626cc57b23aaull, 0x4dea86f95a99c384ull,
      0x10ae9c7850effbcdull, 0x63746f029f1fc89eull, 0x4c9ee5711529f534ull,
      0x3080c75913d89c62ull, 0x2cf595d09a40023aull, 0x91a457cbd97be39aull,
      0x912fa890dcdc9209ull, 0x40bc3ea7aa8d0eedull, 0x7d64efe4c98586e9ull,
      0x1c06d50a88392a13ull, 0x8c2424d59c2c7effull, 0xa15e7cad812e9eb6ull,
      0xa311a91c1229fadbull, 0x3573bd7c2baa3871ull, 0x1729adb40dd88735ull,
      0x1929d81b7d3dfb16ull, 0xff10f3e5d923b97full, 0xd79614a4317542feull,
      0x1bdbb01d32a4dad0ull, 0xa17c4021e18da600ull, 0xfa7bef592c37c13dull,
      0x4f625b38a9410277ull, 0x58e3fe476cfdd546ull, 0x27f9719bb6c61439ull,
      0x9e5e0db31967bac4ull, 0x8767573bd9c706f5ull, 0xa87b555c32281d10ull,
      0xa8210870464652e4ull, 0x15bfd58da6b58325ull, 0xb686ace56d682829ull,
      0xf449559b41a67fbfull, 0xa6083fa415607a62ull, 0x4742ed4973479950ull,
      0xbd163e08c999b784ull, 0xe44378fbc6e926e5ull, 0x6516a7fe0483c31cull,
      0xc82086eb853b6df2ull, 0x30673d75b046146dull, 0x07d4c235887e92f8ull,
      0xc9003dc40280514eull, 0xf23670ff95a6405bull, 0xf23670ff95a6405bull,
      0xf23670ff95a6405bull, 0xf23670ff95a6405bull, 0xf23670ff95a6405bull,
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
