// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The scenario probes and actions that go through engine services: animation
// parameters, the audio listener and button clicks through the UI's pointer path.
#include "platform/anim/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/object/engine.h"
#include "platform/reflect/data_value.h"
#include "platform/reflect/load_context.h"
#include "platform/scenario/scenario_probe.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widgets.h"

namespace ml {
namespace {

// Builds the probes for animator parameters, listener settings and UI rectangles, plus two pointer
// helpers that callers use directly. A probe's callbacks take their arguments from a
// ScenarioQuery, look up the object or service anew on each call, and return false on failure.
// AddServiceProbes hands the probes to the registry, where rect is the one without a write
// callback. ScenarioClick and ScenarioPointAt report through `error` instead of a query, and both
// depend on the UI service.
Animator* FindAnimator(ScenarioQuery& q) {
  SceneObject* o = q.Object();
  if (!o) return nullptr;
  Animator* a = o->GetComponent<Animator>();
  if (!a) q.Fail("object \"" + o->Path() + "\" has no Animator");
  return a;
}

// {"anim": sel, "param": "Crashed"}: an integer parameter of the object's Animator.
ScenarioProbe AnimProbe() {
  ScenarioProbe p;
  p.key = "anim";
  p.options = {"param"};
  p.selectors = {"anim"};
  p.read = [](ScenarioQuery& q, std::string& value) {
    const std::string param = q.String("param");
    // A failed "param" lookup skips FindAnimator, so the object is not looked up once the query
    // has already failed.
    Animator* a = q.Failed() ? nullptr : FindAnimator(q);
    if (!a) return false;
    value = std::to_string(a->GetInteger(param));
    return true;
  };
  p.write = [](ScenarioQuery& q, const DataValue& value) {
    const std::string param = q.String("param");
    Animator* a = q.Failed() ? nullptr : FindAnimator(q);
    if (!a) return false;
    LoadContext ctx(q.scriptName, q.engine.assets);
    int32_t v = 0;
    // The value is converted into a local first, so a value that does not convert leaves the
    // animator's parameter as it was. Errors()[0] relies on a failed LoadValue having recorded at
    // least one message.
    if (!LoadValue(value, v, ctx)) return q.Fail(ctx.Errors()[0]);
    a->SetInteger(param, v);
    return true;
  };
  return p;
}

// {"listener": "volume" | "paused" | "muted"}. Without an audio service the listener reads
// as its defaults, full volume and playing.
ScenarioProbe ListenerProbe() {
  ScenarioProbe p;
  p.key = "listener";
  p.read = [](ScenarioQuery& q, std::string& value) {
    const std::string what = q.String("listener");
    if (q.Failed()) return false;
    const AudioSystem* audio = q.engine.Service<AudioSystem>();
    const AudioListener listener = audio ? audio->listener : AudioListener();
    if (what == "volume") value = SaveValue(listener.volume);
    else if (what == "paused") value = SaveValue(listener.paused);
    else if (what == "muted") value = SaveValue(listener.muted);
    else return q.Fail(q.Value().Path() + ": expected \"volume\", \"paused\" or \"muted\"");
    return true;
  };
  p.write = [](ScenarioQuery& q, const DataValue& value) {
    const std::string what = q.String("listener");
    if (q.Failed()) return false;
    AudioSystem* audio = q.engine.Service<AudioSystem>();
    // Reading can fall back on defaults, but a write would have nowhere to go, so it fails rather
    // than being dropped silently.
    if (!audio) return q.Fail("this build has no audio service, so the listener cannot be set");
    LoadContext ctx(q.scriptName, q.engine.assets);
    bool ok = false;
    // LoadValue writes straight into the service's own listener, so no separate store step
    // follows.
    if (what == "volume") ok = LoadValue(value, audio->listener.volume, ctx);
    else if (what == "paused") ok = LoadValue(value, audio->listener.paused, ctx);
    else if (what == "muted") ok = LoadValue(value, audio->listener.muted, ctx);
    else return q.Fail(q.Value().Path() + ": expected \"volume\", \"paused\" or \"muted\"");
    // The || evaluates Errors()[0] only after a failed load, when there is a message to fetch.
    return ok || q.Fail(ctx.Errors()[0]);
  };
  return p;
}

// {"rect": sel}: where a UI object lies on the screen after a fresh layout, as
// [x, y, width, height] in pixels from the top left.
ScenarioProbe RectProbe() {
  ScenarioProbe p;
  p.key = "rect";
  p.selectors = {"rect"};
  p.read = [](ScenarioQuery& q, std::string& value) {
    SceneObject* o = q.Object(nullptr, true);
    if (!o) return false;
    const RectTransform* rt = o->GetComponent<RectTransform>();
    if (!rt) return q.Fail("object \"" + o->Path() + "\" has no RectTransform");
    UiSystem* ui = q.engine.Service<UiSystem>();
    if (!ui) return q.Fail("this build has no UI service, so nothing is laid out");
    // Layout must run before screenRect is read, or the result could miss changes made by earlier
    // steps.
    ui->ForceLayout(q.engine);
    value = SaveValue(rt->screenRect);
    return true;
  };
  return p;
}

}  // namespace

void AddServiceProbes(ScenarioProbes& probes) {
  probes.Add(AnimProbe());
  probes.Add(ListenerProbe());
  probes.Add(RectProbe());
}

bool ScenarioClick(Engine& engine, SceneObject& object, std::string& error) {
  UiSystem* ui = engine.Service<UiSystem>();
  if (!ui) {
    error = "this build has no UI service, so \"" + object.Path() + "\" cannot be clicked";
    return false;
  }
  // Tested before the click so that an inactive object gets its own message instead of the list of
  // possible causes below.
  if (!object.ActiveInHierarchy()) {
    error = "\"" + object.Path() + "\" cannot be clicked: it is inactive";
    return false;
  }
  if (!ui->Click(object)) {
    error = "\"" + object.Path() +
            "\" cannot be clicked: it is not the widget hit at its centre (hidden canvas, covered, "
            "no hit target) or it is not interactable";
    return false;
  }
  return true;
}

}  // namespace ml

namespace ml {

// Gives the centre of `object` in `point`. With `pressed` false the position is enough; with it
// true the object must also be what the pointer would hit there. `point` is already set when that
// last test fails, so callers must go by the return value.
bool ScenarioPointAt(Engine& engine, SceneObject& object, bool pressed, glm::vec2& point, std::string& error) {
  UiSystem* ui = engine.Service<UiSystem>();
  const RectTransform* rt = object.GetComponent<RectTransform>();
  if (!ui || !rt) {
    // When both the service and the RectTransform are missing, the message names the missing UI.
    error = "\"" + object.Path() + "\" is not on the screen: " + (ui ? "it has no RectTransform" : "this build has no UI");
    return false;
  }
  if (!object.ActiveInHierarchy()) {
    error = "\"" + object.Path() + "\" is inactive";
    return false;
  }
  ui->ForceLayout(engine);
  point = rt->ScreenCentre();
  if (!pressed) return true;
  // Climbs from the widget that was hit through its parents, so a hit on a label inside a button
  // counts as a hit on the button. With no hit at all the loop body never runs and the error below
  // is reported.
  for (SceneObject* o = ui->HitTest(engine, point); o; o = o->Parent())
    if (o == &object) return true;
  error = "\"" + object.Path() + "\" cannot be dragged: it is not the widget hit at its centre (hidden canvas, covered, no hit target)";
  return false;
}

}  // namespace ml
