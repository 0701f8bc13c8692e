// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// --contrast-probe FILE: reaches each state of FILE through the real game with a
// scenario script, in the window, and measures how every label and ring drawn on
// the screen stands out from what lies behind it (platform/ui/contrast_probe.h):
// over the world as it is, and over a white and a black world (whatever a level
// might put behind it). Prints one line per element and state, and a line naming
// the state, the element and its ratio for every one below 4.5:1 (exit status 1).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/app_setup.h"
#include "app/modes.h"
#include "app/options.h"
#include "platform/object/engine.h"
#include "platform/scenario/scenario_runner.h"

#ifdef MAINLINE_HAS_DESKTOP
#include "platform/backend/desktop_app.h"
#include "platform/ui/contrast_probe.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"
#endif

namespace ml {

#ifdef MAINLINE_HAS_DESKTOP
namespace {

// Measures the contrast of on-screen text and rings by drawing the same state several times with
// parts hidden or masked. RunContrastProbe checks the states file, starts a fresh engine and gives
// the desktop loop a probe callback. For each state the callback runs the steps, lists what is
// visible with Elements, and compares the full frame with one lacking the text or the rings.
// Failures and summaries gather in locals captured by reference and are printed once RunDesktop
// returns.
constexpr float Needed = 4.5f;

// A label or ring on the screen, with the rectangle it is drawn in.
struct Element {
  std::string name;  // the object's path, and a label's text
  glm::ivec4 rect;
  bool ring;
};

// Follows the UI's draw order. An object with both a label and a ring gives two entries, and
// without a UI service the list is empty.
std::vector<Element> Elements(Engine& engine) {
  std::vector<Element> out;
  UiSystem* ui = engine.Service<UiSystem>();
  if (!ui) return out;
  for (SceneObject* o : ui->DrawOrder(engine)) {
    RectTransform* rt = o->GetComponent<RectTransform>();
    if (!rt) continue;
    glm::vec4 r = rt->screenRect;
    // An all-zero clipRect means no clipping. Otherwise the two rectangles (x, y, width, height)
    // are intersected: (10, 10, 100, 20) clipped by (0, 0, 60, 100) leaves (10, 10, 50, 20).
    // Rectangles that don't meet get a negative size and are dropped below.
    if (rt->clipRect != glm::vec4(0.0f)) {
      const glm::vec4& c = rt->clipRect;
      const float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
      const float x1 = std::min(r.x + r.z, c.x + c.z), y1 = std::min(r.y + r.w, c.y + c.w);
      r = {x0, y0, x1 - x0, y1 - y0};
    }
    if (!(r.z > 0.0f) || !(r.w > 0.0f)) continue;
    // Rounds outwards so that no edge pixel is lost. An x of 10.9 with width 20 ends at 30.9; the
    // floor gives 10, and only the extra 1 takes the rectangle to 31.
    const glm::ivec4 rect(static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                          static_cast<int>(std::ceil(r.z)) + 1, static_cast<int>(std::ceil(r.w)) + 1);
    // Text of nothing but spaces and newlines has no ink to measure. Only the first line goes into
    // the name, which keeps each report on one row.
    if (Text* t = o->GetComponent<Text>(); t && t->Enabled() && t->text.find_first_not_of(" \n") != std::string::npos)
      out.push_back({o->Path() + " \"" + t->text.substr(0, t->text.find('\n')) + "\"", rect, false});
    if (Image* i = o->GetComponent<Image>(); i && i->Enabled() && i->fillMethod == 2 && i->color.w > 0.0f)
      out.push_back({o->Path() + " (ring)", rect, true});
  }
  return out;
}

// Fractions are cut off, not rounded.
std::string Colour(const glm::vec3& c) {
  char s[32];
  std::snprintf(s, sizeof s, "(%d, %d, %d)", static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.z));
  return s;
}

// For display only: 4.46 prints as 4.5 but still fails, because the check uses the unrounded
// ratio.
std::string Ratio(float r) {
  char s[16];
  std::snprintf(s, sizeof s, "%.1f", static_cast<double>(r));
  return s;
}

// Longer strings come back uncut, so callers that need a fixed column shorten them first.
std::string Pad(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// A backdrop to measure against, with the drawing switches that each of its frames starts from.
struct World {
  const char* name;
  FrameParts parts;
};

}  // namespace

int RunContrastProbe(const Options& options) {
  std::ifstream in(options.contrastProbe, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mainline: --contrast-probe: cannot read \"%s\"\n", options.contrastProbe.c_str());
    return ExitUsage;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
  // catches.
  const nlohmann::json doc = nlohmann::json::parse(buffer.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("states") || !doc["states"].is_array()) {
    std::fprintf(stderr, "mainline: %s: expected an object with \"states\", an array\n", options.contrastProbe.c_str());
    return ExitUsage;
  }
  const nlohmann::json& states = doc["states"];
  // Every state is checked before the engine starts, so the probe can read "name" and "steps"
  // without testing again.
  for (size_t i = 0; i < states.size(); ++i)
    if (!states[i].is_object() || !states[i].contains("name") || !states[i]["name"].is_string() ||
        !states[i].contains("steps")) {
      std::fprintf(stderr, "mainline: %s: /states/%zu: expected \"name\" and \"steps\"\n",
                   options.contrastProbe.c_str(), i);
      return ExitUsage;
    }

  // Clearing dataDir matters as much as `fresh`: StartEngine prefers a given folder and would then
  // reset the store kept there.
  Options start = options;
  start.fresh = true;
  start.dataDir.clear();
  Engine engine;
  int status = ExitOk;
  if (!StartEngineOrReport(engine, start, status)) return status;
  UseRecordingOpener(engine);

  // The black world differs from the white one only in keeping the default worldColour.
  World worlds[3] = {{"world", {}}, {"white", {}}, {"black", {}}};
  worlds[1].parts.flatWorld = worlds[2].parts.flatWorld = true;
  worlds[1].parts.worldColour = glm::vec3(1.0f);

  std::vector<std::string> failures, summaries;
  bool failed = false;
  DesktopOptions desktop;
  desktop.width = options.width > 0 ? options.width : 390;
  desktop.height = options.height > 0 ? options.height : 844;
  desktop.drawEveryFrame = false;
  // Runs inside RunDesktop, while the locals it captures are still alive.
  desktop.probe = [&](Engine& e, const std::function<Frame(const FrameParts&)>& draw) {
    std::cout << "contrast probe at " << e.screenWidth << "x" << e.screenHeight
              << ": WCAG 2 ratio of each label and ring to the pixels drawn behind it (needs " << Ratio(Needed)
              << ":1)\n"
              << Pad("state / element", 64) << "world  white  black\n";
    for (const nlohmann::json& state : states) {
      const std::string name = state["name"];
      if (!options.layoutState.empty() && name != options.layoutState) continue;
      // The scripts run in file order on one engine, and this loop resets nothing between them.
      nlohmann::json script = {{"fps", 60}, {"steps", state["steps"]}};
      std::ostringstream out;
      if (RunScript(e, script.dump(), out, options.contrastProbe + " (" + name + ")") != 0) {
        failed = true;
        std::string last = out.str();
        last = last.substr(last.rfind('{', last.size() > 1 ? last.size() - 2 : 0));
        failures.push_back(name + ": the script failed: " + last);
        continue;
      }
      std::cout << name << "\n";
      // Elements reads screen rectangles, so the layout must first catch up with what the script
      // changed.
      e.Service<UiSystem>()->ForceLayout(e);
      const std::vector<Element> elements = Elements(e);
      // Per world: the frame, without the text's glyphs, without the rings.
      Frame frames[3][3];
      // The masks mark where glyphs and rings are. One pair per state serves all three worlds,
      // since only the backdrop differs; nothing here steps the engine between draws, so the
      // frames line up.
      FrameParts textMask, ringMask;
      textMask.flatWorld = ringMask.flatWorld = true;
      textMask.maskText = true;
      ringMask.maskRings = true;
      const Frame masks[2] = {draw(textMask), draw(ringMask)};
      for (int w = 0; w < 3; ++w) {
        FrameParts noText = worlds[w].parts, noRings = worlds[w].parts;
        noText.hideTextFill = true;
        noRings.hideRings = true;
        frames[w][0] = draw(worlds[w].parts);
        frames[w][1] = draw(noText);
        frames[w][2] = draw(noRings);
      }
      // Starts above any possible ratio, as WCAG contrast ends at 21:1.
      float lowest = 100.0f;
      std::string lowestName;
      for (const Element& el : elements) {
        // Two spaces of indent and 62 padded characters match the 64 of the heading.
        std::string row = "  " + Pad(el.name.substr(0, 60), 62);
        for (int w = 0; w < 3; ++w) {
          // A ring is compared with the frame without rings under the ring mask, a label with the
          // frame without text fill under the text mask.
          const Legibility l =
              MeasureLegibility(frames[w][0], frames[w][el.ring ? 2 : 1], masks[el.ring ? 1 : 0], el.rect);
          // An element that could not be measured shows a dash and counts neither as a failure nor
          // towards the lowest ratio.
          if (!l.Measured()) {
            row += Pad("-", 7);
            continue;
          }
          row += Pad(Ratio(l.ratio), 7);
          if (l.ratio < lowest) {
            lowest = l.ratio;
            lowestName = el.name + " over the " + worlds[w].name;
          }
          if (l.ratio < Needed) {
            failed = true;
            failures.push_back("FAIL " + name + ": " + el.name + " over the " + worlds[w].name + ": " +
                               Ratio(l.ratio) + ":1, " + Colour(l.inkColour) + " on " + Colour(l.backgroundColour) +
                               ", needs " + Ratio(Needed) + ":1");
          }
        }
        std::cout << row << "\n";
      }
      summaries.push_back(Pad(name, 40) + (lowestName.empty() ? "nothing measured"
                                                               : "lowest " + Ratio(lowest) + ":1, " + lowestName));
    }
    // Low ratios don't change this result; they reach the exit status through `failed`.
    return 0;
  };
  // A desktop run that fails also fails the probe, even with no low ratio recorded.
  if (RunDesktop(engine, desktop) != 0) failed = true;
  std::cout << "\n";
  for (const std::string& s : summaries) std::cout << s << "\n";
  for (const std::string& f : failures) std::cout << f << "\n";
  std::cout << (failed ? "contrast probe: FAILED\n" : "contrast probe: every label and ring keeps 4.5:1\n");
  return failed ? ExitFailed : ExitOk;
}
#endif

}  // namespace ml
