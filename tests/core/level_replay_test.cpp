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
      0x83beaaa8e100bad9ull, 0x100464dba8c6fc0bull, 0xb711e6c08b91e1e6ull,
      0xb6e1a5aabee98795ull, 0x39b85777daad6769ull, 0xa30fe78d26f33c96ull,
      0x4a1bbd1bb019f4f8ull, 0xf03d4b96f22149ceull, 0xc936abd7bfe9f32cull,
      0x77dddb969f13a3f3ull, 0xbb51e5f4f726d40eull, 0x2ec572489ffb3c62ull,
      0xc448059389b41e04ull, 0x9cd978ce5bb75178ull, 0xa1e2e6fc9c1632f6ull,
      0x288ebd3f2d74b94bull, 0xae4560343b697984ull, 0x28f015631fd72b02ull,
      0x5fe45c45c874d808ull, 0xd40f0ca0e6359818ull, 0xdeb982e9a2c172e0ull,
      0xcd1a80b8dba2519full, 0x0e2138eb67e7fae7ull, 0xf40f0c0bb3da4fcbull,
      0xccc129303ba4efa5ull, 0xc49c73947edd77f1ull, 0xb5b06377c859f094ull,
      0x362220bb973888f5ull, 0xfd36d7145462afefull, 0x16e84c27f4edf217ull,
      0x6efbdce888300170ull, 0x5a15a0a07df5d725ull, 0x932d92c017bf0be8ull,
      0x6ce463c908eee8a6ull, 0x42bcd040fef0371eull, 0xbc20095885922b3full,
      0x6765f7dfb46b4459ull, 0x7a4ffbec0fbdf59cull, 0xd7c49e20de5c808full,
      0x765139ff1cb222ceull, 0x59d981c44457754full, 0x5dcd22d76ae29c9eull,
      0x0be506e0dbc236faull, 0x029a2c77e12c2b6full, 0x3d090d3ac0106e83ull,
      0xdcb7837be0086255ull, 0x2730d5bc71afda84ull, 0xb98e606643c5598eull,
      0x875e87ff5644e6b6ull, 0x419629d055c12357ull, 0x97f7370c2144171aull,
      0x01dce2ad908fc7e8ull, 0x8452af19ccc53ce7ull, 0x9ef35b147e6aaab6ull,
      0x7c4f2dcbe53b0c50ull, 0x8a931f0a7bd09a35ull, 0x8a931f0a7bd09a35ull,
      0x8a931f0a7bd09a35ull, 0x8a931f0a7bd09a35ull, 0x8a931f0a7bd09a35ull,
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
