// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "game/register_game_types.h"

#include "core/carriage_contact.h"
#include "core/cash_count_up.h"
#include "core/game_manager.h"
#include "core/level_complete_canvas.h"
#include "core/level_complete_trigger.h"
#include "core/level_fail_canvas.h"
#include "core/level_manager.h"
#include "core/level_stars.h"
#include "core/player_controls.h"
#include "core/throttle_cruise.h"
#include "frontend/integration_daily_rewards.h"
#include "frontend/integration_timed_rewards.h"
#include "frontend/level_selection.h"
#include "frontend/level_stars_row.h"
#include "frontend/loading_manager.h"
#include "frontend/main_menu_manager.h"
#include "frontend/player_select_manager.h"
#include "frontend/scene_loader.h"
#include "frontend/scroll_view_position.h"
#include "frontend/set_scroll.h"
#include "frontend/social_sdk_starter.h"
#include "frontend/story_mode.h"
#include "frontend/story_screen.h"
#include "loot/destroy_particle_system.h"
#include "loot/loot_generator.h"
#include "loot/loot_manager.h"
#include "loot/loot_object.h"
#include "loot/text_behaviour.h"
#include "platform/reflect/type_builder.h"
#include "platform/rewards/reward_claim_screen.h"
#include "settings/audio_manager.h"
#include "settings/audio_settings_relay.h"
#include "settings/bg_music_handler.h"
#include "settings/cam_setter.h"
#include "settings/game_play_music_handler.h"
#include "settings/mute_button.h"
#include "settings/options_panel.h"
#include "settings/graphics_level.h"
#include "settings/set_time_volume.h"
#include "ui/caption_strip.h"
#include "ui/page_swiper.h"
#include "ui/test_event_listener.h"
#include "util/play_on_show.h"
#include "util/controls.h"
#include "util/destroy_after.h"
#include "util/do_not_destroy_on_load.h"
#include "util/key_hint_label.h"
#include "util/keyboard_only.h"
#include "util/follow_tag.h"
#include "util/look_at_camera.h"
#include "util/material_values.h"
#include "util/palette_tint.h"
#include "util/rotate.h"
#include "util/set_false_me.h"
#include "util/set_false_on_demand.h"
#include "util/shown_with_option.h"
#include "util/spin_and_bounce.h"
#include "world/animation_event.h"
#include "world/better_waypoint_follower.h"
#include "world/brach_anim_controller.h"
#include "world/crash_report.h"
#include "world/crash_throw.h"
#include "world/crossing_signal.h"
#include "world/drive_gauge.h"
#include "world/drop_stopper.h"
#include "world/headlight_switch.h"
#include "world/event_script.h"
#include "world/game_play_canvas.h"
#include "world/mission_manager.h"
#include "world/mission_statments.h"
#include "world/on_event_call.h"
#include "world/pick_drop_manager.h"
#include "world/progress_handler.h"
#include "world/traffic_manager.h"
#include "world/traffic_veh.h"
#include "world/stop_distance_bar.h"
#include "world/stop_hold_ring.h"
#include "world/trial_level.h"
#include "world/trigger_event.h"

namespace ml {

// Enters the game's component classes in the one registry that TypeRegistry::Get returns. Each
// line gives the class, the base it is registered under and its name as text, which here repeats
// the class name letter for letter. A new class needs its header included above and a line of its
// own below. The groups follow the role a class has in the game and not the folder of its header,
// so look in all of them before adding one.
void RegisterGameTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  // Level play.
  r.Add<LevelManager, Behaviour>("LevelManager");
  r.Add<PlayerControls, Behaviour>("PlayerControls");
  r.Add<CarriageContact, Behaviour>("CarriageContact");
  r.Add<CashCountUp, Behaviour>("CashCountUp");
  r.Add<PlayOnShow, Behaviour>("PlayOnShow");
  // Grouped with level play although its header is in world; PlayOnShow above it comes from util
  // in the same way.
  r.Add<StopHoldRing, Behaviour>("StopHoldRing");
  r.Add<ThrottleCruise, Behaviour>("ThrottleCruise");
  r.Add<GameManager, Behaviour>("GameManager");
  r.Add<LevelCompleteCanvas, Behaviour>("LevelCompleteCanvas");
  r.Add<LevelFailCanvas, Behaviour>("LevelFailCanvas");
  r.Add<LevelCompleteTrigger, Behaviour>("LevelCompleteTrigger");
  // Loot and cash.
  r.Add<LootManager, Behaviour>("LootManager");
  r.Add<LootObject, Behaviour>("LootObject");
  r.Add<TextBehaviour, Behaviour>("TextBehaviour");
  // Its Reflect exposes GenerateLoot and SpawnLootObject by name beside the two data fields, so
  // generation does not depend on the debug key alone.
  r.Add<LootGenerator, Behaviour>("LootGenerator");
  // Its Reflect is empty: there is nothing to set, and the class works purely from the particle
  // system found on its own object.
  r.Add<DestroyParticleSystem, Behaviour>("DestroyParticleSystem");
  // Route world.
  r.Add<TrafficManager, Behaviour>("TrafficManager");
  r.Add<TrafficVeh, Behaviour>("TrafficVeh");
  r.Add<CrossingSignal, Behaviour>("CrossingSignal");
  r.Add<DriveGauge, Behaviour>("DriveGauge");
  r.Add<HeadlightSwitch, Behaviour>("HeadlightSwitch");
  // Comes from core, and LevelStarsRow below from frontend, so neither header is in world like
  // most of this group.
  r.Add<LevelStars, Behaviour>("LevelStars");
  r.Add<LevelStarsRow, Behaviour>("LevelStarsRow");
  r.Add<CrashReport, Behaviour>("CrashReport");
  r.Add<CrashThrow, Behaviour>("CrashThrow");
  r.Add<GamePlayCanvas, Behaviour>("GamePlayCanvas");
  r.Add<StopDistanceBar, Behaviour>("StopDistanceBar");
  r.Add<ProgressHandler, Behaviour>("ProgressHandler");
  r.Add<PickDropManager, Behaviour>("PickDropManager");
  r.Add<DropStopper, Behaviour>("DropStopper");
  // The text has the same spelling as the class. Changing one without the other would leave the
  // registered name different from the name in the code.
  r.Add<MissionStatments, Behaviour>("MissionStatments");
  r.Add<BetterWaypointFollower, Behaviour>("BetterWaypointFollower");
  r.Add<TriggerEvent, Behaviour>("TriggerEvent");
  r.Add<EventScript, Behaviour>("EventScript");
  r.Add<AnimationEvent, Behaviour>("AnimationEvent");
  // Spelled as in the class here too; the name is plain text, so the compiler does not notice a
  // mismatch.
  r.Add<BrachAnimController, Behaviour>("BrachAnimController");
  r.Add<OnEventCall, Behaviour>("OnEventCall");
  r.Add<TrialLevel, Behaviour>("TrialLevel");
  r.Add<MissionManager, Behaviour>("MissionManager");
  // Front end and story.
  r.Add<LoadingManager, Behaviour>("LoadingManager");
  // Exposes scnName and OnScnLoad, which is what lets a button name a target scene and trigger the
  // load without code of its own.
  r.Add<SceneLoader, Behaviour>("SceneLoader");
  // Has no fields to set. What it remembers about a hidden game is kept outside the object,
  // because its callbacks are static and outlive the scene.
  r.Add<SocialSdkStarter, Behaviour>("SocialSdkStarter");
  r.Add<MainMenuManager, Behaviour>("MainMenuManager");
  r.Add<IntegrationDailyRewards, Behaviour>("IntegrationDailyRewards");
  r.Add<IntegrationTimedRewards, Behaviour>("IntegrationTimedRewards");
  // The one class in this list whose header is under platform; the others come from the game's own
  // folders.
  r.Add<RewardClaimScreen, Behaviour>("RewardClaimScreen");
  r.Add<PlayerSelectManager, Behaviour>("PlayerSelectManager");
  r.Add<LevelSelection, Behaviour>("LevelSelection");
  // Needs no settings: the strip positions are constants in StripX, chosen by the stored level at
  // each activation.
  r.Add<SetScroll, Behaviour>("SetScroll");
  // Also without fields; it finds the Scrollbar on its own object when its routine runs, one frame
  // after activation.
  r.Add<ScrollViewPosition, Behaviour>("ScrollViewPosition");
  // Works together with StoryMode below: this one turns a panel on by the stored level, and a
  // StoryMode on that panel starts from its own activation.
  r.Add<StoryScreen, Behaviour>("StoryScreen");
  // Exposes StartStory by name, so that the panel's onStartEvnt can be set up in data to call it.
  r.Add<StoryMode, Behaviour>("StoryMode");
  // Settings and audio.
  r.Add<AudioManager, Behaviour>("AudioManager");
  r.Add<AudioSettingsRelay, Behaviour>("AudioSettingsRelay");
  r.Add<BGMusicHandler, Behaviour>("BGMusicHandler");
  r.Add<GamePlayMusicHandler, Behaviour>("GamePlayMusicHandler");
  r.Add<SetTimeVolume, Behaviour>("SetTimeVolume");
  r.Add<GraphicsLevel, Behaviour>("GraphicsLevel");
  r.Add<CamSetter, Behaviour>("CamSetter");
  r.Add<OptionsPanel, Behaviour>("OptionsPanel");
  r.Add<MuteButton, Behaviour>("MuteButton");
  // Touch paging.
  r.Add<PageSwiper, Behaviour>("PageSwiper");
  r.Add<CaptionStrip, Behaviour>("CaptionStrip");
  r.Add<TestEventListener, Behaviour>("TestEventListener");
  // Scene utilities.
  r.Add<DestroyAfter, Behaviour>("DestroyAfter");
  r.Add<KeyboardOnly, Behaviour>("KeyboardOnly");
  r.Add<KeyHintLabel, Behaviour>("KeyHintLabel");
  r.Add<PaletteTint, Behaviour>("PaletteTint");
  r.Add<ShownWithOption, Behaviour>("ShownWithOption");
  r.Add<DoNotDestroyOnLoad, Behaviour>("DoNotDestroyOnLoad");
  r.Add<SetFalseMe, Behaviour>("SetFalseMe");
  r.Add<SetFalseOnDemand, Behaviour>("SetFalseOnDemand");
  r.Add<Rotate, Behaviour>("Rotate");
  r.Add<SpinAndBounce, Behaviour>("SpinAndBounce");
  r.Add<LookAtCamera, Behaviour>("LookAtCamera");
  r.Add<FollowTag, Behaviour>("FollowTag");
  // The exception in the list: registered with Component as its base, where every other class has
  // Behaviour. Copying a neighbouring line would give it the wrong base.
  r.Add<MaterialValues, Component>("MaterialValues");
  r.Add<Controls, Behaviour>("Controls");
}

}  // namespace ml
