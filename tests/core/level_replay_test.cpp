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
      0xa7d6a8a36b72c554ull, 0x85ffc3dafc8b11d6ull, 0xba5605cdb18ecbc1ull,
      0x45a376e14ce500faull, 0x7569a991cacb1c62ull, 0x9cc3483d9aba023full,
      0x6f168ec7fd33da0bull, 0xd8417889cc9f7fc3ull, 0x84128cf28b561263ull,
      0x0483fad8b42df874ull, 0xd799ecae9cd35fadull, 0x03d10ee7e1e27bbdull,
      0xc33ef482f65ba451ull, 0x3113235ba56301a7ull, 0x8e03a7c2ab159db1ull,
      0x8f97ef6a26e80706ull, 0xfb1a5216e791d4f1ull, 0xc819eb69c6d70639ull,
      0xa96a0b0d140f3f35ull, 0xa20b5bf6784492f3ull, 0xd711b5753a055c61ull,
      0x09d969d3150ae8daull, 0x5a0edee37ceae856ull, 0x57e68b7d011677b2ull,
      0x74dad5e03267d72aull, 0x62c40bdc620fe476ull, 0xa96a800c333f13c3ull,
      0xfc84e0b2f248820aull, 0x4d68eb4069d5966cull, 0x75e283cae074b71eull,
      0x94d922bcde657f39ull, 0x432b1f8455c8c502ull, 0x47d593b0a9547f9bull,
      0x9c739b72f8ccef83ull, 0x0c4d223043740a53ull, 0xfeadbad5d416c1feull,
      0xb14a28129f9a9484ull, 0x435be741ba87efd9ull, 0xef65a8facd469c58ull,
      0xc6dd9ad49b0fc549ull, 0x2fd85cf588fc1916ull, 0x14e037cb48b53b31ull,
      0x614052e705f4f6ddull, 0xce0b1d79ff6a4c58ull, 0x5709aa58ef63520cull,
      0xc2e21e77cbfc1742ull, 0x5f316c42ffbe6101ull, 0xe8f8f47be5c46a39ull,
      0xc0c115c98be26895ull, 0x46d097479788152aull, 0xb54c091ba558ae19ull,
      0x2326e899114259f7ull, 0xa275cc72127d9b0aull, 0x6f452c444d5dee6cull,
      0xa2e235d055e5b73cull, 0xa1abf7d4f6c9969full, 0xa1abf7d4f6c9969full,
      0xa1abf7d4f6c9969full, 0xa1abf7d4f6c9969full, 0xa1abf7d4f6c9969full,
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
