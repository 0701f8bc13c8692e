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
      0x50f86fc07a1f4c0bull, 0x238935f84e4934d6ull, 0x58ce0acdaa1b501full,
      0xe8dcd53210f50480ull, 0xabdf398bb9c23e64ull, 0xfe6725061a0ba13bull,
      0xbe1f71a8bb5815d7ull, 0xee388b78db6e65fdull, 0x01f2956ed6248863ull,
      0x6f3d475c8ca67414ull, 0xe7fabf89574e56d9ull, 0x6acbadc6f8f1568aull,
      0xdc95be4841ee57f0ull, 0x1fe160e7d712b32cull, 0xb9e708b4054aebfaull,
      0x04b9435cde385383ull, 0x7d2df9134c840278ull, 0xae1f5d282169b132ull,
      0x7279b414a8046810ull, 0xa8526dde344d5c34ull, 0xe5877aae4027e258ull,
      0x75d3cf134c422b7bull, 0x38cf15067711c11bull, 0x1dc8fc7dd161ad9full,
      0x00d6666ec4cc84e5ull, 0xf34803c439c2f0fdull, 0x9f3eee3f131db9bcull,
      0xa422f31819069259ull, 0x3f4b79e61b348433ull, 0x45d3f2deb9636cb3ull,
      0xffde33f3ee2e9d48ull, 0xbd499a59c69dd75dull, 0x18f5418863af6c6cull,
      0x0ba8a9dc33dbef4eull, 0x3e8c5d989ce2d8a6ull, 0x34cecb09c8cc410full,
      0x9c811b5d18af9385ull, 0xf951b3ca10951da0ull, 0x54a302e0257a0b37ull,
      0x9b421ccf77ebfacaull, 0x545224b2617afd2full, 0x144ff33c04006f46ull,
      0x7c4c960f8133e1ceull, 0xe4c518bea240f96bull, 0x83352499b531b157ull,
      0xd28735e72f5e92b9ull, 0xc62167a7d3a16e24ull, 0x556956cae1f25422ull,
      0x020c2b6ece4ee41aull, 0x72d164b68dda428bull, 0x407bfe3bd540e46eull,
      0x5948c38d40d7a374ull, 0xf7c8065cd2194b03ull, 0x1daf85c282e2357eull,
      0xc1701b463a9a9edcull, 0xea8e92451581cc1dull, 0xea8e92451581cc1dull,
      0xea8e92451581cc1dull, 0xea8e92451581cc1dull, 0xea8e92451581cc1dull,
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
