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
      0x9127c3b66e3c23ceull, 0x6c087417a61fd941ull, 0x82a00e94d3d4d19dull,
      0x4168bbf7f75d807full, 0xe1e78df2cbc7384cull, 0xac7a750459899c92ull,
      0xf8fb6f76dc02eb5dull, 0xa3bed36e37f59561ull, 0xc588435dbd9c8a01ull,
      0xba438d7a3b28f5e8ull, 0x07b4d6058b0be3baull, 0x12365c3dafff246eull,
      0x48387d92c8219a76ull, 0x1bbcc8b9c0e87671ull, 0xbf0bddc104efb3eeull,
      0x06a6f5aa682b0729ull, 0x7ae9aea470f29efeull, 0x93be757751410314ull,
      0x7d47f6138762b7d8ull, 0x5c6e49155a5323c9ull, 0xb516a0e9ba30f8b0ull,
      0x639ad1f054c59b2cull, 0x592f8f997159f624ull, 0x4c8df1d5655dc06eull,
      0x7ab192c332e00287ull, 0x362f75c904d3931bull, 0xcc0c4c70e50ff5f4ull,
      0x079e4da2d8cb2da5ull, 0xb289a109b8c42164ull, 0xb382ddc76c4c4279ull,
      0xf1dea9f729f6369bull, 0xc49cd7bd945b400aull, 0xc6853201ec4fcebbull,
      0x64db626474e17fcaull, 0xd6cd2911a0bbe190ull, 0xe12e0faa2a28031cull,
      0x4562ad24d9c1fc57ull, 0x6a5230f2611949eeull, 0x91e1732d8ccff477ull,
      0xb04e0cbaf4afd0daull, 0xd0a60fb13e35390eull, 0x92767ce3a651b4bcull,
      0x5859bb7d45ab913dull, 0x4d7087cf299c3796ull, 0x5f9516edb65bb0d9ull,
      0x2af93542da1b06b7ull, 0xb8ead23be57f9c75ull, 0xe1bdb675699ecba8ull,
      0x7eb24a4abbbc9fe4ull, 0x779177e6747ca8e6ull, 0x267977232a6d67acull,
      0x638a9c8aec8da3afull, 0xa4601f3e61921c18ull, 0xf281e90dd8f0dd92ull,
      0x2b5e66470cb6fb7eull, 0xcb8bd81f10bc96ceull, 0xcb8bd81f10bc96ceull,
      0xcb8bd81f10bc96ceull, 0xcb8bd81f10bc96ceull, 0xcb8bd81f10bc96ceull,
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
