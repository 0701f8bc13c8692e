// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/asset_store.h"

namespace ml {

class SceneObject;

// A stored object tree that is cloned into scenes (trains, vehicles, riders,
// effects, loot). Parsed once from its file and kept for the application's life.
class ObjectTemplate : public Asset {
 public:
  std::string name;  // the root object's name; clones are named name + "(Clone)"
  std::shared_ptr<const nlohmann::json> root;
};

// Objects built from data but not yet handed to the engine: no hooks have run.
struct BuiltTree {
  std::vector<std::unique_ptr<SceneObject>> objects;  // every object, parents first
  std::vector<SceneObject*> roots;
  BuiltTree();
  ~BuiltTree();
  BuiltTree(BuiltTree&&) noexcept;
  BuiltTree& operator=(BuiltTree&&) noexcept;
};

// Builds the objects of a scene file ("scenes/GamePlay.json"). On failure `errors`
// names the file, the JSON path and what was expected, and nothing is built.
bool BuildSceneTree(AssetStore& assets, const std::string& file, BuiltTree& out, std::vector<std::string>& errors);
// Builds one clone of a template; "/" paths inside it start at its root.
bool BuildTemplateTree(AssetStore& assets, const ObjectTemplate& objectTemplate, BuiltTree& out,
                       std::vector<std::string>& errors);
// Lets the asset store load templates ("templates/trains/red_local.json").
void RegisterTemplateLoader(AssetStore& assets);

}  // namespace ml
