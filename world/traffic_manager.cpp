// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/traffic_manager.h"

#include "platform/anim/animator.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/path/path.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/object_template.h"

namespace ml {

// Clones a set of vehicles and releases them one by one along a path. Activation starts Inatilize,
// which waits, finds the path and calls SpawnTraffic; that parks the clones in vehAry and starts
// AnimateTrafficMy, which restarts itself for the next vehicle. The count field is shared: first
// it is the slot being filled, then the next clone to release.
void TrafficManager::OnActivate() { StartRoutine(Inatilize()); }

Routine TrafficManager::Inatilize() {
  co_await WaitReal(1.0);
  vehAry.assign(veh.size(), Ref<SceneObject>());
  path = Owner().GetComponent<Path>();
  SpawnTraffic();
}

void TrafficManager::SpawnTraffic() {
  Engine& engine = Engine::Current();
  count = 0;
  // SpawnTraffic is also an Op, so it can run before Inatilize has sized the array.
  if (vehAry.size() < veh.size()) vehAry.resize(veh.size());
  if (!path && !veh.empty())
    Log::Warning("traffic point \"" + Owner().Path() + "\" has no path on its object: its vehicles stay where they are");
  const glm::quat heading = glm::angleAxis(static_cast<float>(rotation), glm::vec3(0, 1, 0));
  for (const ObjectTemplate* t : veh) {
    SceneObject* clone = t ? engine.Instantiate(*t, Owner().Position(), heading) : nullptr;
    // A null template still takes its slot, so the indexes of vehAry match those of veh.
    vehAry[static_cast<size_t>(count)] = clone;
    if (clone) {
      if (auto* follower = clone->GetComponent<PathFollower>()) {
        if (path) follower->SetPathByName(path->Owner().name);
        follower->ChangeSpeed(0.0f);
      }
      clone->SetActive(false);
    }
    ++count;
  }
  // The release starts again from slot 0; left at veh.size(), count would end the routine at its
  // first check.
  count = 0;
  StartRoutine(AnimateTrafficMy());
}

Routine TrafficManager::AnimateTrafficMy() {
  // `count` and `veh` are public: a change from outside must not index past the clones.
  if (count < 0 || count >= static_cast<int32_t>(veh.size()) || count >= static_cast<int32_t>(vehAry.size())) co_return;
  // An empty slot is passed over but still costs its spawnTime wait.
  if (SceneObject* clone = vehAry[static_cast<size_t>(count)].Get()) {
    clone->SetActive(true);
    if (auto* follower = clone->GetComponent<PathFollower>()) follower->ChangeSpeed(speed);
  }
  ++count;
  co_await WaitReal(spawnTime);
  // With three vehicles and spawnTime 5 the releases come at about 0, 5 and 10 s after spawning;
  // the run at 15 s finds count 3 and ends the chain.
  StartRoutine(AnimateTrafficMy());
}

void TrafficManager::ChaneState() {
  if (vehAry.empty()) return;
  SceneObject* first = vehAry[0].Get();
  if (!first) return;
  if (auto* anim = first->GetComponent<Animator>()) anim->SetInteger("SetAnimInt", 1);
  if (auto* follower = first->GetComponent<PathFollower>()) follower->ChangeSpeed(3.0f);
}

void TrafficManager::Reflect(TypeBuilder<TrafficManager>& b) {
  b.Field("rotation", &TrafficManager::rotation)
      .Field("spawnTime", &TrafficManager::spawnTime)
      .Field("speed", &TrafficManager::speed)
      .Field("veh", &TrafficManager::veh)
      .Field("count", &TrafficManager::count)
      .Field("vehAry", &TrafficManager::vehAry)
      .Field("path", &TrafficManager::path)
      .Op("SpawnTraffic", &TrafficManager::SpawnTraffic)
      .Op("ChaneState", &TrafficManager::ChaneState);
}

}  // namespace ml
