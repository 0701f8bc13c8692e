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
      0x359343e33ed982abull, 0x4511c525b76eaf5aull, 0x59e137b29f308e74ull,
      0x528e52c4dae10a2eull, 0xb2741cbb95e02492ull, 0xd5ceef0e31717bc2ull,
      0x7147564267ffae60ull, 0x7a81c8135d694693ull, 0x6dff6d827777d325ull,
      0xb519cb7cac4799d3ull, 0x9faae5498fe6866eull, 0x877450e05914288bull,
      0xdd2363155a04fb7dull, 0x9fdf459386b31edbull, 0xcb4f380a00ffd115ull,
      0xa923786718644cf2ull, 0x9324bdab14a29308ull, 0x89b2a3ed61bf7c72ull,
      0x1b4c8458c5c51172ull, 0x4b08e8e43f6b2b40ull, 0x1a55d94374b414e4ull,
      0xe56c29804371f647ull, 0x3461e0a86c343f8aull, 0x3f6e5cb135e2064bull,
      0x27128a07b29656c3ull, 0x5372db2df6238c49ull, 0xd8a6189f68f97dacull,
      0xde90c4865bb1492full, 0xd8cbc1b1bc769291ull, 0x3602b3159114c7deull,
      0x8bee04a90cf63138ull, 0xd9d28146d4daafb3ull, 0xa2cc4050e0b282b1ull,
      0xf7a7275ed92fef80ull, 0x9cdb90d03a6cf301ull, 0x11258078fa1237f0ull,
      0x5bf190d49dccbe27ull, 0x939872014e3f824full, 0xd76985128a90b11dull,
      0xf327d0008a4d6bddull, 0xd0526de54b470aefull, 0xa523f734d418a652ull,
      0xa4f6509c27c45febull, 0xef57e32cfcdbfb43ull, 0x009915cf5170b062ull,
      0xea8a1cff6547e201ull, 0x06ab27ef45db5927ull, 0x454014ca64ac0189ull,
      0x547274f73a50ff37ull, 0xb78208ad0873a087ull, 0xaad516ee6ab977afull,
      0xec1d500c5d4720cdull, 0x7e11f299832fa173ull, 0xe447236f6c077874ull,
      0xec843c9b1f9970ebull, 0x32ff9abf34abb8fcull, 0x32ff9abf34abb8fcull,
      0x32ff9abf34abb8fcull, 0x32ff9abf34abb8fcull, 0x32ff9abf34abb8fcull,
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
