// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/traffic_veh.h"

#include "platform/anim/animator.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

void TrafficVeh::CrashAnim() {
  const int crashed = Engine::Current().random.Range(1, 3);
  if (auto* anim = Owner().GetComponent<Animator>()) anim->SetInteger("Crashed", crashed);
}

void TrafficVeh::Reflect(TypeBuilder<TrafficVeh>& b) { b.Op("CrashAnim", &TrafficVeh::CrashAnim); }

}  // namespace ml
