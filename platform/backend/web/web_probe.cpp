// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// What the page's console and the browser tests can ask the running game, between
// two animation frames: scenario scripts (README, "Scenario runner") and where a UI
// object is on the screen. Called from JavaScript as Module.ccall(...).
#include <emscripten/emscripten.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "platform/backend/font_metrics.h"
#include "platform/object/engine.h"
#include "platform/reflect/data_value.h"
#include "platform/scenario/object_selector.h"
#include "platform/scenario/scenario_runner.h"
#include "platform/scene/json_text.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace {
// The last answer; valid until the next call.
std::string answer;
}  // namespace

extern "C" {

// Runs a scenario script on the running game and returns its JSON lines. A script
// of reads, sets and stored keys steps no frame; "run" and "frames" step the engine
// at once, outside the page's loop.
EMSCRIPTEN_KEEPALIVE const char* ml_web_script(const char* script) {
  if (!ml::Engine::HasCurrent()) return "{\"result\":\"failed\",\"error\":\"the game has not started\"}\n";
  std::ostringstream out;
  ml::RunScript(ml::Engine::Current(), script ? script : "", out, "page");
  answer = out.str();
  return answer.c_str();
}

// The screen rectangle of the UI object a scenario selector names ("/Canvas/Pause",
// {"type": "AxisHoldButton"}; as JSON text) on a fresh layout, as "x y w h" in
// canvas pixels from the top left; "" when no active object with a RectTransform
// matches.
EMSCRIPTEN_KEEPALIVE const char* ml_web_ui_rect(const char* selectorJson) {
  answer.clear();
  if (!ml::Engine::HasCurrent() || !selectorJson) return answer.c_str();
  ml::Engine& engine = ml::Engine::Current();
  nlohmann::json doc;
  std::string error;
  ml::ObjectSelector selector;
  if (!ml::ParseJsonText(selectorJson, doc, error) ||
      !ml::ObjectSelector::Parse(ml::DataValue(&doc, "/selector"), selector, error))
    return answer.c_str();
  ml::SceneObject* object = selector.Find(engine, false, error);
  ml::UiSystem* ui = engine.Service<ml::UiSystem>();
  if (!object || !ui || !object->ActiveInHierarchy()) return answer.c_str();
  const ml::RectTransform* rt = object->GetComponent<ml::RectTransform>();
  if (!rt) return answer.c_str();
  ui->ForceLayout(engine);
  char text[128];
  std::snprintf(text, sizeof text, "%g %g %g %g", static_cast<double>(rt->screenRect.x),
                static_cast<double>(rt->screenRect.y), static_cast<double>(rt->screenRect.z),
                static_cast<double>(rt->screenRect.w));
  answer = text;
  return answer.c_str();
}

// The layout rules (platform/ui/layout_check.h) on what the screen shows now, at
// `pixelRatio` canvas pixels a CSS pixel and controls at least `minTarget` CSS px:
// one line per broken rule ("rule: object, object"), "" when every rule holds.
EMSCRIPTEN_KEEPALIVE const char* ml_web_layout_check(float pixelRatio, float minTarget) {
  answer.clear();
  if (!ml::Engine::HasCurrent()) return answer.c_str();
  ml::Engine& engine = ml::Engine::Current();
  static ml::FontMetrics metrics;
  static bool loaded = ml::LoadUiFontMetrics(engine, metrics);
  if (!loaded) return "no font to measure text with";
  ml::LayoutRules rules;
  rules.pixelRatio = pixelRatio;
  rules.minTarget = minTarget;
  for (const ml::LayoutProblem& p : ml::CheckLayout(engine, rules, metrics.View())) {
    answer += p.rule + ":";
    for (const std::string& o : p.objects) answer += " " + o;
    answer += "\n";
  }
  return answer.c_str();
}

// The path of the button a tap at canvas pixel (x, y) would press (the hit widget or
// its nearest parent with a Button), or "" when there is none: the page checks that
// its own controls cover no button of the game.
EMSCRIPTEN_KEEPALIVE const char* ml_web_button_at(float x, float y) {
  answer.clear();
  if (!ml::Engine::HasCurrent()) return answer.c_str();
  ml::Engine& engine = ml::Engine::Current();
  ml::UiSystem* ui = engine.Service<ml::UiSystem>();
  for (ml::SceneObject* o = ui ? ui->HitTest(engine, glm::vec2(x, y)) : nullptr; o; o = o->Parent()) {
    if (o->GetComponent<ml::Button>()) {
      answer = o->Path();
      break;
    }
  }
  return answer.c_str();
}

}  // extern "C"
