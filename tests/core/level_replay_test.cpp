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
      0x3c9c84b0b1c218a3ull, 0x88a438fa3b250459ull, 0x875644bb1e91ae64ull,
      0xc27e0f2752708536ull, 0x1158295af0845ee3ull, 0xfacb3fa8fee8986aull,
      0x7b9a948c42b056eaull, 0xec39ce3d7c0e0af3ull, 0x248fc0aaec214b63ull,
      0xf0054c26ef0cf759ull, 0x905d417cead604eeull, 0x8e5e191f01c7a433ull,
      0x44999856a3b06668ull, 0xb6d90b0ee09ddc85ull, 0xe9d8f4f9519e1cebull,
      0x395f3ad20225c14full, 0x443407882e86912aull, 0x37e4fe39f5ce4aa9ull,
      0xca187dc3c76fe483ull, 0x5db76a65e61ef722ull, 0xac40af246e2bfb6eull,
      0xeb60d811626bd855ull, 0x28e405eecc4f4931ull, 0x7e3953141f57f934ull,
      0x271c91bd1d4cdb54ull, 0x6d4718a7b49229fdull, 0xb753d60fafe039d2ull,
      0xb6da3faed0283e05ull, 0x4081ee407171c0fdull, 0x2b3723bb6328c972ull,
      0x6ffcb439e01154edull, 0xd2056cb5ba4c1904ull, 0xf3fbdfc7070c778dull,
      0x2345ffe452fc5524ull, 0x1ba2c2a4943d4b25ull, 0xd00ea0697bfc4351ull,
      0x53ef1d730b97cb13ull, 0x8201018feadab7eaull, 0xc40908049a02b1bbull,
      0xd1c66f8aab9d60beull, 0x0421f2c37a46a18full, 0xd9e342c5433f546eull,
      0xf088ffd020356c64ull, 0x442f92f740d552fbull, 0x55a9d668b51dbe37ull,
      0x683f82a785184c5full, 0xc41884a293e64d7cull, 0x2b0b8ccd665dd84eull,
      0x98f2ad776c3e2000ull, 0xc0cb44e7ba56bd8full, 0x54a5dda85db1c0ceull,
      0x8c4bcae42de66528ull, 0x866e6a88100af9d7ull, 0x7de467ee491e9252ull,
      0xb0334e14c6f64a3eull, 0x338fa03b76a76067ull, 0x338fa03b76a76067ull,
      0x338fa03b76a76067ull, 0x338fa03b76a76067ull, 0x338fa03b76a76067ull,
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
