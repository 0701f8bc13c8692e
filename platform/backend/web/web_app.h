// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

namespace ml {

class Engine;

// How the game runs in the page.
struct WebOptions {
  // Engine frames stepped per animation frame, each with that frame's real time:
  // 1 plays in real time; tests fast-forward with more (1..10).
  int speed = 1;
  // The most canvas pixels a CSS pixel gets (0: the game's own cap); the page
  // option ?ratio= sets it, for trying screens out and for the frame-rate benchmark.
  double maxPixelRatio = 0.0;
  // The most 3D-world pixels a CSS pixel gets, before the quality level's render
  // scale (0: the game's own; ?world= sets it).
  double worldPixelRatio = 0.0;
};

// The folder of the store, on the browser's persistent storage (IndexedDB, mounted
// and loaded by web_pre.js before main runs).
constexpr const char* WebDataDir = "/data";

// Plugs the WebGL 2 renderer, touch input, sound and storage into `engine` (set up,
// with its start scene loaded), and starts the browser's animation-frame loop, which
// steps the engine once per frame from then on. Returns at once: the loop runs after
// main returns, so `engine` must outlive it. False when the page has no WebGL 2.
// The loop stops when the game quits (the store is flushed and a message shown).
bool StartWeb(Engine& engine, const WebOptions& options);

}  // namespace ml
