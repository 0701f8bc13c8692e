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
      0x9241acf52dc35c96ull, 0xf0423459d63ebb8aull, 0xad676371a46f4c59ull,
      0x526315b2170cb12full, 0x3c3bbb675b37a84aull, 0x53a72711d558741dull,
      0xf510a04414908b9bull, 0x0887f166fc5b7418ull, 0x722baf29638ae3beull,
      0xd48435abf96c3594ull, 0xdf02972800dcc063ull, 0xd3c09ae90b98b976ull,
      0x89aca7bfd906f86bull, 0x54a5debe65b10748ull, 0xc8ffc05e174a9632ull,
      0x6c42d487bccaf5b8ull, 0x8ab60d9807c8c75dull, 0x293adc278442b2d8ull,
      0x8a3417f5e732c644ull, 0x2832d2b789dec7dbull, 0x577003de7e8afec5ull,
      0xcad4d7aa65106a56ull, 0xe250a46fa429658eull, 0x2bf68c4fe398cbffull,
      0xc7911185e922a62bull, 0xfb1e7651c1b84d4aull, 0x66a2ebb8f1de43c1ull,
      0x8f488c4cd59f2872ull, 0x579b297a77d6bb52ull, 0xecfed92de9100495ull,
      0xffb6d61ecf887370ull, 0x5cffff7275f1c277ull, 0xc839ec329a04b280ull,
      0x826454a5c7cacc83ull, 0x4b828e5617cf129eull, 0xbb0757fe399a6c28ull,
      0xa0af753b94076c8eull, 0xa5568ccb1895bc2full, 0x7ebd6a5c605b1d84ull,
      0xc7e690e49ba923edull, 0xfbcbb3dc7ccdb03eull, 0xdb808aaed2b0ef1dull,
      0x2dce071b4fbab107ull, 0xb4a77cb3da74ed84ull, 0xf6a6ca65eabd25b8ull,
      0xc8fafb4795488a0cull, 0x9c326a42edefbb6dull, 0x1fd52c368e426d19ull,
      0x7ec95acb98e399efull, 0x1b9396e16da07d8aull, 0x266d36f28ffb04a1ull,
      0xb20ec71118fade6bull, 0xb5407e44136910a2ull, 0x0522d28a45e81b28ull,
      0xf51cc71f23667c8eull, 0x905f19d63fba27f9ull, 0x905f19d63fba27f9ull,
      0x905f19d63fba27f9ull, 0x905f19d63fba27f9ull, 0x905f19d63fba27f9ull,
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
