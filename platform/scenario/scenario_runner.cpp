// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The scenario runner: checks a whole script, then runs its steps in order on the
// real engine, stepping frames of 1/fps seconds. Reads and sets go through the
// probes (scenario_probe.h); calls through the reflection's declared operations;
// clicks through the UI's pointer path.
#include "platform/scenario/scenario_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/data_value.h"
#include "platform/reflect/event_list.h"
#include "platform/reflect/type_registry.h"
#include "platform/scenario/object_selector.h"
#include "platform/scenario/scenario_probe.h"
#include "platform/scenario/scenario_record.h"
#include "platform/scene/json_text.h"
#include "platform/ui/ui_system.h"

namespace ml {
namespace {

using nlohmann::json;
using Line = nlohmann::ordered_json;

// Each step is an object with one of these members, plus the listed extras.
struct StepKind {
  // Both the member that selects the kind in a step and the text compared by FindKind.
  const char* name;
  // Members allowed beside the kind's own. KindOf also uses them to tell which of two kind names
  // in a step is the real kind.
  std::vector<std::string> extras;
};

const std::vector<StepKind>& StepKinds() {
  // Built once and never changed, so the StepKind pointers that FindKind hands out stay valid. A
  // new kind needs an entry here, its checks in CheckStep and a branch in RunStep.
  static const std::vector<StepKind> kinds = {
      {"store", {}},          {"load", {}},           {"run", {}},  {"frames", {}},
      {"run_until", {"timeout"}}, {"axis", {"value"}}, {"call", {}}, {"click", {"frames"}},
      {"set", {"value"}},     {"read", {}},           {"expect", {}},
      {"screen", {}},         {"mark", {}},           {"drag", {"to", "by", "seconds"}},
      {"remember", {"as"}},
  };
  return kinds;
}

std::string KindList() {
  std::string s;
  for (const StepKind& k : StepKinds()) s += (s.empty() ? "" : ", ") + std::string(k.name);
  return s;
}

// Nothing inside is escaped: this is for message text, not for building JSON.
std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// A JSON integer that fits a 32-bit int (large unsigned ones included in the check).
bool FitsInt32(const json& v) {
  // The parser stores non-negative integers as unsigned, so 2147483648 is refused here. Comparing
  // as uint64_t matters for values above the signed 64-bit range, which would turn negative if
  // read as long long.
  if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  return v.is_number_integer() && v.get<long long>() >= std::numeric_limits<int32_t>::min() &&
         v.get<long long>() <= std::numeric_limits<int32_t>::max();
}

bool IsComparator(const std::string& key) {
  return key == "equals" || key == "near" || key == "less" || key == "greater" || key == "contains";
}

// Numbers compare by value whether written with a fraction or not; other values by
// kind and content.
bool SameValue(const json& a, const json& b) {
  // Makes 2 equal to 2.0, since a probe may write a whole number either way.
  if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    // Elements go through SameValue again, so [1, 2] equals [1.0, 2.0] at any depth.
    for (size_t i = 0; i < a.size(); ++i)
      if (!SameValue(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object() && b.is_object()) {
    // With equal sizes, finding each key of `a` in `b` is enough to prove that the key sets are
    // the same.
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it)
      if (!b.contains(it.key()) || !SameValue(*it, b[it.key()])) return false;
    return true;
  }
  // Left for strings, booleans, null and values of different kinds; a number never equals a string
  // or a boolean here.
  return a == b;
}

// Numbers within `tolerance`, the limit included, or arrays of one length that are near element by
// element. Any other pairing is simply not near, so a read of an unexpected kind fails the
// comparison instead of throwing.
bool Near(const json& a, const json& b, double tolerance) {
  if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= tolerance;
  if (a.is_array() && b.is_array() && a.size() == b.size()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!Near(a[i], b[i], tolerance)) return false;
    return true;
  }
  return false;
}

// A substring test for two strings and a membership test for an array. Members are compared with
// SameValue, so [1, 2.0] contains 2. An object or a number contains nothing.
bool Contains(const json& a, const json& b) {
  if (a.is_string() && b.is_string()) return a.get<std::string>().find(b.get<std::string>()) != std::string::npos;
  if (a.is_array())
    return std::any_of(a.begin(), a.end(), [&b](const json& e) { return SameValue(e, b); });
  return false;
}

// The pointer of drag steps, apart from fingers, the mouse and scripted clicks.
constexpr int DragPointerId = -2;

std::string Names(const std::set<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : ", ") + Quote(n);
  return s;
}

// Counts what happens while a script runs: log lines, objects joining the engine,
// sound sources starting. The hooks go when the run ends.
class Watch {
 public:
  // The hooks hold `record` by reference, so it must outlive this object. In Run it does: the
  // record is a member of the runner and the watch is a local.
  Watch(Engine& engine, ScenarioRecord& record) : engine(engine) {
    Log::SetListener([&record](std::string_view line) { record.OnLog(line); });
    engine.objectCreated = [&record](const SceneObject& o) { record.OnCreated(o.name); };
    // A build may have no audio service; sounds are then not counted and the rest works as usual.
    if (AudioSystem* audio = engine.Service<AudioSystem>())
      audio->sourceStarted = [&record](const AudioSource& source) {
        // A source can be without an owner or a clip; both become empty strings rather than a null
        // access.
        record.OnSoundStarted(source.OwnerPtr() ? source.OwnerPtr()->name : std::string(),
                              source.clip ? source.clip->path : std::string());
      };
  }
  // Clears each hook, since they would otherwise go on writing to a record that is destroyed with
  // the runner. Hooks that were set before the run are not put back.
  ~Watch() {
    Log::SetListener(nullptr);
    engine.objectCreated = nullptr;
    if (AudioSystem* audio = engine.Service<AudioSystem>()) audio->sourceStarted = nullptr;
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

 private:
  Engine& engine;
};

// Runs one script once. Run parses the text into `doc`, CheckScript walks all the steps without
// touching the scene, and RunStep then carries them out in order, stopping at the first failure.
// Checking also prepares the run: it sets `fps`, registers the log texts to count and collects the
// names of marks and remembered values. The run steps rely on this and index members, parse
// selectors and follow probe pointers without testing them again, so a check removed above must be
// replaced below.
class ScriptRunner {
 public:
  ScriptRunner(Engine& engine, std::ostream& out, const std::string& scriptName)
      : engine(engine), out(out), scriptName(scriptName) {}

  // Returns 0 when every step passed and 1 otherwise. Either way the last line written is a
  // "result" line.
  int Run(const std::string& text) {
    std::string error;
    // Step -1 and an empty kind keep "step" and "kind" out of the result line, as the failure
    // belongs to no step.
    if (!ParseJsonText(text, doc, error)) return Abort(-1, "", scriptName + ": " + error);
    // Fail has stored the step and kind of the bad step, because CheckScript itself returns only
    // false and a message.
    if (!CheckScript(error)) return Abort(failedStep, failedKind, error);
    // Made after the check, when every text to count is known, and before the first step, so
    // nothing the steps cause is missed. Its destructor removes the hooks on both ways out of the
    // loop.
    const Watch watch(engine, record);
    const json& steps = doc["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
      const int index = static_cast<int>(i);
      const std::string kind = KindOf(steps[i]);
      if (!RunStep(steps[i], kind, index, error)) return Abort(index, kind, error);
    }
    Line done;
    done["result"] = "passed";
    done["steps"] = steps.size();
    done["frames"] = frames;
    // Scenario time, from the frames stepped, not the time the run took.
    done["seconds"] = static_cast<double>(frames) / fps;
    WriteLine(done);
    return 0;
  }

 private:
  // ---- checking ------------------------------------------------------------------

  bool CheckScript(std::string& error) {
    if (!doc.is_object()) return Fail(-1, "", "/", "a script is an object {\"fps\": 60, \"steps\": [...]}", error);
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "fps" && it.key() != "steps" && it.key() != "comment")
        return Fail(-1, "", "/" + it.key(), "unknown key (a script has \"fps\", \"steps\" and \"comment\")", error);
    if (doc.contains("fps")) {
      const json& f = doc["fps"];
      // The limits keep the frame time between 1 second and 1 millisecond, and rule out a division
      // by zero in StepFrames.
      if (!f.is_number() || f.get<double>() < 1.0 || f.get<double>() > 1000.0)
        return Fail(-1, "", "/fps", "expected frames per second from 1 to 1000", error);
      fps = f.get<double>();
    }
    if (!doc.contains("steps") || !doc["steps"].is_array())
      return Fail(-1, "", "/steps", "a script needs an array of steps", error);
    const json& steps = doc["steps"];
    // Steps must be checked in order: a mark or a remembered name becomes known when its step is
    // checked, so only later steps can refer to it.
    for (size_t i = 0; i < steps.size(); ++i)
      if (!CheckStep(steps[i], static_cast<int>(i), error)) return false;
    return true;
  }

  // Finds the kind, refuses members the kind does not take, then checks the kind's value and
  // extras. Branches that know a more exact path return through Fail themselves; the others set
  // `ok` and `problem` and leave the path to the end of the method.
  bool CheckStep(const json& step, int index, std::string& error) {
    const std::string path = "/steps/" + std::to_string(index);
    if (!step.is_object()) return Fail(index, "", path, "a step is an object such as {\"run\": 1.5}", error);
    const std::string kind = KindOf(step);
    if (kind.empty()) {
      std::string keys;
      for (auto it = step.begin(); it != step.end(); ++it) keys += (keys.empty() ? "" : ", ") + Quote(it.key());
      return Fail(index, "", path,
                  "no step kind among " + (keys.empty() ? std::string("no keys") : keys) + " (expected one of " +
                      KindList() + ")",
                  error);
    }
    const StepKind* k = FindKind(kind);
    for (auto it = step.begin(); it != step.end(); ++it) {
      const std::string& key = it.key();
      if (key == kind || key == "comment") continue;
      const bool extra = std::find(k->extras.begin(), k->extras.end(), key) != k->extras.end();
      // Tells a second kind from a plain unknown key, for a clearer message. {"run": 1, "read":
      // {}} gets "found both", while {"run": 1, "speed": 2} gets "unknown key".
      if (!extra && FindKind(key))
        return Fail(index, kind, path, "a step has one kind; found both " + Quote(kind) + " and " + Quote(key), error);
      if (!extra) return Fail(index, kind, path + "/" + key, "unknown key for a " + Quote(kind) + " step", error);
    }
    const json& v = step[kind];
    // For example "/steps/3/click", counting steps from 0.
    const std::string at = path + "/" + kind;
    std::string problem;
    bool ok = true;
    if (kind == "store") ok = CheckStore(v, at, problem);
    else if (kind == "load") ok = CheckLoad(v, problem);
    else if (kind == "run") ok = CheckSeconds(v, false, problem);
    else if (kind == "frames") ok = CheckCount(v, 0, problem);
    else if (kind == "run_until") {
      ok = CheckCondition(v, at, problem);
      if (ok && (!step.contains("timeout") || !CheckSeconds(step["timeout"], true, problem))) {
        // `problem` is still empty when "timeout" is missing, as CheckSeconds did not run; a bad
        // value has its own message.
        if (problem.empty()) problem = "a run_until step needs a \"timeout\" in seconds";
        return Fail(index, kind, path + "/timeout", problem, error);
      }
    } else if (kind == "axis") {
      ok = v.is_string() && !v.get<std::string>().empty();
      if (!ok) problem = "expected the name of an axis such as \"Horizontal\"";
      else if (!step.contains("value") || !step["value"].is_number())
        return Fail(index, kind, path + "/value", "an axis step needs a number \"value\" in -1..1", error);
    } else if (kind == "call") ok = CheckCall(v, at, problem);
    else if (kind == "click") {
      ObjectSelector s;
      // The parsed selector is thrown away: this only proves that it is well formed. Whether the
      // object exists is asked when the step runs, since earlier steps may create it.
      ok = ObjectSelector::Parse(DataValue(&v, at), s, problem);
      if (ok && step.contains("frames") && !CheckCount(step["frames"], 1, problem))
        return Fail(index, kind, path + "/frames", problem, error);
    } else if (kind == "set") {
      const ScenarioProbe* probe = nullptr;
      ok = CheckRead(v, at, probe, problem);
      // CheckRead returned true, so `probe` is not null here. An empty `write` marks a probe that
      // is read only.
      if (ok && !probe->write) {
        ok = false;
        problem = Quote(probe->key) + " can be read but not set";
      }
      if (ok && !step.contains("value")) return Fail(index, kind, path, "a set step needs a \"value\"", error);
    } else if (kind == "read") {
      const ScenarioProbe* probe = nullptr;
      ok = CheckRead(v, at, probe, problem);
    } else if (kind == "expect") ok = CheckCondition(v, at, problem);
    else if (kind == "screen") ok = CheckScreenSize(v, problem);
    else if (kind == "drag") {
      // The path passed on is empty because CheckPoint puts the path in its message.
      if (!CheckPoint(v, at, problem)) return Fail(index, kind, "", problem, error);
      // Equal answers mean both members or neither; exactly one must be there.
      if (step.contains("to") == step.contains("by"))
        return Fail(index, kind, path, "a drag goes \"to\" a point or object, or \"by\" [dx, dy]: give one", error);
      if (step.contains("to") && !CheckPoint(step["to"], path + "/to", problem))
        return Fail(index, kind, "", problem, error);
      if (step.contains("by") && !IsPixelPair(step["by"]))
        return Fail(index, kind, path + "/by", "expected [dx, dy] in pixels", error);
      if (step.contains("seconds") && !CheckSeconds(step["seconds"], false, problem))
        return Fail(index, kind, path + "/seconds", problem, error);
    } else if (kind == "remember") {
      const ScenarioProbe* probe = nullptr;
      ok = CheckRead(v, at, probe, problem);
      if (ok && !(step.contains("as") && step["as"].is_string() && !step["as"].get<std::string>().empty()))
        return Fail(index, kind, path + "/as", "a remember step needs the name to keep the value under in \"as\"",
                    error);
      // Registered with null as a placeholder, so that later steps may name it; the value comes
      // when the step runs. It is added after CheckRead, so a step cannot refer to a name that it
      // introduces itself.
      if (ok) remembered.emplace(step["as"].get<std::string>(), json());
    }
    else if (kind == "mark") {
      ok = v.is_string() && !v.get<std::string>().empty();
      // From here on, reads in later steps may use this name in "since".
      if (ok) marks.insert(v.get<std::string>());
      else problem = "expected the name of the mark, such as \"before the crash\"";
    }
    // CheckRead, CheckCondition and others start their messages with a path of their own; `at` is
    // added only to those that do not, so no message carries two.
    if (!ok) return Fail(index, kind, problem.rfind("/", 0) == 0 ? "" : at, problem, error);
    return true;
  }

  bool CheckStore(const json& v, const std::string& at, std::string& problem) {
    if (!v.is_object() || v.empty()) {
      problem = "expected an object of keys and numbers, {\"Currency\": 500, \"Volume\": 0.5}";
      return false;
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
      // Whole numbers must fit 32 bits because RunStep narrows them for SetInt. A number with a
      // fraction, even 1.0, goes to SetFloat instead.
      if (!FitsInt32(*it) && !it->is_number_float()) {
        problem = at + "/" + it.key() + ": a stored key holds a 32-bit integer or a number with a fraction";
        return false;
      }
    }
    return true;
  }

  // Checks against the build list, by name or by index. With 3 scenes the indices 0 to 2 pass; the
  // message lists the names in build order.
  bool CheckLoad(const json& v, std::string& problem) {
    const std::vector<std::string>& list = engine.BuildList();
    std::string names;
    for (const std::string& n : list) names += (names.empty() ? "" : ", ") + n;
    if (v.is_string()) {
      if (std::find(list.begin(), list.end(), v.get<std::string>()) != list.end()) return true;
      problem = "scene " + Quote(v.get<std::string>()) + " is not in the build list (" + names + ")";
      return false;
    }
    if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < static_cast<long long>(list.size()))
      return true;
    // The size is made signed before 1 is taken away, so an empty list gives -1 and not a huge
    // unsigned number.
    problem = "expected a scene name or a build index from 0 to " + std::to_string(static_cast<int>(list.size()) - 1) +
              " (" + names + ")";
    return false;
  }

  static bool IsPixelPair(const json& v) {
    return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number() &&
           std::isfinite(v[0].get<double>()) && std::isfinite(v[1].get<double>());
  }

  // A point of the screen: [x, y] in pixels, or the centre of a UI object.
  static bool CheckPoint(const json& v, const std::string& at, std::string& problem) {
    if (v.is_array()) {
      // An array is always taken as a point, never as a selector, and PointOf makes the same
      // choice.
      if (IsPixelPair(v)) return true;
      problem = at + ": expected [x, y] in pixels from the top left, or an object selector";
      return false;
    }
    ObjectSelector s;
    std::string why;
    if (ObjectSelector::Parse(DataValue(&v, at), s, why)) return true;
    problem = at + ": " + why;
    return false;
  }

  // [width, height] in pixels; 0 is allowed (a window shrunk to nothing).
  static bool CheckScreenSize(const json& v, std::string& problem) {
    // Whole numbers only, and small enough for the conversion to int in RunStep.
    const auto pixels = [](const json& n) { return n.is_number_integer() && n.get<long long>() >= 0 && n.get<long long>() <= 16384; };
    if (v.is_array() && v.size() == 2 && pixels(v[0]) && pixels(v[1])) return true;
    problem = "expected [width, height], whole numbers of pixels from 0 to 16384";
    return false;
  }

  // `positive` refuses 0, as for a timeout; a run or a drag may last 0 seconds.
  static bool CheckSeconds(const json& v, bool positive, std::string& problem) {
    // With at most 1e6 seconds and 1000 frames a second there are at most 1e9 frames, so the
    // conversion to a frame count cannot overflow.
    if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() <= 1e6 &&
        (positive ? v.get<double>() > 0.0 : v.get<double>() >= 0.0))
      return true;
    problem = positive ? "expected a number of seconds above 0" : "expected a number of seconds, 0 or more";
    return false;
  }

  // `least` is 0 for a frames step and 1 for a click, which needs a frame for its press and
  // release to be handled.
  static bool CheckCount(const json& v, long long least, std::string& problem) {
    if (v.is_number_integer() && v.get<long long>() >= least && v.get<long long>() <= 100000000) return true;
    problem = "expected a whole number of frames, " + std::to_string(least) + " or more";
    return false;
  }

  // A read: one probe's key plus that probe's options; selectors are parsed now.
  bool CheckRead(const json& v, const std::string& at, const ScenarioProbe*& probe, std::string& problem) {
    const ScenarioProbes& probes = ScenarioProbes::Get();
    std::string list;
    for (const std::string& k : probes.Keys()) list += (list.empty() ? "" : ", ") + k;
    if (!v.is_object()) {
      problem = at + ": expected a read such as {\"store\": \"Currency\"} (one of " + list + ")";
      return false;
    }
    probe = nullptr;
    // A first pass finds the probe, because members can come in any order and the allowed options
    // are not known until the probe is. Members that are not probe keys are left to the second
    // pass.
    for (auto it = v.begin(); it != v.end(); ++it) {
      const ScenarioProbe* p = probes.Find(it.key());
      if (!p) continue;
      if (probe) {
        problem = at + ": a read names one thing; found both " + Quote(probe->key) + " and " + Quote(p->key);
        return false;
      }
      probe = p;
    }
    if (!probe) {
      problem = at + ": nothing to read in " + DumpJson(v) + " (expected one of " + list + ")";
      return false;
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (it.key() == probe->key || it.key() == "comment") continue;
      if (std::find(probe->options.begin(), probe->options.end(), it.key()) == probe->options.end()) {
        std::string opts;
        for (const std::string& o : probe->options) opts += (opts.empty() ? "" : ", ") + Quote(o);
        problem = at + "/" + it.key() + ": unknown key for a " + Quote(probe->key) + " read" +
                  (opts.empty() ? std::string(" (it takes no other keys)") : " (it takes " + opts + ")");
        return false;
      }
    }
    // The name must come from a step already checked, which means the mark will have been set by
    // the time this read runs.
    if (v.contains("since") && !(v["since"].is_string() && marks.count(v["since"].get<std::string>()))) {
      problem = at + "/since: expected the name of a mark set by an earlier step (" +
                (marks.empty() ? std::string("none is") : Names(marks) + " are") + ")";
      return false;
    }
    // Log lines are counted as they are written, for the texts the script asks about.
    if (probe->key == "logged" && v["logged"].is_string()) record.WatchLog(v["logged"].get<std::string>());
    // The listed members are required, not optional. They are parsed for their form here, and the
    // object itself is looked up by the probe when it reads.
    for (const std::string& member : probe->selectors) {
      if (!v.contains(member)) {
        problem = at + ": a " + Quote(probe->key) + " read needs an object selector in " + Quote(member);
        return false;
      }
      ObjectSelector s;
      std::string why;
      if (!ObjectSelector::Parse(DataValue(&v[member], at + "/" + member), s, why)) {
        problem = at + "/" + member + ": " + why;
        return false;
      }
    }
    return true;
  }

  // Shared by expect and run_until. It needs a valid read and at least one comparator; several may
  // be given, such as "greater": 0 with "less": 10 for a range, and Holds asks for all of them.
  bool CheckCondition(const json& v, const std::string& at, std::string& problem) {
    if (!v.is_object() || !v.contains("read")) {
      problem = at + ": expected {\"read\": {...}, \"equals\" | \"near\" | \"less\" | \"greater\" | \"contains\": "
                     "value}";
      return false;
    }
    const ScenarioProbe* probe = nullptr;
    if (!CheckRead(v["read"], at + "/read", probe, problem)) return false;
    int comparators = 0;
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string& key = it.key();
      const std::string where = at + "/" + key;
      if (key == "read" || key == "comment") continue;
      if (key == "minus") {
        // The name is known at this point, but not its value, so whether it can be subtracted is
        // decided in Holds.
        if (!IsRememberedName(*it)) {
          problem = where + ": expected the name of a value remembered by an earlier step" + RememberedList();
          return false;
        }
        continue;
      }
      if (key == "tolerance") {
        // Only "near" uses a tolerance, so one given with another comparator is an error rather
        // than silently without effect.
        if (!v.contains("near") || !it->is_number() || it->get<double>() < 0.0) {
          problem = where + ": a tolerance is a number of 0 or more, given with \"near\"";
          return false;
        }
        continue;
      }
      if (!IsComparator(key)) {
        problem = where + ": unknown key (expected \"equals\", \"near\" with \"tolerance\", \"less\", \"greater\", "
                          "\"contains\" or \"minus\")";
        return false;
      }
      ++comparators;
      // The kind of a remembered value is unknown until its step runs, so the number checks below
      // are skipped for a reference. At run time a value of the wrong kind makes the comparison
      // false.
      if (IsReference(*it)) {
        if (!IsRememberedName((*it)["remembered"])) {
          problem = where + "/remembered: expected the name of a value remembered by an earlier step" + RememberedList();
          return false;
        }
        continue;
      }
      const bool numeric = key == "less" || key == "greater";
      if (numeric && !it->is_number()) {
        problem = where + ": expected a number";
        return false;
      }
      // Accepts 1.5 or [0, 1.5, 3], but not an empty or nested array. "equals" and "contains" take
      // any value and need no check.
      if (key == "near" && !it->is_number() && !(it->is_array() && !it->empty() &&
                                                   std::all_of(it->begin(), it->end(),
                                                               [](const json& e) { return e.is_number(); }))) {
        problem = where + ": expected a number or an array of numbers";
        return false;
      }
    }
    if (comparators == 0) {
      problem = at + ": nothing to compare with (give \"equals\", \"near\", \"less\", \"greater\" or \"contains\")";
      return false;
    }
    return true;
  }

  // With a "component" the operation and its argument are checked in full against the registered
  // type. Without one, which operation is meant depends on the components the object has when the
  // step runs, so Call does the rest.
  bool CheckCall(const json& v, const std::string& at, std::string& problem) {
    if (!v.is_object() || !v.contains("object") || !v.contains("op") || !v["op"].is_string()) {
      problem = at + ": expected {\"object\": selector, \"component\": type, \"op\": name, \"arg\": value}";
      return false;
    }
    for (auto it = v.begin(); it != v.end(); ++it)
      if (it.key() != "object" && it.key() != "component" && it.key() != "op" && it.key() != "arg" &&
          it.key() != "comment") {
        problem = at + "/" + it.key() + ": unknown key (a call has \"object\", \"component\", \"op\" and \"arg\")";
        return false;
      }
    ObjectSelector s;
    std::string why;
    if (!ObjectSelector::Parse(DataValue(&v["object"], at + "/object"), s, why)) {
      problem = at + "/object: " + why;
      return false;
    }
    if (!v.contains("component")) return true;  // the object's own operation, or the first component's
    if (!v["component"].is_string()) {
      problem = at + "/component: expected a component type name";
      return false;
    }
    const std::string typeName = v["component"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type) {
      problem = at + "/component: unknown component type " + Quote(typeName);
      return false;
    }
    const OpInfo* op = type->FindOp(v["op"].get<std::string>());
    if (!op) {
      problem = at + "/op: " + typeName + " has no operation " + Quote(v["op"].get<std::string>());
      return false;
    }
    OpArg arg;
    // `resolve` is false and the filled `arg` is dropped: only the kind of the argument is being
    // checked, as its object may not exist yet.
    return MakeArg(*op, typeName, v, at, arg, problem, false);
  }

  // The argument of a call, checked against the operation's declared kind. Object
  // arguments are selectors, found only when `resolve` is set (at run time).
  bool MakeArg(const OpInfo& op, const std::string& typeName, const json& call, const std::string& at, OpArg& arg,
               std::string& problem, bool resolve) {
    // A null argument is the same as none.
    const bool has = call.contains("arg") && !call["arg"].is_null();
    // `a` is a reference and must refer to something, so it falls back to the whole call; it is
    // read as an argument only when `has` is true.
    const json& a = has ? call["arg"] : call;
    const std::string where = has ? at + "/arg" : at;
    const std::string what = typeName + "." + op.name + " takes " + ArgKindName(op.arg);
    arg.kind = op.arg;
    bool ok = true;
    switch (op.arg) {
      // An operation without a parameter refuses an argument instead of ignoring it.
      case ArgKind::None: ok = !has; break;
      case ArgKind::Bool:
        ok = has && a.is_boolean();
        if (ok) arg.b = a.get<bool>();
        break;
      case ArgKind::Int:
        // The range test comes before the conversion to int, which would otherwise cut the value
        // short.
        ok = has && FitsInt32(a);
        if (ok) arg.i = static_cast<int>(a.get<long long>());
        break;
      case ArgKind::Float:
        ok = has && a.is_number();
        if (ok) arg.f = a.get<float>();
        break;
      case ArgKind::String:
        ok = has && a.is_string();
        if (ok) arg.s = a.get<std::string>();
        break;
      case ArgKind::Object: {
        if (!has) break;  // an unset object
        ObjectSelector s;
        std::string why;
        if (!ObjectSelector::Parse(DataValue(&a, where), s, why)) {
          problem = where + ": " + why;
          return false;
        }
        if (resolve) {
          // Inactive objects do not match by name, tag or type unless the selector itself asks for
          // them.
          SceneObject* o = s.Find(engine, false, why);
          if (!o) {
            problem = where + ": " + why;
            return false;
          }
          arg.object = o;
        }
        break;
      }
    }
    // Adds the kind that was found only if there was an argument; otherwise the message just says
    // what the operation takes.
    if (!ok) problem = where + ": " + what + (has ? ", found " + DataValue(&a, where).KindName() : "");
    return ok;
  }

  // ---- running -------------------------------------------------------------------

  bool RunStep(const json& step, const std::string& kind, int index, std::string& error) {
    const std::string at = "/steps/" + std::to_string(index) + "/" + kind;
    const json& v = step[kind];
    if (kind == "store") {
      for (auto it = v.begin(); it != v.end(); ++it) {
        // 500 is stored as an integer and 0.5 or 500.0 as a float; the way the number is written
        // decides.
        if (it->is_number_integer()) engine.store.SetInt(it.key(), static_cast<int32_t>(it->get<long long>()));
        else engine.store.SetFloat(it.key(), it->get<float>());
      }
      return true;
    }
    if (kind == "load") {
      const bool ok = v.is_string() ? engine.LoadScene(v.get<std::string>()) : engine.LoadScene(v.get<int>());
      if (!ok) error = at + ": scene " + DumpJson(v) + " did not load (the log above says why)";
      return ok;
    }
    if (kind == "run") {
      // Rounds to the nearest frame: 1.5 seconds at 60 frames a second is 90 frames, and 0.001
      // seconds is none.
      StepFrames(static_cast<long long>(std::llround(v.get<double>() * fps)));
      return true;
    }
    if (kind == "frames") {
      StepFrames(v.get<long long>());
      return true;
    }
    if (kind == "run_until") return RunUntil(v, step["timeout"].get<double>(), at, index, error);
    if (kind == "axis") {
      engine.axes.Set(v.get<std::string>(), step["value"].get<float>(), "script");
      return true;
    }
    if (kind == "call") return Call(v, at, error);
    if (kind == "mark") {
      record.Mark(v.get<std::string>());
      return true;
    }
    if (kind == "drag") return Drag(step, at, error);
    if (kind == "remember") {
      json value;
      // A failed read ends the run here, unlike in run_until, which tries again.
      if (!Read(v, at, value, error)) {
        error = Located(at, error);
        return false;
      }
      const std::string name = step["as"].get<std::string>();
      // Replaces the placeholder from the check, or the earlier value when two steps use one name.
      remembered[name] = value;
      Line line;
      line["step"] = index;
      line["remember"] = v;
      line["as"] = name;
      line["value"] = value;
      WriteLine(line);
      return true;
    }
    if (kind == "screen") {
      // Takes effect from the next frame's layout, as a resized window does.
      engine.screenWidth = v[0].get<int>();
      engine.screenHeight = v[1].get<int>();
      return true;
    }
    if (kind == "click") {
      ObjectSelector s;
      // The result is not tested because the same selector was parsed in CheckStep; only the
      // lookup can fail now.
      ObjectSelector::Parse(DataValue(&v, at), s, error);
      SceneObject* o = s.Find(engine, false, error);
      if (!o || !ScenarioClick(engine, *o, error)) {
        error = at + ": " + error;
        return false;
      }
      // The press and release are handled in the input phase of the next frame.
      StepFrames(step.contains("frames") ? step["frames"].get<long long>() : 1);
      return true;
    }
    if (kind == "set") {
      const ScenarioProbe* probe = ProbeOf(v);
      const DataValue request(&v, at);
      ScenarioQuery q(engine, request, probe->key, scriptName);
      const json& value = step["value"];
      // A probe can return true after a helper recorded a problem, so both the result and Failed()
      // are looked at.
      if (!probe->write(q, DataValue(&value, "/steps/" + std::to_string(index) + "/value")) || q.Failed()) {
        error = Located(at, q.Failed() ? q.Error() : "the value could not be set");
        return false;
      }
      return true;
    }
    if (kind == "read") {
      json value;
      if (!Read(v, at, value, error)) {
        error = Located(at, error);
        return false;
      }
      Line line;
      line["step"] = index;
      line["read"] = v;
      line["value"] = value;
      WriteLine(line);
      return true;
    }
    if (kind == "expect") {
      json value;
      std::string problem;
      const bool read = Read(v["read"], at + "/read", value, problem);
      // Holds runs only on a value that was read; otherwise `problem` keeps the message from the
      // read.
      const bool ok = read && Holds(v, value, problem);
      Line line;
      line["step"] = index;
      line["expect"] = v;
      // A failed read shows as null in the output.
      line["value"] = read ? value : json();
      line["ok"] = ok;
      if (!ok) line["error"] = problem;
      // Written before returning, so a failed expect leaves its own line with the value as well as
      // the final result line.
      WriteLine(line);
      if (!ok) error = at + ": " + problem;
      return ok;
    }
    // Reached when a kind is listed in StepKinds but has no branch above.
    error = at + ": unknown step kind";
    return false;
  }

  // The screen point of a drag's end: [x, y], or the centre of a UI object, which
  // for the press must be what the pointer hits there.
  bool PointOf(const json& v, const std::string& at, bool pressed, glm::vec2& point, std::string& error) {
    if (v.is_array()) {
      point = {v[0].get<float>(), v[1].get<float>()};
      return true;
    }
    ObjectSelector s;
    ObjectSelector::Parse(DataValue(&v, at), s, error);
    SceneObject* o = s.Find(engine, false, error);
    if (!o || !ScenarioPointAt(engine, *o, pressed, point, error)) {
      error = at + ": " + error;
      return false;
    }
    return true;
  }

  // Down at the start, one move a frame along a straight line for `seconds`, up at
  // the end, each handled in the input phase of the frame that follows it.
  bool Drag(const json& step, const std::string& at, std::string& error) {
    UiSystem* ui = engine.Service<UiSystem>();
    if (!ui) {
      error = at + ": this build has no UI service, so nothing can be dragged";
      return false;
    }
    glm::vec2 from{0.0f}, to{0.0f};
    // Start and end are both worked out before the press, so an end object that is moved by the
    // drag does not shift the target.
    if (!PointOf(step["drag"], at, true, from, error)) return false;
    // "by" counts from the start point: from (100, 200), [50, -20] ends at (150, 180).
    if (step.contains("by")) to = from + glm::vec2(step["by"][0].get<float>(), step["by"][1].get<float>());
    else if (!PointOf(step["to"], at.substr(0, at.rfind('/')) + "/to", false, to, error)) return false;
    const double seconds = step.contains("seconds") ? step["seconds"].get<double>() : 0.25;
    // At least one move, even for 0 seconds. The default 0.25 seconds at 60 frames a second gives
    // 15 moves, and 17 frames with those for the press and the release.
    const long long moves = std::max(1LL, static_cast<long long>(std::llround(seconds * fps)));
    ui->PointerDown(from, DragPointerId);
    StepFrames(1);
    for (long long k = 1; k <= moves; ++k) {
      // Runs from 1/moves to exactly 1, so the last move reaches the end point before the release
      // there.
      const float t = static_cast<float>(static_cast<double>(k) / static_cast<double>(moves));
      ui->PointerMove(from + (to - from) * t, DragPointerId);
      StepFrames(1);
    }
    ui->PointerUp(to, DragPointerId);
    StepFrames(1);
    return true;
  }

  // Tests the condition, then steps one frame, until it holds or the limit is reached. A condition
  // that already holds costs no frames, and the state after the last allowed frame is still
  // tested.
  bool RunUntil(const json& cond, double timeout, const std::string& at, int index, std::string& error) {
    // Part of a frame counts as a whole one: 0.51 seconds at 60 is 30.6, so 31 frames. The small
    // subtraction stops a rounding error just above a whole number from adding a frame.
    const long long limit = static_cast<long long>(std::ceil(timeout * fps - 1e-9));
    long long stepped = 0;
    json value;
    std::string problem;
    bool read = false, ok = false;
    for (;;) {
      // Until it holds, a read that fails (an object not there yet) only means "not yet".
      problem.clear();
      read = Read(cond["read"], at + "/read", value, problem);
      ok = read && Holds(cond, value, problem);
      if (ok || stepped >= limit) break;
      StepFrames(1);
      ++stepped;
    }
    Line line;
    line["step"] = index;
    line["run_until"] = cond;
    line["value"] = read ? value : json();
    line["ok"] = ok;
    // How long the wait took in scenario time, which may be far less than the timeout.
    line["seconds"] = static_cast<double>(stepped) / fps;
    if (!ok) {
      char buf[32];
      // %g prints 5 where std::to_string would print 5.000000.
      std::snprintf(buf, sizeof buf, "%g", timeout);
      error = at + ": timed out after " + buf + " s: " + problem;
      line["error"] = "timed out after " + std::string(buf) + " s: " + problem;
    }
    WriteLine(line);
    return ok;
  }

  // Picks the operation's owner in a fixed order: the named component if there is one, else the
  // object's own operations, else the first component whose type has an operation of that name. A
  // script that needs a certain component among several with the same operation must name it.
  bool Call(const json& v, const std::string& at, std::string& error) {
    ObjectSelector s;
    ObjectSelector::Parse(DataValue(&v["object"], at + "/object"), s, error);
    SceneObject* o = s.Find(engine, false, error);
    if (!o) {
      error = at + "/object: " + error;
      return false;
    }
    const std::string opName = v["op"].get<std::string>();
    const TypeInfo* type = nullptr;
    Component* target = nullptr;
    const OpInfo* op = nullptr;
    if (v.contains("component")) {
      type = TypeRegistry::Get().Find(v["component"].get<std::string>());
      // The type was found by CheckCall, so the pointer is valid; whether this object has such a
      // component is first known here.
      target = o->GetComponent(*type);
      if (!target) {
        error = at + ": object " + Quote(o->Path()) + " has no " + type->name;
        return false;
      }
      op = type->FindOp(opName);
    } else if ((op = SceneObjectOps().FindOp(opName))) {
      type = &SceneObjectOps();
    } else {
      for (const auto& c : o->Components())
        if ((op = c->Type().FindOp(opName))) {
          target = c.get();
          type = &c->Type();
          break;
        }
      if (!op) {
        error = at + "/op: no component of " + Quote(o->Path()) + " has an operation " + Quote(opName);
        return false;
      }
    }
    OpArg arg;
    // Now with `resolve`, so an object argument is looked up, and a missing one fails the step
    // before the operation is called.
    if (!MakeArg(*op, type->name, v, at, arg, error, true)) return false;
    // A null `target` means the operation was found among the object's own.
    if (target) op->call(*target, arg);
    else CallOperation(*o, type, *op, arg);
    return true;
  }

  // Runs the request's probe and parses the JSON text it gives into `value`. `error` may lack a
  // path; the callers place it through Located or add their own context.
  bool Read(const json& request, const std::string& at, json& value, std::string& error) {
    const ScenarioProbe* probe = ProbeOf(request);
    const DataValue view(&request, at);
    ScenarioQuery q(engine, view, probe->key, scriptName);
    // Lets probes count past events; it points at the live record, so each read sees the counts of
    // that moment.
    q.record = &record;
    std::string text;
    if (!probe->read(q, text) || q.Failed()) {
      error = q.Failed() ? q.Error() : "the read failed";
      return false;
    }
    std::string parseError;
    // The probe must give valid JSON, so a string has to come with its quotes.
    if (!ParseJsonText(text, value, parseError)) {
      error = "the " + Quote(probe->key) + " read gave malformed JSON: " + parseError;
      return false;
    }
    return true;
  }

  // Every comparator given must hold; `problem` says what was read and expected.
  // With "minus", the comparators apply to the value read minus a remembered one.
  bool Holds(const json& cond, const json& read, std::string& problem) const {
    // Starts as the value read and is replaced by the difference when there is a "minus".
    json value = read;
    std::string what = "read " + DumpJson(read);
    if (cond.contains("minus")) {
      const std::string name = cond["minus"].get<std::string>();
      // Cannot throw for a checked script, as the check put every name used in the map, and the
      // earlier step has filled it.
      const json& earlier = remembered.at(name);
      if (!Difference(read, earlier, value)) {
        problem = "read " + DumpJson(read) + ", which cannot be less " + Quote(name) + " (" + DumpJson(earlier) +
                  "): both must be numbers, or arrays of numbers of one length";
        return false;
      }
      // Builds, for instance: read 700 minus "before" 500 = 200.
      what += " minus " + Quote(name) + " " + DumpJson(earlier) + " = " + DumpJson(value);
    }
    for (auto it = cond.begin(); it != cond.end(); ++it) {
      const std::string& key = it.key();
      // Passes over "read", "minus", "tolerance" and "comment", which are not comparisons.
      if (!IsComparator(key)) continue;
      const bool reference = IsReference(*it);
      const json& operand = reference ? remembered.at((*it)["remembered"].get<std::string>()) : *it;
      bool ok = false;
      std::string expected = key + " " + DumpJson(operand);
      if (reference) expected += " (remembered as " + Quote((*it)["remembered"].get<std::string>()) + ")";
      if (key == "equals") ok = SameValue(value, operand);
      else if (key == "near") {
        // Without a "tolerance", values up to 0.001 apart count as near.
        const double tolerance = cond.contains("tolerance") ? cond["tolerance"].get<double>() : 1e-3;
        ok = Near(value, operand, tolerance);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", tolerance);
        // With several comparators, the first that fails gives the message and ends the loop.
        expected += " within " + std::string(buf);
      } else if (key == "less") ok = value.is_number() && operand.is_number() && value.get<double>() < operand.get<double>();
      else if (key == "greater")
        ok = value.is_number() && operand.is_number() && value.get<double>() > operand.get<double>();
      else if (key == "contains") ok = Contains(value, operand);
      if (!ok) {
        problem = what + ", expected " + expected;
        return false;
      }
    }
    return true;
  }

  // {"remembered": "name"} in place of a comparator's value.
  static bool IsReference(const json& v) { return v.is_object() && v.size() == 1 && v.contains("remembered"); }
  // Names are collected step by step during the check, so there this means "introduced by an
  // earlier step".
  bool IsRememberedName(const json& v) const { return v.is_string() && remembered.count(v.get<std::string>()); }
  std::string RememberedList() const {
    std::string names;
    for (const auto& [name, value] : remembered) names += (names.empty() ? "" : ", ") + Quote(name);
    return names.empty() ? std::string(" (none is)") : " (" + names + ")";
  }

  // a - b for numbers, element by element for arrays of numbers of one length.
  static bool Difference(const json& a, const json& b, json& out) {
    if (a.is_number() && b.is_number()) {
      // Two integers give an integer, so 700 - 500 is reported as 200; if either has a fraction,
      // the result is a double.
      if (a.is_number_integer() && b.is_number_integer()) out = a.get<long long>() - b.get<long long>();
      else out = a.get<double>() - b.get<double>();
      return true;
    }
    if (!a.is_array() || !b.is_array() || a.size() != b.size()) return false;
    out = json::array();
    for (size_t i = 0; i < a.size(); ++i) {
      json d;
      // The number tests stop nested arrays, which the recursive call would otherwise accept.
      if (!a[i].is_number() || !b[i].is_number() || !Difference(a[i], b[i], d)) return false;
      out.push_back(d);
    }
    return true;
  }

  // Every step that lets time pass comes through here, so `frames` is the total for the result
  // line. A count of 0 does nothing.
  void StepFrames(long long count) {
    const float dt = static_cast<float>(1.0 / fps);
    for (long long i = 0; i < count; ++i) {
      engine.Step(dt);
      ++frames;
    }
  }

  static const StepKind* FindKind(const std::string& name) {
    for (const StepKind& k : StepKinds())
      if (name == k.name) return &k;
    return nullptr;
  }

  // The step's kind: its member that names a kind, or, where an extra shares a
  // kind's name ("frames" of a click), the kind that takes the others as extras.
  static std::string KindOf(const json& step) {
    if (!step.is_object()) return {};
    // Usually one entry. More appear when an extra is also a kind, or when a script wrongly gives
    // two kinds.
    std::vector<const StepKind*> present;
    for (auto it = step.begin(); it != step.end(); ++it)
      if (const StepKind* k = FindKind(it.key())) present.push_back(k);
    for (const StepKind* k : present) {
      // In {"click": "Boost", "frames": 3}, click lists "frames" as an extra and wins, while
      // frames does not list "click" and is passed over.
      bool takesOthers = true;
      for (const StepKind* other : present)
        if (other != k && std::find(k->extras.begin(), k->extras.end(), other->name) == k->extras.end())
          takesOthers = false;
      if (takesOthers) return k->name;
    }
    // Nothing fits together, so any of the kinds will do: CheckStep then meets the other one and
    // reports both. An empty result means that no kind was named.
    return present.empty() ? std::string() : present[0]->name;
  }

  // Null only for a request with no probe key, which CheckRead has refused; it also made sure that
  // there is just one.
  static const ScenarioProbe* ProbeOf(const json& request) {
    for (auto it = request.begin(); it != request.end(); ++it)
      if (const ScenarioProbe* p = ScenarioProbes::Get().Find(it.key())) return p;
    return nullptr;
  }

  // Messages that already say where (a JSON path, or the file and a path) stand
  // as they are; others are placed at `at`.
  std::string Located(const std::string& at, const std::string& message) const {
    // rfind with position 0 is a test for "starts with".
    if (message.rfind("/", 0) == 0 || message.rfind(scriptName + ": ", 0) == 0) return message;
    return at + ": " + message;
  }

  // Each line is flushed as it is written, so a run that is killed has printed
  // everything up to the kill.
  void WriteLine(const Line& line) {
    out << DumpJson(line) << "\n";
    out.flush();
  }

  // Always returns false, so a check can fail with one return statement. An empty `path` means the
  // message already says where.
  bool Fail(int index, const std::string& kind, const std::string& path, const std::string& message,
            std::string& error) {
    failedStep = index;
    failedKind = kind;
    error = path.empty() ? message : path + ": " + message;
    return false;
  }

  // Writes the final line of a failed run and returns its exit value, 1.
  int Abort(int index, const std::string& kind, const std::string& error) {
    Line line;
    line["result"] = "failed";
    if (index >= 0) line["step"] = index;
    if (!kind.empty()) line["kind"] = kind;
    // A message that already starts with the script's name does not get it twice.
    line["error"] = error.rfind(scriptName + ": ", 0) == 0 ? error : scriptName + ": " + error;
    line["frames"] = frames;
    WriteLine(line);
    return 1;
  }

  Engine& engine;
  std::ostream& out;
  std::string scriptName;
  // Stays unchanged while the steps run, because the steps and the DataValue views made from them
  // refer into it.
  json doc;
  // Used when the script gives no "fps".
  double fps = 60.0;
  long long frames = 0;
  // Set by Fail during the check only; while the steps run, Run passes the index and kind itself.
  int failedStep = -1;
  std::string failedKind;
  // The log texts to count are added during the check, and the events during the run.
  ScenarioRecord record;
  std::set<std::string> marks;  // named by the steps checked so far
  std::map<std::string, json> remembered;  // named at checking, filled as the steps run
};

}  // namespace

// A new runner for each call, so marks, remembered values and counts do not carry over between
// scripts; the engine's own state does.
int RunScript(Engine& engine, const std::string& scriptText, std::ostream& out, const std::string& scriptName) {
  ScriptRunner runner(engine, out, scriptName);
  return runner.Run(scriptText);
}

}  // namespace ml
