// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "core/register_game_types.h"

#include "core/game_manager.h"
#include "core/level_complete_canvas.h"
#include "core/level_complete_trigger.h"
#include "core/level_fail_canvas.h"
#include "core/level_manager.h"
#include "core/player_controls.h"
#include "loot/destroy_particle_system.h"
#include "loot/loot_generator.h"
#include "loot/loot_manager.h"
#include "loot/loot_object.h"
#include "loot/text_behaviour.h"
#include "platform/reflect/type_builder.h"
#include "world/animation_event.h"
#include "world/better_waypoint_follower.h"
#include "world/brach_anim_controller.h"
#include "world/drop_stopper.h"
#include "world/event_script.h"
#include "world/game_play_canvas.h"
#include "world/mission_manager.h"
#include "world/mission_statments.h"
#include "world/on_event_call.h"
#include "world/pick_drop_manager.h"
#include "world/progress_handler.h"
#include "world/traffic_manager.h"
#include "world/traffic_veh.h"
#include "world/trial_level.h"
#include "world/trigger_event.h"

namespace ml {

// Enters the gameplay behaviours in the type registry by pairing each C++ class with its base,
// Behaviour, and a text name. The function has no branches and returns nothing, so a caller gets
// no result to check. Each name repeats its class name letter for letter, and a new behaviour of
// this group needs both its header included above and a line here.
void RegisterGameTypes() {
  // Held by reference, so the entries go into the registry that Get hands out and not into a local
  // copy.
  TypeRegistry& r = TypeRegistry::Get();
  // Level play.
  r.Add<LevelManager, Behaviour>("LevelManager");
  // Only class, base and name are given here; the fields and operations are listed in
  // PlayerControls::Reflect, so a new field is added there and this line stays as it is.
  r.Add<PlayerControls, Behaviour>("PlayerControls");
  r.Add<GameManager, Behaviour>("GameManager");
  r.Add<LevelCompleteCanvas, Behaviour>("LevelCompleteCanvas");
  r.Add<LevelFailCanvas, Behaviour>("LevelFailCanvas");
  r.Add<LevelCompleteTrigger, Behaviour>("LevelCompleteTrigger");
  // Loot and cash.
  r.Add<LootManager, Behaviour>("LootManager");
  r.Add<LootObject, Behaviour>("LootObject");
  r.Add<TextBehaviour, Behaviour>("TextBehaviour");
  r.Add<LootGenerator, Behaviour>("LootGenerator");
  r.Add<DestroyParticleSystem, Behaviour>("DestroyParticleSystem");
  // Route world.
  r.Add<TrafficManager, Behaviour>("TrafficManager");
  // The compiler checks the class in the angle brackets but not the text beside it: a mistyped
  // name still builds and registers the class under the wrong name.
  r.Add<TrafficVeh, Behaviour>("TrafficVeh");
  r.Add<GamePlayCanvas, Behaviour>("GamePlayCanvas");
  r.Add<ProgressHandler, Behaviour>("ProgressHandler");
  r.Add<PickDropManager, Behaviour>("PickDropManager");
  r.Add<DropStopper, Behaviour>("DropStopper");
  // The spelling follows the class, "Statments" included; renaming the class does not change the
  // string, so the two must be edited together.
  r.Add<MissionStatments, Behaviour>("MissionStatments");
  r.Add<BetterWaypointFollower, Behaviour>("BetterWaypointFollower");
  r.Add<TriggerEvent, Behaviour>("TriggerEvent");
  r.Add<EventScript, Behaviour>("EventScript");
  r.Add<AnimationEvent, Behaviour>("AnimationEvent");
  // "Brach" likewise matches the class identifier; correcting the string alone would make the
  // registered name differ from the class.
  r.Add<BrachAnimController, Behaviour>("BrachAnimController");
  r.Add<OnEventCall, Behaviour>("OnEventCall");
  r.Add<TrialLevel, Behaviour>("TrialLevel");
  r.Add<MissionManager, Behaviour>("MissionManager");
}

}  // namespace ml
