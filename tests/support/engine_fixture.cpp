// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "tests/support/engine_fixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

#include "game/register_game_types.h"
#include "platform/engine_setup.h"
#include "platform/log/log.h"

namespace ml::test {

std::string TestAssetsDir() { return std::string(MAINLINE_TEST_SUPPORT_DATA_DIR) + "/assets"; }
std::string GameAssetsDir() { return MAINLINE_TEST_SUPPORT_ASSETS_DIR; }

void EngineFixture::SetUp() {
  Log::Clear();
  engine = std::make_unique<Engine>();
  EngineConfig config;
  config.assetsDir = TestAssetsDir();
  std::string error;
  RegisterEngineTypes();  // game classes derive from engine ones, which must come first
  RegisterGameTypes();
  ASSERT_TRUE(SetUpEngine(*engine, config, error)) << error;
}

void EngineFixture::TearDown() { engine.reset(); }

void EngineFixture::UseGameAssets() {
  engine = std::make_unique<Engine>();
  EngineConfig config;
  config.assetsDir = GameAssetsDir();
  std::string error;
  ASSERT_TRUE(SetUpEngine(*engine, config, error)) << error;
}

void EngineFixture::Run(double seconds, float frameSeconds) {
  const int frames = static_cast<int>(std::lround(seconds / frameSeconds));
  Frames(frames, frameSeconds);
}

void EngineFixture::Frames(int count, float frameSeconds) {
  for (int i = 0; i < count; ++i) engine->Step(frameSeconds);
}

bool EngineFixture::LoadSceneText(const std::string& json, const std::string& name) {
  // Written into the test assets so that the loader reads it like any scene.
  // One file per process and call, so test programs running side by side never share it.
  // A random part too: as WebAssembly under node every program has the same pid.
  static const std::string process = std::to_string(::getpid()) + "_" + std::to_string(std::random_device()());
  static int counter = 0;
  const std::string rel = "scenes/_generated_" + name + "_" + process + "_" + std::to_string(++counter) + ".json";
  const std::string full = TestAssetsDir() + "/" + rel;
  {
    std::ofstream out(full);
    out << "{\"objects\": " << json << "}";
  }
  const bool ok = engine->LoadSceneFile(rel, name);
  std::filesystem::remove(full);
  return ok;
}

}  // namespace ml::test
