// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

namespace ml {

// Every behaviour class of the game, in one list.
void RegisterGameTypes();

}  // namespace ml
