// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// A seeded minute of level 1 on the game's own assets, throttle held, hashed every
// second: object names, activity and exact transform bits, the clocks and the cash.
// Engine work that is only meant to be faster must leave every value as it was, so
// the hashes are constants written down from the engine as it stood.
#include <cstdint>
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
      0x19d7453d8f141254ull, 0x9b08a1f0a696407eull, 0xae6927f422009019ull,
      0xdfa1a252cd2ecf20ull, 0xb160462573c89d52ull, 0x0bf17e8a5f9ba35eull,
      0x788fdce03bac866aull, 0x81286658ce80b056ull, 0x1f4cf03f38e901dbull,
      0x34a13ee3b7d8aa74ull, 0x47241bceeb945aefull, 0x31ecf892ec30948aull,
      0xd96ed7fa42c2e936ull, 0x5ff54bc4ab4e30d7ull, 0x997340710a59ed13ull,
      0xc841d08f2c18af17ull, 0xe5a5972301fd18b3ull, 0x682d37c623e35951ull,
      0xc3e33c43b143840cull, 0x3111f42b7c825539ull, 0x68a2cdf6cb4841feull,
      0xfd0cd2a8c4f91a18ull, 0x43a6776172fb18ddull, 0xd14cb33fe3da8501ull,
      0xf595b836a851244bull, 0xb4568c4d7fecd029ull, 0x8ead20a64d45d046ull,
      0xec056c484c9d23a7ull, 0xc8b0b992aeafe30dull, 0x98f55a3c65ae421bull,
      0xa87c6f805044c3d2ull, 0x172b663ecff5af32ull, 0xbde18ce160414caeull,
      0xcbe657bc1052c6f7ull, 0xaef80ca4a4f24d84ull, 0x774cfa532c8fe6fbull,
      0x9c75e4d0b15cdbbfull, 0x44d0b77e81ebb0a7ull, 0x9100cbc85d20a38aull,
      0x4af5c2f50cf9472full, 0x672be32f3d3871e1ull, 0x41dd8c66e9324640ull,
      0x06c3a45728949220ull, 0x724615d6162e380dull, 0x3ea8a064b3d702eeull,
      0x999ccec3f13e8822ull, 0x663f575b6679d4ebull, 0x0cf197312d42b34cull,
      0x7e6d51aa35f49accull, 0x03cbace736f4fc7aull, 0x6bbf52885788a196ull,
      0x47b134595e9fee8dull, 0x195ae9c97873737aull, 0x4f9321ad55eeb6adull,
      0x25394c7bb144b17dull, 0x96fa72698417935aull, 0x96fa72698417935aull,
      0x96fa72698417935aull, 0x96fa72698417935aull, 0x96fa72698417935aull,
  };
  ASSERT_EQ(hashes.size(), expected.size());
  for (size_t i = 0; i < hashes.size(); ++i) EXPECT_EQ(hashes[i], expected[i]) << "first differs at " << i + 1 << " s";
}

}  // namespace
}  // namespace ml
