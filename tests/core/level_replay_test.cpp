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
      0x01e981ea59e86d6bull, 0x1bee71f119b01471ull, 0xad6d4f38fa7dc41eull,
      0x5ebbde4fa1b0b488ull, 0xe034fc062d60d5a8ull, 0xd9ca8d773e085600ull,
      0xc7c8c0fa1e1bcc71ull, 0xa9a45d6a8fae0e03ull, 0xbe8516254dcac884ull,
      0xb4cdd6226bcaf0e9ull, 0x1b459c671726a5aeull, 0x38ee115d39fe4db6ull,
      0x371b47509b8850b8ull, 0x7875a9adee08bed2ull, 0x82a494b92c4eca7full,
      0xb225eb3b079fea8dull, 0xa161e042983ebdd5ull, 0x5c791bda75092d6aull,
      0xf21a625b1318ba6cull, 0x1eb1f0c3ccca57ccull, 0xb981bdcbc1165bbbull,
      0xed2ebd826d01bc6full, 0xa2f73cb0994aeb2full, 0x35b926d16315aac9ull,
      0x3b4b15a7b43c9748ull, 0x60730b0a9ab09a8aull, 0x3dce5bd8a259b7bfull,
      0xc95d065c5bdeef00ull, 0x480fabd90b95a2bbull, 0xec685c79ef85cc64ull,
      0x16ef3a84923ae6a9ull, 0x5ea1167708ab8114ull, 0x9cc3582a83274109ull,
      0x7fdb0eca6c0251a6ull, 0x810dab0e9f3c2f98ull, 0x30731251d80aaa0cull,
      0xe06d83d575d1bd44ull, 0xd0c98008e349171dull, 0x17f8caea9aed85a7ull,
      0x4c1afb9a455ceb76ull, 0xb4d1a000e379097dull, 0x68ea11b10f1a6d0cull,
      0x471219bc312c1432ull, 0x87b39f7941a26206ull, 0xd464a7e01265134aull,
      0x13d7a33818439280ull, 0x01b36a271b8b1aa3ull, 0xd617747d2000db25ull,
      0x97154201b4d51e7full, 0x93f22ae49e56faa6ull, 0x000a595db582d7d2ull,
      0xf20e18c2cb1f9783ull, 0xab0fe527d6ded54full, 0xbefe07773a879f3aull,
      0x0da1894a7ef3a350ull, 0x6ec609c478709840ull, 0x6ec609c478709840ull,
      0x6ec609c478709840ull, 0x6ec609c478709840ull, 0x6ec609c478709840ull,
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
