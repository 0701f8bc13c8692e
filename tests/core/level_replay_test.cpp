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
      0x3c0ec4af046839c9ull, 0xda0856f050a14ce3ull, 0x18f5f979b0008d28ull,
      0xb29f137e68025406ull, 0x451256d619c217a6ull, 0xcfdd9b6542b5df36ull,
      0x721ec4acaeb96a87ull, 0xa5d4b6abbf3b8049ull, 0x9bfe4543cc03301aull,
      0xcf97ed27405aae2bull, 0xb367e86a911dd104ull, 0x3a1757920d07e85cull,
      0x90295c76e97db4f6ull, 0x5f5013dda0110e88ull, 0xa211d18df3a35c61ull,
      0xddb4679190abc407ull, 0x3eca1b6aa01caf63ull, 0xf332568f9d3a1e24ull,
      0x53755a138dac9b6eull, 0xe3576278d4396452ull, 0x8704b832cf83a609ull,
      0xd6a0d109c928c261ull, 0xaee23e3de9116785ull, 0xc30d1275c21696bfull,
      0xdeab8c8657be8012ull, 0x6ca36c02170b4a1bull, 0xaa92a1563b6ea2f2ull,
      0x200e8223480352a1ull, 0x1b4b255056a69356ull, 0xbea5f415dd80651full,
      0x7973f0864141532cull, 0xf1702778ed801195ull, 0xfb0695ce2808d5b8ull,
      0xcc33cc5c64420007ull, 0xc5823663cff6bce5ull, 0x0abc24a2639cf8b5ull,
      0xa82dce9ccab57019ull, 0x9e758dbb49facbc4ull, 0xd593c73821924632ull,
      0xf852a6636cd9319full, 0x6ee16ecacc1c34b4ull, 0xe459286078c2aa11ull,
      0x0f5272533d07af17ull, 0x283381c6b261124full, 0xf424076322f0fdffull,
      0x06519b4f09b3d8ebull, 0xadea9fff5ccd3578ull, 0x9c311ac2866b4d68ull,
      0x30abe317f6c5179aull, 0x9094e739bd026c8full, 0x25416fc0ba72fc7bull,
      0xaa89f506309c2f8eull, 0xe38718208379c340ull, 0xf7b4ac1706d56cfdull,
      0xdbba045c7a251799ull, 0x1278f38477e67cb5ull, 0x1278f38477e67cb5ull,
      0x1278f38477e67cb5ull, 0x1278f38477e67cb5ull, 0x1278f38477e67cb5ull,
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
