// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <nlohmann/json.hpp>

#include "platform/object/engine.h"
#include "platform/scene/json_text.h"

namespace ml {

// assets/build.json: { "scenes": ["Startup", "MainMenu", ...] }; the index of a
// name is its build index.
bool Engine::LoadBuildList(std::string& error) {
  std::string text;
  if (!assets.ReadText("build.json", text, error)) return false;
  nlohmann::json doc;
  if (!ParseJsonText(text, doc, error)) {
    error = "build.json: " + error;
    return false;
  }
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    error = "build.json: /: expected an object with a \"scenes\" array of scene names";
    return false;
  }
  std::vector<std::string> names;
  for (size_t i = 0; i < doc["scenes"].size(); ++i) {
    const auto& n = doc["scenes"][i];
    if (!n.is_string()) {
      error = "build.json: /scenes/" + std::to_string(i) + ": expected a scene name";
      return false;
    }
    names.push_back(n.get<std::string>());
  }
  buildList = std::move(names);
  return true;
}

}  // namespace ml
