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
      0x1a7b9f2893c7deb9ull, 0x6a375770cb6de35dull, 0x4e915884400d575full,
      0x99c1732ab0bb5c92ull, 0x5aa668e254729b9eull, 0x44425616fb83a56aull,
      0x44f1be5ea457dcdbull, 0x05931fef01807398ull, 0x9113f611e38504f0ull,
      0xbeae4dd10d2f3d44ull, 0xc858a7302016e18cull, 0x7f2fed724fb2f9d2ull,
      0xd2e51fc89020c8edull, 0x3f8c6f8efd4e3973ull, 0x7de48f2eadb7f620ull,
      0x55a21a7c0b318162ull, 0xba7862cb9fef476dull, 0x67e1af5d1635806aull,
      0xd19b0eb5e047688aull, 0xb72facee75b90182ull, 0x335d4b7fa599770bull,
      0x64a93f39cbfc9bebull, 0xa206ce848c897723ull, 0xf709037f27bdaa16ull,
      0xa8ecc1875c6dcd59ull, 0x3ae473ea736e7b04ull, 0x981baf5077484865ull,
      0xdf13b6ab3da37062ull, 0xb379e787299a9a19ull, 0xdede3fe9acb20c79ull,
      0x504703fd66b7b735ull, 0xec63271659f91fd8ull, 0x7356ba228059c2d1ull,
      0x0035217a7c7012f7ull, 0xe285c033ed978ca8ull, 0xcf6498df33e3b5adull,
      0x571be40c99b87c2aull, 0x1cc74bd6f3f06621ull, 0x4221906f329c00b2ull,
      0xf11cdc4eeb770885ull, 0xa48a19bf0fdfaf0bull, 0x6198374f6f12984bull,
      0xd46cc17cf9b1ee86ull, 0x92da62ca3bf4c041ull, 0xc611260b2fb0f5c4ull,
      0xc15c446c228f933eull, 0xae16fb079e773834ull, 0x5d917a6bdc6b7af1ull,
      0x2642e69d04e4c917ull, 0xde7e83150d61afbbull, 0x32def0bf2d2ed8bfull,
      0x649160e8a66a5c4eull, 0xa69562df8672774dull, 0x359148f8cb359f17ull,
      0x74b97a23d78975dbull, 0xb34a512e77efeb45ull, 0xb34a512e77efeb45ull,
      0xb34a512e77efeb45ull, 0xb34a512e77efeb45ull, 0xb34a512e77efeb45ull,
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
