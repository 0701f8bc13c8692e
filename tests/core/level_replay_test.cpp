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
      0x92061969d6dbdbe2ull, 0xcf405d8931235ab0ull, 0x04eba547b174e775ull,
      0x2bd6bdafef2889feull, 0x6a6ec3f173152f6aull, 0x6ae5c85fd8d9df71ull,
      0x71337004fd462543ull, 0x0324433551207fbdull, 0xc1c4f4fb1033a023ull,
      0x00d809b851798b70ull, 0x11d7916a013603bdull, 0xc20d21ea8e163ef1ull,
      0x130fc091667ae993ull, 0x97c0ddea3468012bull, 0xb40141beff046e81ull,
      0xfe3b562c38de5600ull, 0x46af6f8db823ec2full, 0xfb61f5328466ec0dull,
      0x1122af02971fdf93ull, 0xfeaf92ecc1b93e2full, 0xf6c13d151502b79bull,
      0xcf781027f385a41cull, 0xed7ebcc80e19d8c4ull, 0xbab5146588bb9a78ull,
      0x03d8b806ff69b54aull, 0x9ecae490a8f4b056ull, 0xf52b36622a28f14bull,
      0xeb8abd27c89d1656ull, 0x80c1aa5b1ba47624ull, 0x09f22128926b9b72ull,
      0x4d6b58bd7f637f6full, 0xb0c0d3362fcddc6eull, 0x0b293cff1060df83ull,
      0xf875761364632899ull, 0xe825bfa4485a7495ull, 0x66f9594a3efdf574ull,
      0x86bece98e6039c7eull, 0xa5ae11d9bbbd573bull, 0x74ca32e5b6ba4564ull,
      0x1785c3081a03b029ull, 0x93ad860a88a4e028ull, 0x1703e665746b1d39ull,
      0x3f069da434492f35ull, 0x337fc6d0b46d451cull, 0xaa756aab000df774ull,
      0x05b33a4e25d7eb0cull, 0x3dd53a9000027299ull, 0x323f794dae9cf075ull,
      0x4352f8872e4a4cd5ull, 0x0feb9ebc3e157bd4ull, 0x480805171bf66049ull,
      0xab53c5f3267cb9b3ull, 0xfa364ed70adaf066ull, 0xe9264cf9cc2cd80full,
      0xe4de90dd5c1b099full, 0x87937d8c64b8b6e6ull, 0x87937d8c64b8b6e6ull,
      0x87937d8c64b8b6e6ull, 0x87937d8c64b8b6e6ull, 0x87937d8c64b8b6e6ull,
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
