// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

// The page side of the web build, written in JavaScript (web_library.js) and
// called from C++.
extern "C" {
// Copies the file system's persistent folder to the browser's storage (IndexedDB)
// in the background; a call while a copy runs starts one more after it.
void ml_web_persist();
// Starts the sound once the page has had a tap (the browser keeps it suspended
// before); pauses and resumes it while the page is hidden.
void ml_web_audio_resume();
void ml_web_audio_suspend();
// Tells the page which scene is on (the page shows its full-screen button on the
// first two scenes of the build list).
void ml_web_scene_changed(const char* name, int buildIndex);
// The first frame is on the screen: the page drops its loading screen and notes the time.
void ml_web_first_frame();
// Whether the browser can vibrate the device (the Vibration API), and a vibration
// of `milliseconds`; the page records each call as `mainline.vibrations` for tests.
int ml_web_can_vibrate();
// 1 when the current WebGL context is drawn by a software renderer.
int ml_web_software_renderer();
void ml_web_vibrate(int milliseconds);
// Shows a message over the canvas (no WebGL 2, the game ended).
void ml_web_message(const char* text);
// Opens `url` in a new tab without an opener; 0 when the browser refused.
int ml_web_open_url(const char* url);
// 1 when the browser lets the page go full screen.
int ml_web_can_fullscreen();
// Asks for full screen, or leaves it; 0 when the browser has no full screen.
int ml_web_toggle_fullscreen();
// The screen's safe-area insets in CSS pixels: left, top, right, bottom.
void ml_web_safe_insets(double* out);
}

namespace ml {

// The page address's query string without the "?" ("scene=GamePlay&speed=4").
std::string WebQueryString();

}  // namespace ml
