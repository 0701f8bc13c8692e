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
      0xfa707e866cdfae86ull, 0x2fd835dc2c6d8217ull, 0xf89dec2120a58481ull,
      0xeaa02132d859e3c4ull, 0x86a10b1965205ffaull, 0xdb55b502c67b9302ull,
      0xf307ba760ae3e9afull, 0xcc785015c8215046ull, 0x441aa52608607136ull,
      0x501f30f0bb917608ull, 0xa84c228caa604252ull, 0xa3e9dbfb4a13e2cfull,
      0xba6998183da816bcull, 0xd1b65359f17eab52ull, 0x8140373cc82b827dull,
      0xce91cc0370814cafull, 0x6bd832a960259db8ull, 0x2ed5fcabcf45c35full,
      0x4a82956ed87837a7ull, 0xe2dd5025cd265dd7ull, 0x418682c3ff96f5f6ull,
      0x85b48f709d0c267aull, 0xf27695703b5cce9eull, 0x9faea6d4e256efdbull,
      0xb8d561c1776e8ee6ull, 0x088ddf31d6779ac5ull, 0xfe9a225aa5cd2e08ull,
      0x1634547883644797ull, 0x0a417b50f5d16ab0ull, 0x6846bd09c69fa770ull,
      0xb65a8a5f9a6e3714ull, 0x1f1951b902d410f9ull, 0xb7e28f4dbe89e934ull,
      0x11450efa849fa756ull, 0x859892f787dc2bd9ull, 0xc42f1aaac4198324ull,
      0x140d3869ab7e1aebull, 0x9e119500d03ecf2eull, 0x4f61c50787243701ull,
      0xf6c817ccbdc25788ull, 0x081059098665d608ull, 0x4d4c9e079183d912ull,
      0xf551120c40fb91b5ull, 0xff2eef275c623eecull, 0x6ad3bd3ac9cc3aabull,
      0x00de89936e5d68a3ull, 0xcfae0152bc588bb3ull, 0xc29c1c43b37afa46ull,
      0xf70cc98a89ce25fcull, 0x07dedc06a23931f0ull, 0xe92ae4538855e6c2ull,
      0x1893e3d1a8088fa9ull, 0x68ca8fe13e13b74eull, 0x018f9b89ce9b2ef4ull,
      0x97a7037745876bd6ull, 0xa8d1c3f07b61926eull, 0xa8d1c3f07b61926eull,
      0xa8d1c3f07b61926eull, 0xa8d1c3f07b61926eull, 0xa8d1c3f07b61926eull,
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
