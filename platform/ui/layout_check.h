// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/text_layout.h"

namespace ml {

class Engine;

// The rules a screen's layout is held to, in CSS pixels (screen pixels divided by
// `pixelRatio`).
struct LayoutRules {
  float pixelRatio = 1.0f;
  float minTarget = 44.0f;  // the least width and height of a control
  float minText = 12.0f;    // the least line height of a label; 0 for none
};

// One broken rule: its name and the objects (paths) that break it.
struct LayoutProblem {
  std::string rule;
  std::vector<std::string> objects;
};

// Checks what the UI shows now, on a fresh layout of the engine's screen:
//   "off screen"       a control not wholly inside the screen's safe area
//   "small target"     a control narrower or lower than minTarget
//   "controls overlap" two controls share screen area (one inside the other's
//                      object does not count: a button on a scrolling strip)
//   "small text"       a label's line lower than minText
//   "text clipped"     a label's lines wider or taller than its rectangle, or not
//                      wholly inside the safe area
//   "text overlap"     two labels' lines share area (a shadow, the same text close
//                      behind, does not count)
//   "text on control"  a label's lines on a control it is not part of
// A control is an active button, an interactable slider or scrollbar, a hold
// control, or a drag target (scroll views, page swipers). What a later, mostly
// opaque picture that takes presses hides wholly (under a modal's shade) is not
// checked, nor is scrolling content that its view cuts, nor labels with no text or
// no colour.
std::vector<LayoutProblem> CheckLayout(Engine& engine, const LayoutRules& rules, const FontMetricsView& font);

}  // namespace ml
