// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// Any text as an animation clip or a parameter table of scene data: loaded or refused
// with the JSON path; what loads is saved, and the saved text loads to the same clip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/anim/animator.h"
#include "platform/engine_setup.h"
#include "platform/log/log.h"
#include "platform/reflect/data_value.h"
#include "platform/reflect/load_context.h"
#include "platform/scene/asset_store.h"
#include "platform/scene/json_text.h"

namespace {

template <class T>
bool Load(const std::string& text, T& out, std::string& saved) {
  static ml::AssetStore assets;
  nlohmann::json doc;
  std::string error;
  if (!ml::ParseJsonText(text, doc, error)) return false;
  ml::LoadContext ctx("fuzz.json", assets);
  const bool ok = ml::LoadValue(ml::DataValue(&doc, ""), out, ctx);
  if (!ok && !ctx.Failed()) std::abort();  // a refusal is always reported
  ctx.ResolveDeferred();
  if (!ok || ctx.Failed()) return false;
  saved = ml::SaveValue(out);
  return true;
}

template <class T>
void RoundTrip(const std::string& text) {
  T first;
  std::string saved;
  if (!Load(text, first, saved)) return;
  T second;
  std::string savedAgain;
  if (!Load(saved, second, savedAgain) || savedAgain != saved) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    ml::RegisterEngineTypes();
    ml::Log::SetEcho(false);
    return true;
  }();
  (void)registered;
  ml::Log::Clear();
  const std::string text(reinterpret_cast<const char*>(data), size);
  // A target or an event call names objects that only a scene has: load, no round trip.
  if (text.find("\"target\"") != std::string::npos) {
    ml::AnimationClip clip;
    std::string saved;
    Load(text, clip, saved);
  } else {
    RoundTrip<ml::AnimationClip>(text);
  }
  RoundTrip<ml::AnimatorParameters>(text);
  return 0;
}
