// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

namespace ml {

// Which total a loot item feeds; stored as an integer in data.
enum class LootType { Money = 0, Health = 1, Ammo = 2, Experience = 3 };

}  // namespace ml
