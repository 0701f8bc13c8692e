// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/object/engine.h"

namespace ml {

class DirectionalLight;
class MeshRenderer;
class ParticleSystem;
class RoadRenderer;
class TerrainRenderer;
class TextMesh;
class TrackRenderer;

// Components that are live (enabled, active in the hierarchy), kept as they come
// and go, so a frame visits only them. Adding and removing cost O(1); the order is
// not kept (the renderer sorts what needs an order).
template <class T>
class LiveSet {
 public:
  void Add(T* item) {
    if (!item || index.count(item)) return;
    index[item] = items.size();
    items.push_back(item);
  }
  void Remove(T* item) {
    auto it = index.find(item);
    if (it == index.end()) return;
    const size_t at = it->second;
    index.erase(it);
    if (at + 1 != items.size()) {
      items[at] = items.back();
      index[items[at]] = at;
    }
    items.pop_back();
  }
  const std::vector<T*>& Items() const { return items; }
  size_t Size() const { return items.size(); }

 private:
  std::vector<T*> items;
  std::unordered_map<const T*, size_t> index;
};

// What the renderer draws, by kind. Each drawing component joins its set in
// OnActivate and leaves in OnDeactivate (also before it is destroyed).
class DrawRegistry : public EngineService {
 public:
  LiveSet<MeshRenderer> meshes;
  LiveSet<TrackRenderer> tracks;
  LiveSet<RoadRenderer> roads;
  LiveSet<TerrainRenderer> terrains;
  LiveSet<DirectionalLight> lights;
  LiveSet<ParticleSystem> particles;
  LiveSet<TextMesh> labels;

  // The registry of the current engine, or null (an engine set up without one).
  static DrawRegistry* Current() { return Engine::HasCurrent() ? Engine::Current().Service<DrawRegistry>() : nullptr; }
};

// Joins or leaves `set` of the current registry: for the components' hooks.
template <class T>
void JoinDrawSet(LiveSet<T> DrawRegistry::* set, T* item, bool join) {
  if (DrawRegistry* r = DrawRegistry::Current()) join ? (r->*set).Add(item) : (r->*set).Remove(item);
}

}  // namespace ml
