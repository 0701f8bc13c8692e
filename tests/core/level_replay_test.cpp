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
      0x654e630bf5850808ull, 0x49c696145fa27e92ull, 0xa8860c658c07d85aull,
      0x05023932202fc2f3ull, 0xc3637adc3060ab99ull, 0x6352ed67d48608e3ull,
      0xffc0a4407fedbd5aull, 0x4ce3791aba747241ull, 0xf19ee373df026eabull,
      0x4a986e07da61f31dull, 0x1412da0e2519ece3ull, 0xc0054ee890588271ull,
      0xf5c9c77c2fb6792cull, 0x74812491e13ab544ull, 0x1fdce3bdc446e08full,
      0x42ee6665035c196bull, 0x9eeee2a4e4a2d830ull, 0x3898ad4ee2c70da1ull,
      0x9f5cf6564f77e06bull, 0xbbfaea3310f91cddull, 0xc5f2fdf3c4aa0c66ull,
      0x9bd570acc347298eull, 0x3c410aaf1d9f5d12ull, 0x1828a3c7c974b449ull,
      0x6db11b10b2c8a2b2ull, 0x2dd46893e9056e29ull, 0x3ac506bf318a8f10ull,
      0x60a4b43e3ee0d50full, 0x2bc97ae2da5deca0ull, 0x95b29752cc943edeull,
      0x2544370f500b3ebcull, 0xa2d138a03c5f2203ull, 0xf71260204efcc172ull,
      0x730730d9806c2b6eull, 0x48c5baaa58dd5b91ull, 0x0a85cbcf95ceaeb0ull,
      0x569705b7144b91f7ull, 0x8244161ba14ed20aull, 0x32ec84233b8a261bull,
      0x8bab0105d0fe0476ull, 0xffd8e35bc0b6855cull, 0x2e994865a75b8ed4ull,
      0xc0f3c23432a3df33ull, 0x88f6c29ad70ee7aaull, 0xc36a0296ccef5859ull,
      0xf91d4bee81b2b05bull, 0x95bed46c6841d281ull, 0xb1cbe2b58189701cull,
      0x71f6ae734a2235beull, 0x1c5b08eb4e9f75e0ull, 0x4e59f23ac92ed38cull,
      0x16d1791d0f0b19cbull, 0xbeb3bf15dd1b0630ull, 0xc1a9bd3248ddd14bull,
      0x8a9f99d9eb7aaf0aull, 0x81b7c16081c8c730ull, 0x81b7c16081c8c730ull,
      0x81b7c16081c8c730ull, 0x81b7c16081c8c730ull, 0x81b7c16081c8c730ull,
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
