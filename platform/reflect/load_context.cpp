// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/reflect/load_context.h"

#include "platform/object/scene_object.h"
#include "platform/object/object_path.h"

namespace ml {

// Collects load errors and turns object paths into objects once the file is built. DeferObject
// stores the object that is `current` at that moment, so ResolveDeferred can start relative paths
// there later. Set `current` before queueing and `roots` before resolving.
void LoadContext::Error(const std::string& jsonPath, const std::string& message) {
  errors.push_back(file + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + message);
}

void LoadContext::DeferObject(const std::string& jsonPath, const std::string& refPath,
                              std::function<bool(SceneObject*, LoadContext&)> assign) {
  deferred.push_back({jsonPath, refPath, current, std::move(assign)});
}

SceneObject* LoadContext::FindPath(const std::string& refPath, SceneObject* from) const {
  std::vector<std::string> parts = SplitObjectPath(refPath);
  SceneObject* at = nullptr;
  size_t i = 0;
  if (!refPath.empty() && refPath[0] == '/') {
    if (templateRoots) {
      at = roots.empty() ? nullptr : roots[0];
    } else {
      if (parts.empty()) return nullptr;
      for (SceneObject* r : roots)
        if (r->name == parts[0]) {
          at = r;
          break;
        }
      // The root has used up parts[0]: for "/Canvas/HUD" the walk goes on at "HUD".
      i = 1;
    }
  } else {
    at = from;
  }
  for (; at && i < parts.size(); ++i) {
    if (parts[i] == ".") continue;
    if (parts[i] == "..") {
      at = at->Parent();
      continue;
    }
    at = at->FindChild(parts[i]);
  }
  return at;
}

void LoadContext::ResolveDeferred() {
  std::vector<Deferred> queue;
  // Swapped out first so that a callback may queue more without disturbing the loop; such entries
  // wait for the next call.
  queue.swap(deferred);
  for (Deferred& d : queue) {
    SceneObject* target = FindPath(d.refPath, d.from);
    if (!target) {
      Error(d.jsonPath, "no object at path \"" + d.refPath + "\"");
      continue;
    }
    d.assign(target, *this);
  }
}

}  // namespace ml
