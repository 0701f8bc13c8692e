// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// Any text as a scene file, and as a template the scene may use ("templates/fuzz.json",
// itself included): built and run for two frames, or refused with file and JSON path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine_setup.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path assets = ml::fuzz::ScratchFolder() / "assets";
  static std::unique_ptr<ml::Engine> engine = [] {
    ml::Log::SetEcho(false);
    ml::fuzz::WriteFile(assets / "build.json", R"({"scenes": ["Fuzz"]})");
    ml::fuzz::WriteFile(assets / "scenes/Fuzz.json", R"({"objects": []})");
    auto e = std::make_unique<ml::Engine>();
    ml::EngineConfig config;
    config.assetsDir = assets.string();
    std::string error;
    if (!ml::SetUpEngine(*e, config, error)) std::abort();
    return e;
  }();
  // Assets are kept for the application's life, so the cache may only be dropped once
  // no scene holds them: the last input's scene is replaced by an empty one first.
  if (!engine->LoadSceneFile("scenes/Fuzz.json", "Empty")) std::abort();
  engine->Step(1.0f / 60.0f);
  engine->assets.ClearCache();
  ml::Log::Clear();
  const std::string text(reinterpret_cast<const char*>(data), size);
  ml::fuzz::WriteFile(assets / "scenes/fuzz.json", text);
  ml::fuzz::WriteFile(assets / "templates/fuzz.json", text);
  if (engine->LoadSceneFile("scenes/fuzz.json", "Fuzz")) {
    engine->Step(1.0f / 60.0f);
    engine->Step(1.0f / 60.0f);
  } else if (ml::Log::Lines().empty()) {
    std::abort();  // a refused scene is always reported
  }
  return 0;
}
