// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The scenario probes of the comfort and access services: captions, vibration and
// the height labels are set at.
#include "platform/object/engine.h"
#include "platform/reflect/data_value.h"
#include "platform/reflect/field_codec.h"
#include "platform/scenario/scenario_probe.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

void AddAccessProbes(ScenarioProbes& probes) {
  // {"caption": "current"} the caption on screen now ("" when none); "posted": how many so far.
  ScenarioProbe caption;
  caption.key = "caption";
  caption.read = [](ScenarioQuery& q, std::string& value) {
    const std::string what = q.Value().AsString();
    const Captions& c = q.engine.captions;
    if (what == "current") value = SaveValue(c.Current(q.engine.time.realTime));
    else if (what == "posted") value = SaveValue(c.Posted());
    else return q.Fail(q.request.Path() + "/caption: expected \"current\" or \"posted\"");
    return true;
  };
  probes.Add(caption);

  // {"haptics": "pulses"} vibrations asked for so far; "last": the last one's length in ms.
  ScenarioProbe haptics;
  haptics.key = "haptics";
  haptics.read = [](ScenarioQuery& q, std::string& value) {
    const std::string what = q.Value().AsString();
    if (what == "pulses") value = SaveValue(q.engine.haptics.Pulses());
    else if (what == "last") value = SaveValue(q.engine.haptics.LastMilliseconds());
    else return q.Fail(q.request.Path() + "/haptics: expected \"pulses\" or \"last\"");
    return true;
  };
  probes.Add(haptics);

  // {"textPixels": sel} the height in screen pixels the object's label is asked for:
  // its size x the player's text size (the drawn label may be smaller where its
  // rectangle has no room).
  ScenarioProbe textPixels;
  textPixels.key = "textPixels";
  textPixels.selectors = {"textPixels"};
  textPixels.read = [](ScenarioQuery& q, std::string& value) {
    SceneObject* o = q.Object();
    if (!o) return false;
    const Text* text = o->GetComponent<Text>();
    const RectTransform* rt = o->GetComponent<RectTransform>();
    if (!text || !rt) return q.Fail(q.request.Path() + "/textPixels: \"" + o->Path() + "\" has no label");
    value = SaveValue(text->PixelSize(*rt, q.engine.screenWidth, q.engine.screenHeight) * q.engine.textScale);
    return true;
  };
  probes.Add(textPixels);
}

}  // namespace ml
