// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/object/behaviour.h"

namespace ml {

class LootObject;
class TrafficManager;

// A passenger stop: a trigger zone at a platform. The first object to enter it
// (any tag; the stop's own children do not count) runs the stop action once:
//   pick (ispick)  the nine boarding riders' traffic points (trf 0..8) set their
//                  first figures walking to the train
//   drop (isdrop)  the get-off riders (toDrop) and both effects show, the coin
//                  reward is collected, and 2 s of game time later the five get-off
//                  traffic points (trfdropper 0..4) set their figures walking away
// then the stop's box collider is switched off: armed -> spent, once per scene load.
// A stop authored with fewer (or unset) traffic points than it uses skips the
// missing ones with one log line. Hooks: OnFirstFrame finds the coin among the
// children; OnTriggerContact runs the action.
class PickDropManager : public Behaviour {
 public:
  static constexpr size_t PickPoints = 9;
  static constexpr size_t DropPoints = 5;

  std::vector<Ref<TrafficManager>> trf;
  std::vector<Ref<TrafficManager>> trfdropper;
  Ref<SceneObject> toDrop;
  Ref<SceneObject> particles1;
  Ref<SceneObject> particles2;
  Ref<LootObject> coinsCollect;  // found among the children at the first frame
  bool isdrop = false;
  bool ispick = false;

  // Boarding riders walk: ChaneState on trf[0..8] in order.
  void ChangeCharcterState();
  // Get-off riders walk: ChaneState on trfdropper[0..4] in order.
  void ChangeCharacterStateDrop();
  // Sounds the horn of the level's train; nothing without a train.
  void TrainHorn();
  // True once the stop action has run.
  bool Spent() const { return spent; }

  void OnFirstFrame() override;
  void OnTriggerContact(const TriggerContact& contact) override;
  static void Reflect(TypeBuilder<PickDropManager>& b);

 private:
  void WakePoints(const std::vector<Ref<TrafficManager>>& points, size_t used, const char* field);
  bool spent = false;
};

}  // namespace ml
