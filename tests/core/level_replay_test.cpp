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
      0x42c091b618469a67ull, 0xdb61973250195e4dull, 0x6d6bd32e8fd006feull,
      0x9463ab091c527694ull, 0xaf6b67ec886884fdull, 0x685b58d533fbec6cull,
      0x2f0979bccf22ef78ull, 0x4fc6b35ac436b0f1ull, 0xf2102b29f0cecfc1ull,
      0xeb87729aafbf85a7ull, 0xa04f39e971722744ull, 0xde09fc074822e235ull,
      0xff80109dbd4d227aull, 0xadb94e59fe546c5dull, 0xb3aeb506d5de7751ull,
      0x092a8f3ec858e861ull, 0xee06c75066ebd8c4ull, 0xc840e53a34200f49ull,
      0xfe13963e14502077ull, 0x41861523bbf008b4ull, 0xff7313e1dd0f4cacull,
      0x6e521480310cb585ull, 0x2560c599cc7c7a33ull, 0xdb0c3ae368f06226ull,
      0xb2c832a3df8eadccull, 0x4319bbd210729f51ull, 0xc7767641089a9bdeull,
      0x9e33d95a90d55579ull, 0x84c72ca5913840b1ull, 0xa4e27cf163ef792eull,
      0x7c567df702721345ull, 0x7c6b6c496113f8a2ull, 0x505da04ccc3387a3ull,
      0x66b263cdc5bf7220ull, 0xe5937eeb4ce22357ull, 0x53fb29dde7e57bbfull,
      0x17180fbb247d8479ull, 0xfcdd509f827173a4ull, 0xbd7474d6525a828full,
      0xdf86490356b52816ull, 0xd8a0702cbf5d99fbull, 0xceb6a688a28c9810ull,
      0x132edee409dfc10aull, 0x22f2255985db8bbdull, 0x385b7c77bba55c29ull,
      0x0eefedd1f2457aa1ull, 0x1b7180481a152da8ull, 0x0ccefa04080f765aull,
      0xdda23ad0772b1880ull, 0x15c7ffc5a3fdda8dull, 0x635b1505fcdee070ull,
      0x199c62245d20fac2ull, 0x895afcd80d6d9f60ull, 0x293e1b159b3be3f6ull,
      0x88970c2c28075477ull, 0x51dbd4fe1c127214ull, 0x51dbd4fe1c127214ull,
      0x51dbd4fe1c127214ull, 0x51dbd4fe1c127214ull, 0x51dbd4fe1c127214ull,
  };
  ASSERT_EQ(hashes.size(), expected.size());
  for (size_t i = 0; i < hashes.size(); ++i) EXPECT_EQ(hashes[i], expected[i]) << "first differs at " << i + 1 << " s";
}

}  // namespace
}  // namespace ml
