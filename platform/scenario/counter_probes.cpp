// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The scenario probes that count past events (log lines, objects created, sound
// sources started) since the script began or since a "mark" step.
#include "platform/reflect/data_value.h"
#include "platform/scenario/scenario_probe.h"
#include "platform/scenario/scenario_record.h"

namespace ml {
namespace {

using Table = std::map<std::string, long long> ScenarioRecord::Counts::*;

// The counts at the read's "since" mark (the script's start without one), or null after Fail.
const ScenarioRecord::Counts* Then(ScenarioQuery& q) {
  if (!q.record) {
    q.Fail("counts of past events are kept only while a script runs");
    return nullptr;
  }
  std::string mark;
  if (q.request.Has("since")) {
    mark = q.String("since");
    if (q.Failed()) return nullptr;
  }
  const ScenarioRecord::Counts* then = q.record->At(mark);
  if (!then) q.Fail(q.request.Member("since").Path() + ": no mark named \"" + mark + "\" was set");
  return then;
}

ScenarioProbe CountOf(const char* key, Table table, const char* what) {
  ScenarioProbe p;
  p.key = key;
  p.options = {"since"};
  p.read = [table, what](ScenarioQuery& q, std::string& value) {
    const DataValue v = q.Value();
    if (!v.IsString() || v.AsString().empty()) return q.Fail(v.Path() + ": expected " + what);
    const ScenarioRecord::Counts* then = Then(q);
    if (!then) return false;
    value = std::to_string(ScenarioRecord::Since(q.record->Now(), *then, table, v.AsString()));
    return true;
  };
  return p;
}

// {"soundsStarted": true}, {"soundsStarted": "Coin Sound"} (by the source's object
// name) or {"soundsStarted": true, "clip": "audio/coin.clip.json"}.
ScenarioProbe SoundsStartedProbe() {
  ScenarioProbe p;
  p.key = "soundsStarted";
  p.options = {"since", "clip"};
  p.read = [](ScenarioQuery& q, std::string& value) {
    const DataValue v = q.Value();
    const bool byName = v.IsString() && !v.AsString().empty();
    if (!byName && !(v.IsBool() && v.AsBool()))
      return q.Fail(v.Path() + ": expected true (every source) or the name of the sources' object");
    if (byName && q.request.Has("clip"))
      return q.Fail(v.Path() + ": count by the sources' object name or by \"clip\", not both");
    const std::string clip = q.request.Has("clip") ? q.String("clip") : std::string();
    const ScenarioRecord::Counts* then = q.Failed() ? nullptr : Then(q);
    if (!then) return false;
    const ScenarioRecord::Counts& now = q.record->Now();
    long long n = now.sounds - then->sounds;
    if (byName) n = ScenarioRecord::Since(now, *then, &ScenarioRecord::Counts::soundsByObject, v.AsString());
    else if (!clip.empty()) n = ScenarioRecord::Since(now, *then, &ScenarioRecord::Counts::soundsByClip, clip);
    value = std::to_string(n);
    return true;
  };
  return p;
}

}  // namespace

void AddCounterProbes(ScenarioProbes& probes) {
  probes.Add(CountOf("logged", &ScenarioRecord::Counts::logged, "the text of a log line (any part of it)"));
  probes.Add(CountOf("created", &ScenarioRecord::Counts::created, "an object name such as \"Coin(Clone)\""));
  probes.Add(SoundsStartedProbe());
}

}  // namespace ml
