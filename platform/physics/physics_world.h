// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/engine.h"
#include "platform/object/slot_list.h"
#include "platform/physics/broad_phase.h"
#include "platform/physics/collider.h"

namespace ml {

class Collider;
class SceneObject;

struct RaycastHit {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  float distance = 0.0f;
  glm::vec3 point{0.0f};
};

// The physics service: each frame, in the contacts phase, every collider that
// starts to overlap a trigger collider raises OnTriggerContact once per entry on
// the components of both objects; ray casts find the nearest collider.
class PhysicsWorld : public EngineService {
 public:
  void Contacts(Engine& engine) override;
  void SceneUnloaded(Engine& engine) override;

  // The nearest enabled collider of an active object hit within `maxDistance`.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    bool includeTriggers = true);

  // Colliders join when they become enabled on an active object and leave when not.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  size_t ColliderCount() const { return colliders.Live(); }

 private:
  using PairKey = std::pair<uint64_t, uint64_t>;  // (slot << 32 | generation) of both colliders, ordered
  SlotList<Collider, &Collider::worldSlot> colliders;
  std::vector<PairKey> touching;  // pairs overlapping at the last contacts phase, sorted
  std::vector<PairKey> now;
  uint64_t pass = 0;  // contacts passes so far
  std::vector<uint8_t> unchanged;  // by list place, this pass
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entries;
  BroadPhase broadPhase;
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
};

}  // namespace ml
