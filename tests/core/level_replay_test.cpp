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
      0x57c2b8200f62525bull, 0x9097644324448b99ull, 0xe5a5338d2024ba52ull,
      0x41756dca1f525868ull, 0xcb25bd894483a1ecull, 0xef8d9fe3864baf34ull,
      0xf7fb61ac6795dd21ull, 0x426c121a18cd45f7ull, 0x226bdc4fbd673410ull,
      0xc1081ed765a7c7edull, 0x5abf78bcfb8ad386ull, 0x98c7eca5596efed2ull,
      0xfc518dfd004818e4ull, 0xfd6248554adebc8aull, 0xeae988d752cad3c7ull,
      0xe9573a6396e03429ull, 0x216f76b5a2261d9dull, 0xccd266df3b552e96ull,
      0x31cece8adfbffcc0ull, 0xc670d6e7b3a24c38ull, 0x2d3fb737ef776e2full,
      0x449cee478f03e2d3ull, 0x3d99fc958894b71bull, 0x76d37385c6594ef5ull,
      0xd7d66d61c5f27ad8ull, 0x77d6c5c2a4f231d5ull, 0xe8e100aade438d10ull,
      0x790667f97144b35bull, 0x88841f53c572e0b8ull, 0x3ac081f618ac7d39ull,
      0x4f78558119966826ull, 0x9372d35991322067ull, 0x2d325c9932232846ull,
      0x0f3b92d01369ed65ull, 0x189c9eb84ea02b43ull, 0x5d472e27c58ce8dfull,
      0x6d6db72e19dba6a7ull, 0xc2b7a7329d96470aull, 0xd9ae752e61b2e988ull,
      0x71ee12b82f673a31ull, 0x63e26ce6f9e3ccd2ull, 0x697b7d8a30e9fd77ull,
      0x97e3b48fe20b80bdull, 0xa0f916cb711047b1ull, 0xdc1d5010013f7df5ull,
      0x10a8eba0948135e5ull, 0x0a29b24248ce87caull, 0xe6eacb46d4203b7eull,
      0x7f32bff3cd446a78ull, 0xed45a761dd142c4dull, 0x6e9f0e156829b53dull,
      0x64bd8c3922f791e0ull, 0x1b118b031de3d92aull, 0x3b275fcc984aaa9full,
      0x66730f607a629347ull, 0xf6459052150e9a87ull, 0xf6459052150e9a87ull,
      0xf6459052150e9a87ull, 0xf6459052150e9a87ull, 0xf6459052150e9a87ull,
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
