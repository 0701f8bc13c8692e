// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

// The keys of the stored settings (Engine::store). Every value is a 32-bit int or
// float; an absent key reads 0. Behaviours read the store when they need a value
// and write it back at once; nothing caches progress.
namespace ml::keys {

// int: the highest level reached, also the level the gameplay scene plays (0 is the trial level, 1..20).
inline constexpr const char* LevelUnlocked = "LevelUnlocked";
// int: the player's cash balance.
inline constexpr const char* Currency = "Currency";
// int: boosts in stock.
inline constexpr const char* Booster = "Booster";
// int: shields in stock.
inline constexpr const char* Shield = "Shield";
// int: 1 once the first-run grant of 2 boosts and 2 shields has been given.
inline constexpr const char* Reward = "Reward";
// int: 1 when the player rated the game or declined to; 0 asks again later.
inline constexpr const char* RateUs = "RateUs";
// int: rating-prompt stage: 0 never shown, 1 shown at level 3, 2 shown at level 10.
inline constexpr const char* RateTime = "RateTime";
// int: index into the train catalogue of the train the player chose.
inline constexpr const char* SelectedPlayerIndex = "SelectedPlayerIndex";
// int, appended to a train preview clone's name ("T(Clone)Owned"): 1 when that train is owned.
inline constexpr const char* OwnedSuffix = "Owned";
// int: the 1-based level number last tapped on the level selection screen.
inline constexpr const char* SelectedSceneIndex = "SelectedSceneIndex";
// int: the mode index last chosen in the main menu.
inline constexpr const char* SelectedModeIndex = "SelectedModeIndex";
// int: vehicle index for the scripted first-level scene.
inline constexpr const char* SelectedPlayerCarIndex = "SelectedPlayerCarIndex";
// float: global listener volume last chosen with the volume slider.
inline constexpr const char* Volume = "Volume";
// float: music source volume last chosen with the music slider.
inline constexpr const char* Music = "Music";
// int: sum of the claimed timed rewards.
inline constexpr const char* MyRewardKey = "MY_REWARD_KEY";
// float: camera follow distance and height chosen with the camera slider.
inline constexpr const char* CamValue = "CamValue";

// The "Owned" key of a train whose preview clone is named `cloneName` (template name + "(Clone)").
inline std::string OwnedKey(const std::string& cloneName) { return cloneName + OwnedSuffix; }

}  // namespace ml::keys
