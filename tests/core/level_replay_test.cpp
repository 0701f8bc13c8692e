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
      0x0d65ea4eac6e0e57ull, 0x2d58c0dd86c8b5ebull, 0xdf27c3e22e9893d1ull,
      0x48ba31f47b2b11ccull, 0x7121c1188cac5954ull, 0xf0bfa563e096c480ull,
      0x2bcce69a923d9381ull, 0x6c01b809aea99ecaull, 0x31837de6217010a2ull,
      0xd7d4048c0edd8476ull, 0x24c459b51132ff7eull, 0xa35351c470d06404ull,
      0x987b465354107ecfull, 0x0f97ea4d5e5c53f5ull, 0x8c14c908d22adf16ull,
      0xad17096ecf5c324cull, 0x34d1a62df312599bull, 0x7d17998712abf4ecull,
      0xb5493e0de29dc24cull, 0xa9c456e9fb271b4cull, 0xcc529895758b4021ull,
      0x5250b74eb5eb16b1ull, 0xda762aef9172f0adull, 0x6fd9097df009a204ull,
      0x84c9ad3c06c2dbe7ull, 0x15b950f22c42bdfeull, 0x2c4eda99ce52f9b3ull,
      0xacd064191b3ab71cull, 0xc934b7a070b61f53ull, 0x1993fbe1725ee1d7ull,
      0x0356c6ddb453027bull, 0x63635b817e5638c6ull, 0xc4084c836c8297dbull,
      0x1d7aa3d82e90d989ull, 0x6e2636a2e4732c4eull, 0x3eb310feb054a3bbull,
      0x608b46f049d26e00ull, 0x6cfa3ca9989c3473ull, 0xcfffff2f1dad34a0ull,
      0x77caa85d1bad9097ull, 0xcbb1e7d36b2236a5ull, 0xb864899331d85411ull,
      0x5c2c9d56c4f20914ull, 0x9de1b4d086a67073ull, 0x9765f147629206faull,
      0x56b0fb5cdb1c66a4ull, 0xd4b07196dd31388eull, 0x742b883e2b4a9a4full,
      0x873414ead3755e0dull, 0x64d8a57da2bbb795ull, 0xbface18df2d5b859ull,
      0xb315cc072fd9bcb0ull, 0xb0728e19be62f7c3ull, 0xd3192397f090fcadull,
      0xac1d04c6b4d657b1ull, 0x2de6ac35f73c7e2bull, 0x2de6ac35f73c7e2bull,
      0x2de6ac35f73c7e2bull, 0x2de6ac35f73c7e2bull, 0x2de6ac35f73c7e2bull,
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
