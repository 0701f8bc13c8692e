// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// --layout-check FILE: reaches each state of FILE through the real game with a
// scenario script, lays its screens out at every screen shape below and checks
// them against the layout rules (platform/ui/layout_check.h); prints a table of
// states and shapes and exits 1 when any rule is broken.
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
#include "platform/backend/font_metrics.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/ui_system.h"
#endif

namespace ml {

#ifdef MAINLINE_HAS_DESKTOP
namespace {

// A screen in CSS pixels, its pixel ratio and the safe-area insets (CSS pixels:
// left, top, right, bottom) a device of that shape has: tall phones a notch and a
// home bar, tablets a status bar and a home bar, desktop windows none.
struct Shape {
  // Printed in the list of shapes and in each problem line. The "desk" suffix tells the 1024x768
  // window from the tablet of the same size.
  const char* name;
  int width, height;
  float ratio;
  glm::vec4 insets;
  // Goes into LayoutRules as it stands, next to the pixel ratio. Unlike the size and insets, it is
  // not multiplied by the ratio here.
  float minTarget;
};

constexpr glm::vec4 NotchPortrait{0, 47, 0, 34};
// Held sideways, the notch's 47 applies to both the left and the right, so the shape holds
// whichever way the phone was turned.
constexpr glm::vec4 NotchLandscape{47, 0, 47, 21};
constexpr glm::vec4 TabletBars{0, 24, 0, 20};

// The order matters twice: a shape's index plus one is its column number in the table, and
// Shapes[1] is the screen the scripts run on.
const Shape Shapes[] = {
    {"360x640", 360, 640, 3, {0, 0, 0, 0}, 44},       {"390x844", 390, 844, 3, NotchPortrait, 44},
    {"412x915", 412, 915, 3, NotchPortrait, 44},      {"360x800", 360, 800, 3, NotchPortrait, 44},
    {"430x932", 430, 932, 3, NotchPortrait, 44},      {"640x360", 640, 360, 3, {0, 0, 0, 0}, 44},
    {"844x390", 844, 390, 3, NotchLandscape, 44},     {"915x412", 915, 412, 3, NotchLandscape, 44},
    {"800x360", 800, 360, 3, NotchLandscape, 44},     {"932x430", 932, 430, 3, NotchLandscape, 44},
    {"768x1024", 768, 1024, 2, TabletBars, 44},       {"1024x768", 1024, 768, 2, TabletBars, 44},
    {"1280x720 desk", 1280, 720, 1, {0, 0, 0, 0}, 32}, {"1920x1080 desk", 1920, 1080, 1, {0, 0, 0, 0}, 32},
    {"2560x1440 desk", 2560, 1440, 1, {0, 0, 0, 0}, 32}, {"1024x768 desk", 1024, 768, 1, {0, 0, 0, 0}, 32},
};

// Turns CSS pixels into the device pixels the engine works in. For 390x844 at ratio 3 the screen
// becomes 1170x2532, and the insets 0, 47, 0, 34 become 0, 141, 0, 102.
void Apply(Engine& engine, const Shape& s) {
  engine.screenWidth = static_cast<int>(static_cast<float>(s.width) * s.ratio);
  engine.screenHeight = static_cast<int>(static_cast<float>(s.height) * s.ratio);
  engine.safeInsets = s.insets * s.ratio;
}

// Pads but does not cut: text already at or over the width comes back unchanged, so a state name
// longer than 22 characters shifts its row to the right.
std::string Pad(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

}  // namespace

// Gives ExitUsage for a file that cannot be read or has the wrong form, and ExitFailed for a
// failed script or a broken rule. The table is printed after the last state, so an early return
// prints none of it.
int RunLayoutCheck(const Options& options) {
  std::ifstream in(options.layoutCheck, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mainline: --layout-check: cannot read \"%s\"\n", options.layoutCheck.c_str());
    return ExitUsage;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  // The last argument turns exceptions off: a syntax error gives a discarded value, which the next
  // test catches.
  const nlohmann::json doc = nlohmann::json::parse(buffer.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("states") || !doc["states"].is_array()) {
    std::fprintf(stderr, "mainline: %s: expected an object with \"states\", an array\n", options.layoutCheck.c_str());
    return ExitUsage;
  }

  std::vector<std::string> rows, details;
  bool failed = false;
  for (size_t i = 0; i < doc["states"].size(); ++i) {
    const nlohmann::json& state = doc["states"][i];
    // The form is checked before the --state filter, so a malformed entry ends the run even when
    // another state was asked for.
    if (!state.is_object() || !state.contains("name") || !state["name"].is_string() || !state.contains("steps")) {
      std::fprintf(stderr, "mainline: %s: /states/%zu: expected \"name\" and \"steps\"\n", options.layoutCheck.c_str(), i);
      return ExitUsage;
    }
    const std::string name = state["name"];
    if (!options.layoutState.empty() && name != options.layoutState) continue;
    // Each state starts from an empty store with no folder named, so progress saved by the player
    // or by an earlier state cannot change what the script reaches. Other options, such as
    // --text-size, carry over.
    Options start = options;
    start.fresh = true;
    start.dataDir.clear();
    // A new engine for each state, so nothing one script did is left over for the next.
    Engine engine;
    int status = ExitOk;
    if (!StartEngineOrReport(engine, start, status)) return status;
    // The script always plays at 390x844, whatever --width and --height say; the other shapes come
    // in only once the state is reached.
    Apply(engine, Shapes[1]);
    FontMetrics metrics;
    if (!LoadUiFontMetrics(engine, metrics)) {
      std::fprintf(stderr, "mainline: --layout-check: no font to measure text with\n");
      return ExitFailed;
    }
    nlohmann::json script = {{"fps", 60}, {"steps", state["steps"]}};
    std::ostringstream out;
    std::string row = Pad(name, 22);
    // The script's output is caught in a string to keep it out of the table. A failure is recorded
    // and the loop goes on, so one broken script does not hide the results of later states.
    if (RunScript(engine, script.dump(), out, options.layoutCheck + " (" + name + ")") != 0) {
      failed = true;
      std::string last = out.str();
      last = last.substr(last.rfind('{', last.size() > 1 ? last.size() - 2 : 0));
      rows.push_back(row + "the script failed");
      details.push_back(name + ": " + last);
      continue;
    }
    // The script is not run again for each shape: the one state it reached is laid out anew at
    // every size.
    for (const Shape& shape : Shapes) {
      Apply(engine, shape);
      LayoutRules rules;
      rules.pixelRatio = shape.ratio;
      rules.minTarget = shape.minTarget;
      const std::vector<LayoutProblem> problems = CheckLayout(engine, rules, metrics.View());
      // Both words fill six characters, the width of the column headings printed below.
      row += problems.empty() ? "pass  " : "FAIL  ";
      for (const LayoutProblem& p : problems) {
        std::string objects;
        for (const std::string& o : p.objects) objects += (objects.empty() ? "" : ", ") + o;
        details.push_back(name + " @ " + shape.name + ": " + p.rule + ": " + objects);
      }
      failed = failed || !problems.empty();
    }
    rows.push_back(row);
  }

  std::cout << "screen shapes (CSS px at a pixel ratio):";
  // A new line starts at every fourth shape, that is before numbers 1, 5, 9 and 13.
  for (size_t k = 0; k < std::size(Shapes); ++k)
    std::cout << (k % 4 ? ", " : "\n  ") << k + 1 << " " << Shapes[k].name << " @" << Shapes[k].ratio;
  std::cout << "\n\n";
  std::cout << Pad("state", 22);
  for (size_t k = 0; k < std::size(Shapes); ++k) std::cout << Pad(std::to_string(k + 1), 6);
  std::cout << "\n";
  for (const std::string& r : rows) std::cout << r << "\n";
  if (!details.empty()) std::cout << "\n";
  for (const std::string& d : details) std::cout << d << "\n";
  std::cout << (failed ? "layout check: FAILED\n" : "layout check: every state passes at every shape\n");
  return failed ? ExitFailed : ExitOk;
}
#endif

}  // namespace ml
