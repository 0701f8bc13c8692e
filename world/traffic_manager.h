// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <vector>

#include "platform/object/behaviour.h"

namespace ml {

class ObjectTemplate;
class Path;

// A traffic point on a road (or footpath) path. Each time it is activated it waits
// 1 s of real time, clones its vehicles parked and hidden on its own path, then
// releases one every `spawnTime` s of real time at `speed`, each once.
//   waiting (1 s) -> parked -> releasing -> done
// Deactivation ends its routines; activating it again clones a new set.
class TrafficManager : public Behaviour {
 public:
  int32_t rotation = 0;  // heading of the clones about the vertical axis, in radians
  int32_t spawnTime = 5;
  float speed = 20.0f;
  std::vector<const ObjectTemplate*> veh;
  std::vector<Ref<SceneObject>> vehAry;
  Ref<Path> path;
  int32_t count = 0;

  void SpawnTraffic();
  // The first clone switches to walking ("SetAnimInt" 1) at path speed 3, whether
  // or not it has been released; before the set-up nothing happens.
  void ChaneState();

  void OnActivate() override;
  static void Reflect(TypeBuilder<TrafficManager>& b);

 private:
  Routine Inatilize();
  Routine AnimateTrafficMy();
};

}  // namespace ml
