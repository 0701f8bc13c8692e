// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

namespace ml {

// Milliseconds since the program started (since its static objects were made,
// before main; the dynamic loader's own work before that is not counted).
double MillisecondsSinceStart();

}  // namespace ml
