// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

namespace ml {

class Engine;

// Applies the stored comfort and access options to the engine's services: the
// throttle mode of the "Horizontal" axis, text size, captions, vibration, the
// effects volume, mute, the desktop keys and the colour palette (the colour-safe
// set of assets/data/palette.json, repainting every tagged object). Called at
// start-up, on every scene switch and by the options panel after every change;
// values out of range fall back to the default with a log line.
void ApplyAccessOptions(Engine& engine);

// The text scale of a text size step (0 normal .. 3 largest).
float TextScaleForStep(int step);

// Whether a stored on/off option is on.
bool AccessOptionOn(const Engine& engine, const char* key);

}  // namespace ml
