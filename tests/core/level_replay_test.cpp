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
      0x77d3e5df01dfac7eull, 0x06b7db56aab13d5full, 0x0784914c7e5af9e1ull,
      0x045aa35bee0b28e8ull, 0x70ccbe646e8c349aull, 0xcdfc9aff2d92537aull,
      0xdb52de9ee5a8f643ull, 0x52eac19a51a3e262ull, 0x9f766ce39bb94feeull,
      0xce0847b546692e14ull, 0xbccaacfee455e11aull, 0xaa729719b09f0acbull,
      0xe0bff6526d51f298ull, 0xd1b2083543e0a1ceull, 0xf690fed37c436bddull,
      0xc3d86fe8cf463fabull, 0xbad9b9648361f7f4ull, 0xfdb4bcb33b79c2f7ull,
      0xe46155b906d08117ull, 0x679e041a1eda5767ull, 0xdb4fa2c9504f049eull,
      0xfdc32a328256f346ull, 0x2b91ca724147ecd2ull, 0xeac5624da32b8ab7ull,
      0x201e9e5116783ceeull, 0xd43bad72cfe8c721ull, 0x7f62dff94fb64650ull,
      0xa7fdb312db63655bull, 0xe9e4b288308b4ab8ull, 0xcd5056fc0a203568ull,
      0x6a8f01a6084ec558ull, 0x2fa6b7c291743481ull, 0xf22db4318469dd90ull,
      0x6a7c9ce2429271daull, 0xb5d90bd5f8fd2801ull, 0x363dd4b56f50cb24ull,
      0x0eaf7dc9af8976dfull, 0x17cb547555fac10eull, 0xc9b3af302ec3d0a9ull,
      0x48fa5ac21c7ecb74ull, 0x5ee34f16effbb0b8ull, 0x6a1198a28a31f842ull,
      0x9182f2a300d8e979ull, 0x9f38603981e871ccull, 0x1d49dca632d27643ull,
      0xa2e143ae162015e7ull, 0x637d58b5f1687137ull, 0xa27bd0135a735162ull,
      0x34b7edc3fd8acbf8ull, 0x62a710dcf9d3f934ull, 0x94588eeb8f8fe092ull,
      0x7fa2a3fade35baddull, 0x0fb28769f33245deull, 0x3f92403dd309bc3cull,
      0xf47c323948141b5eull, 0x878bc5f8bd2fb552ull, 0x878bc5f8bd2fb552ull,
      0x878bc5f8bd2fb552ull, 0x878bc5f8bd2fb552ull, 0x878bc5f8bd2fb552ull,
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
