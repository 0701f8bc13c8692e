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
      0x0fa5be059873f54aull, 0x1b0a96ef9576e8a2ull, 0x990da3b569f84cb6ull,
      0x9e37ee9b30317cabull, 0x0e0d3b73bce504dbull, 0xfae2edc750e4cf49ull,
      0x3c8d26e8a8f0ba2eull, 0x4c818c3f91abf177ull, 0xd5dfad1ad6fe27f5ull,
      0xbd2846cea3961ae1ull, 0xd9ac25c469a1ff35ull, 0x4633322c66b188d3ull,
      0x6426b5463c0b1a92ull, 0xf49fa591b5c14946ull, 0xcf62501ea49887b5ull,
      0x3a82a32fc9131b75ull, 0x05c43e6bc07e81beull, 0xee40c75588edebbbull,
      0x4cc4dcad540dc365ull, 0x5ebcd7387982f843ull, 0x473dc746f517c2f0ull,
      0x7ece7e35997b6f50ull, 0x1cd31ff1cc41bb10ull, 0xd6cf5778431d5cffull,
      0xa07408b72e52411eull, 0x8d3c9777e217c75bull, 0x063bb3a7552c2fbaull,
      0xc3001178c6440265ull, 0x1ee575cc85e7422eull, 0xc1a17c712bd662caull,
      0xb89c7d3c4bad5ba6ull, 0x94d6746871778fd9ull, 0x5fae5839ee47f660ull,
      0xca1ef1cb03312eecull, 0x91d2d8514ba48ebfull, 0xb9079e022ba6ec76ull,
      0xd81afc56607834b9ull, 0x3033590d607cf91eull, 0xc4d324bca2fdbd83ull,
      0x3acdc0d15049f01cull, 0x63ee04a51b79f744ull, 0xc6d0ff61a6e30596ull,
      0x06256f1c35fead1bull, 0x05aab885285d1498ull, 0xf111c0263e920f5dull,
      0xfc98779e1fcfe453ull, 0x1542c80489f87ddbull, 0x25b34899839e454cull,
      0xb6b2756f9bd262ceull, 0x797a005059b1b7f0ull, 0x0a2e80d0fcb4731aull,
      0xdd1f1f838b85ccf3ull, 0xc13a1a7675f44d26ull, 0x76bc6c2237313189ull,
      0xf6548b03734a4734ull, 0xe4e82a0f09e54cd4ull, 0xe4e82a0f09e54cd4ull,
      0xe4e82a0f09e54cd4ull, 0xe4e82a0f09e54cd4ull, 0xe4e82a0f09e54cd4ull,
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
