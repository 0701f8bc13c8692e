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
#include "world/traffic_manager.h"
#include "world/traffic_veh.h"

namespace ml {

void RegisterGameTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  // Level play.
  r.Add<LevelManager, Behaviour>("LevelManager");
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
  r.Add<TrafficVeh, Behaviour>("TrafficVeh");
}

}  // namespace ml
