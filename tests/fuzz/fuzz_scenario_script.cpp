// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// Any text as a scenario script, run against an engine with one empty scene: it passes
// or fails with exit code 0 or 1 and a result line, never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine_setup.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/scenario/scenario_runner.h"
#include "platform/scene/json_text.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Scripts that ask for long runs are left out: it is the reading of scripts that is
// fuzzed here, and a run of a million frames is slow by request, not by fault.
bool AsksForALongRun(const nlohmann::json& j) {
  if (j.is_number()) return !(std::abs(j.get<double>()) <= 100.0);
  if (!j.is_structured()) return false;
  for (const auto& member : j)
    if (AsksForALongRun(member)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path assets = ml::fuzz::ScratchFolder() / "assets";
  static std::unique_ptr<ml::Engine> engine = [] {
    ml::Log::SetEcho(false);
    ml::fuzz::WriteFile(assets / "build.json", R"({"scenes": ["Fuzz", "Other"]})");
    ml::fuzz::WriteFile(assets / "scenes/Fuzz.json", R"({"objects": [{"name": "A", "children": [{"name": "B"}]}]})");
    ml::fuzz::WriteFile(assets / "scenes/Other.json", R"({"objects": []})");
    auto e = std::make_unique<ml::Engine>();
    ml::EngineConfig config;
    config.assetsDir = assets.string();
    std::string error;
    if (!ml::SetUpEngine(*e, config, error)) std::abort();
    return e;
  }();
  ml::Log::Clear();
  const std::string text(reinterpret_cast<const char*>(data), size);
  nlohmann::json doc;
  std::string error;
  if (ml::ParseJsonText(text, doc, error) && AsksForALongRun(doc)) return 0;
  std::ostringstream out;
  const int code = ml::RunScript(*engine, text, out, "fuzz.json");
  if (code != 0 && code != 1) std::abort();
  if (out.str().find("\"result\"") == std::string::npos) std::abort();
  return 0;
}
