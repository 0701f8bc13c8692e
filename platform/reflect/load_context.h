// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ml {

class AssetStore;
class SceneObject;

// State of one load of a data file (scene, template, script step): where errors are
// reported, which object relative paths start from, and the references that are
// resolved once the whole file has been built.
class LoadContext {
 public:
  LoadContext(std::string file, AssetStore& assets) : file(std::move(file)), assets(&assets) {}

  const std::string& File() const { return file; }
  AssetStore& Assets() const { return *assets; }

  // Records "file: json path: message".
  void Error(const std::string& jsonPath, const std::string& message);
  bool Failed() const { return !errors.empty(); }
  const std::vector<std::string>& Errors() const { return errors; }

  // The object whose components are being loaded: relative paths start here.
  SceneObject* current = nullptr;
  // The roots that absolute paths ("/A/B") search: the file's root objects.
  std::vector<SceneObject*> roots;
  // In a template, "/" is the template's root object itself.
  bool templateRoots = false;

  // Queues `assign` to run with the object at `refPath` once the file is built.
  // `assign` returns false (and reports) when the object does not fit.
  void DeferObject(const std::string& jsonPath, const std::string& refPath,
                   std::function<bool(SceneObject*, LoadContext&)> assign);
  // Runs every queued reference; unknown paths are errors naming the path.
  void ResolveDeferred();
  // The object at `refPath` seen from `from` (absolute or relative), or null.
  SceneObject* FindPath(const std::string& refPath, SceneObject* from) const;

 private:
  struct Deferred {
    std::string jsonPath;
    std::string refPath;
    SceneObject* from;
    std::function<bool(SceneObject*, LoadContext&)> assign;
  };
  std::string file;
  AssetStore* assets;
  std::vector<std::string> errors;
  std::vector<Deferred> deferred;
};

}  // namespace ml
