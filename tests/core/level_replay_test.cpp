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
      0x351a09a54e4dfa23ull, 0xa7183313f966619dull, 0xe5082edcbfb5dc59ull,
      0x9d353e16c4ee45c5ull, 0xf54e25f70bbdc7bdull, 0x0936c210182ff08cull,
      0x363161db60587dd5ull, 0x72b438faa8aee45aull, 0xed098815fb6ee9cdull,
      0x5e8ee64ba1c0b7c4ull, 0xae89c55ae11185b0ull, 0x13eb3990a80ff872ull,
      0x0e284a69cd900bd8ull, 0x73c020011f57047bull, 0xe7c3dcdc18b32a5dull,
      0x988dbedc7d66275cull, 0x96f48c65d42bf503ull, 0x9579b6ecf89f8dd8ull,
      0x5ec331e4ad617f27ull, 0xaafcc760d85e436aull, 0x9668696a15178d0aull,
      0xc5def3dca50d8e7bull, 0x0a630a09a1318c71ull, 0xc27205d16ea4666full,
      0x508b4a2c3f836929ull, 0xe968988a9e988e2dull, 0x45d8edcbd30fcfa6ull,
      0x92ac97a00ac04e63ull, 0x5c4610bd7df80dddull, 0xeb839ee4c250d094ull,
      0xa48fb98492cd0156ull, 0xb4c63181ea4e517full, 0xf60bc4a010a43f83ull,
      0x41336728f2405337ull, 0x92d1c216c0a7de8aull, 0xf1e31b25f1e83d3eull,
      0x82daed718550e6daull, 0x155414573ae1d357ull, 0xb55cd58c169359f0ull,
      0x3aa11814203ed99bull, 0x7f8383676902897aull, 0xbff47d2f73f81bfbull,
      0x38b2ee7c132d7e48ull, 0x613116ea741a8114ull, 0xb8745c1b43ed821bull,
      0x8cb4f009833b3469ull, 0x6e72821196704b49ull, 0x1d034d43949f4df5ull,
      0xd4321688308ea479ull, 0xc02a2996f32cadedull, 0x4b2613a926203ff7ull,
      0xb4915d92bd1fe457ull, 0xf7dde0c4eb4ccc8full, 0x8206572a904ecab9ull,
      0x2559581e4e387637ull, 0x76337473f80681b2ull, 0x76337473f80681b2ull,
      0x76337473f80681b2ull, 0x76337473f80681b2ull, 0x76337473f80681b2ull,
  };
  ASSERT_EQ(hashes.size(), expected.size());
  for (size_t i = 0; i < hashes.size(); ++i) EXPECT_EQ(hashes[i], expected[i]) << "first differs at " << i + 1 << " s";
}

}  // namespace
}  // namespace ml
