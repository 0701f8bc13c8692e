// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/contrast_probe.h"

namespace ml {

class Engine;

// How the desktop game starts.
struct DesktopOptions {
  bool fullscreen = false;  // else a resizable window
  int width = 0;            // window size in screen units; 0: 1280 x 720, smaller on a small screen
  int height = 0;
  // When set, the game runs `screenshotAfterSeconds` of game time in steps of
  // 1/60 s (drawing every frame, not waiting for the screen), writes a PNG of the
  // last frame there, logs the time the frames took and returns.
  std::string screenshotPath;
  double screenshotAfterSeconds = 0.0;
  // When set, this steps the engine in place of the window loop (a scenario
  // script); RunDesktop returns 1 when it returns anything but 0. The screenshot,
  // if asked for, is of the frame it ends on.
  std::function<int(Engine&)> drive;
  // With `drive`: draw every frame it steps and log the time they took (frames
  // a second, CPU time a frame); else only the last is drawn, for the screenshot.
  bool drawEveryFrame = true;
  // When set, in place of `drive`: it steps the engine, and `draw` draws the state
  // the engine is in, with the parts asked for left out, and reads the frame back.
  std::function<int(Engine&, const std::function<Frame(const FrameParts&)>& draw)> probe;
};

// Opens the window, plugs the renderer, input and sound into `engine` (set up, with
// its start scene loaded) and runs the window loop until the game quits or the
// window is closed (or `drive` returns). F11 toggles full screen. Returns the exit
// status: 0, or 1 when no window can be opened, the screenshot cannot be written or
// the driver failed.
int RunDesktop(Engine& engine, const DesktopOptions& options);

}  // namespace ml
