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
      0xd083860fc1ab8f54ull, 0x6a186533f06868b1ull, 0x40e544561d421a8eull,
      0xa8c8d6e4ec482e6dull, 0xe82bce4e90e95751ull, 0xdf95f9dfd393aeb0ull,
      0x95680d48d9670c66ull, 0x2f923b0795527296ull, 0x137b279f38b63fb6ull,
      0x894659e5415a6b09ull, 0x235f706e41fc5024ull, 0x26ac8b227d71b76full,
      0xb008193d8a075d87ull, 0xb29347e126c8b125ull, 0x66e275f56eb9513bull,
      0x818563005bf061acull, 0x5f9f2ebb1bb269d3ull, 0x7e3dd021494e1bfbull,
      0x96b373e6763af6dbull, 0x2a44040ff2dda909ull, 0x72831c592f382187ull,
      0xedc663d31f9de534ull, 0x786eae83ba93df24ull, 0x9817a9338f371a20ull,
      0x91ed783283f0aec8ull, 0x039f977204bbe340ull, 0x990da7d157b1ef1dull,
      0x811f53334e85e31cull, 0x55683a750f09552aull, 0x2655557bbd425e40ull,
      0x07ffd4b2492b4173ull, 0x1669fe297e0b5744ull, 0x88b5c8c0a9f46aa5ull,
      0x785b4f96bd9f63f1ull, 0x84dfec3cd8aed8c1ull, 0x0095241f6ad625e8ull,
      0x64e803df0556ed92ull, 0x87725d102c2e578bull, 0x2dcc9bb197be05faull,
      0xaeee3d60eb6e6043ull, 0x00eff434da6bbc10ull, 0x4e500ff37ba57fe3ull,
      0x9e4016ebe7e408a3ull, 0x121e3c2b60b4bc72ull, 0x98d42e56023c0656ull,
      0x5324689d5c982b1cull, 0xe6bad9fcb1e73dc7ull, 0xa0cebaf36f03087full,
      0x64a02e1a03c9e0e7ull, 0xa1af0bede894e250ull, 0xfb04888d5c847bafull,
      0x0983c5c6b06f3d0dull, 0x366ef9c4780ab410ull, 0xf936573ba6ad15aaull,
      0xb7d30e130f3c74faull, 0xeb416df807927db5ull, 0xeb416df807927db5ull,
      0xeb416df807927db5ull, 0xeb416df807927db5ull, 0xeb416df807927db5ull,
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
