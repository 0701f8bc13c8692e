// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace ml {

class Component;
class DataValue;
class Engine;
class SceneObject;
class ScenarioRecord;
struct TypeInfo;

// What a probe sees of one read or set of a scenario script: the engine and the
// read's description, e.g. {"anim": "/Train", "param": "Crashed"} for the probe
// "anim". Helpers resolve selectors and members and record the first problem,
// which fails the step with the step's index and the message.
class ScenarioQuery {
 public:
  ScenarioQuery(Engine& engine, const DataValue& request, const std::string& key, const std::string& scriptName)
      : engine(engine), request(request), key(key), scriptName(scriptName) {}

  Engine& engine;
  const DataValue& request;          // the whole read object
  const std::string& key;         // the probe's own member in it ("anim")
  const std::string& scriptName;  // for load messages ("demo.json")
  const ScenarioRecord* record = nullptr;  // the running script's counts of past events

  // The probe's own member (request[key]).
  DataValue Value() const;
  // The object named by the selector at `member` (the probe's own member when
  // null); null after Fail. Name, tag and type selectors skip inactive objects
  // unless `includeInactive` or the selector's "inactive" says otherwise.
  SceneObject* Object(const char* member = nullptr, bool includeInactive = false);
  // Every object the selector matches (its "index" ignored); empty after Fail.
  std::vector<SceneObject*> Objects(const char* member = nullptr, bool includeInactive = false);
  // A required string member ("" after Fail).
  std::string String(const char* member);
  // The component of registered type `typeName` on `object`, or null after Fail.
  Component* ComponentOf(SceneObject& object, const std::string& typeName);
  // Records what was wrong (the first message wins) and returns false.
  bool Fail(const std::string& message);

  bool Failed() const { return !error.empty(); }
  const std::string& Error() const { return error; }

 private:
  std::string error;
};

// A readable (and maybe settable) thing of the engine, named by a key in a read:
// {"store": "Currency"}, {"anim": sel, "param": "Crashed"}. `read` gives the value
// as JSON text; `write` sets it from the step's "value". Services add their own
// with ScenarioProbes::Get().Add when they are set up.
struct ScenarioProbe {
  std::string key;
  std::vector<std::string> options;    // the other members the read may have ("param")
  std::vector<std::string> selectors;  // members holding object selectors, checked when the script is read
  std::function<bool(ScenarioQuery&, std::string& valueJson)> read;
  std::function<bool(ScenarioQuery&, const DataValue& value)> write;  // empty: read only
};

// Every probe the scenario runner knows, by key. The engine's own probes (fields,
// labels, objects, store, clocks, scenes, log, animation, listener) are added on first use.
class ScenarioProbes {
 public:
  static ScenarioProbes& Get();

  // Adds `probe`, replacing one with the same key.
  void Add(ScenarioProbe probe);
  const ScenarioProbe* Find(const std::string& key) const;
  std::vector<std::string> Keys() const;

 private:
  ScenarioProbes();
  std::map<std::string, ScenarioProbe> probes;
};

// The probes that need no service: fields, labels, active state, position,
// rotation, stored keys, time scale, clocks, axes, scenes, the log, object counts.
void AddEngineProbes(ScenarioProbes& probes);
// The probes of services: animation parameters and the audio listener.
void AddServiceProbes(ScenarioProbes& probes);
// The probes of captions, vibration and text size.
void AddAccessProbes(ScenarioProbes& probes);
// The counts of past events: log lines, objects created, sound sources started.
void AddCounterProbes(ScenarioProbes& probes);

// Presses and releases a UI button through the pointer event path. False with
// `error` when the UI service is absent or the object cannot be clicked (hidden,
// covered, not interactable).
bool ScenarioClick(Engine& engine, SceneObject& object, std::string& error);
// The centre of a UI object's rectangle on a fresh layout. With `pressed`, false
// with `error` unless the object (or a child) is what a pointer there would hit.
bool ScenarioPointAt(Engine& engine, SceneObject& object, bool pressed, glm::vec2& point, std::string& error);

}  // namespace ml
