// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/object/engine.h"
#include "platform/reflect/data_value.h"
#include "platform/reflect/type_registry.h"
#include "platform/scenario/object_selector.h"
#include "platform/scenario/scenario_probe.h"

namespace ml {

// Holds the process-wide table of probes by key, and carries out the lookups a probe makes on one
// request. The table is built on first use and is shared by the checking and the running of
// scripts. A probe gets a `ScenarioQuery`, whose helpers parse selectors and members, return an
// empty result when something is wrong, and leave the message in the query for the caller to test
// with Failed().
ScenarioProbes& ScenarioProbes::Get() {
  static ScenarioProbes probes;
  return probes;
}

// The four functions get `*this` because the static in Get() is still being built; calling Get()
// from one of them would re-enter its initialisation.
ScenarioProbes::ScenarioProbes() {
  AddEngineProbes(*this);
  AddServiceProbes(*this);
  AddAccessProbes(*this);
  AddCounterProbes(*this);
}

void ScenarioProbes::Add(ScenarioProbe probe) {
  std::string key = probe.key;
  probes[key] = std::move(probe);
}

const ScenarioProbe* ScenarioProbes::Find(const std::string& key) const {
  auto it = probes.find(key);
  // Points into a map node, so it stays valid as other keys are added.
  return it == probes.end() ? nullptr : &it->second;
}

std::vector<std::string> ScenarioProbes::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [k, p] : probes) keys.push_back(k);
  return keys;
}

DataValue ScenarioQuery::Value() const { return request.Member(key.c_str()); }

std::vector<SceneObject*> ScenarioQuery::Objects(const char* member, bool includeInactive) {
  const DataValue v = member ? request.Member(member) : Value();
  ObjectSelector selector;
  std::string problem;
  if (!ObjectSelector::Parse(v, selector, problem)) {
    // The value's path leads the message, so the caller need not add where it was.
    Fail(v.Path() + ": " + problem);
    return {};
  }
  return selector.FindAll(engine, includeInactive);
}

SceneObject* ScenarioQuery::Object(const char* member, bool includeInactive) {
  const DataValue v = member ? request.Member(member) : Value();
  ObjectSelector selector;
  std::string problem;
  if (!ObjectSelector::Parse(v, selector, problem)) {
    Fail(v.Path() + ": " + problem);
    return nullptr;
  }
  SceneObject* o = selector.Find(engine, includeInactive, problem);
  // `problem` was filled by Find and says how many objects matched.
  if (!o) Fail(problem);
  return o;
}

std::string ScenarioQuery::String(const char* member) {
  const DataValue v = request.Member(member);
  if (!v.IsString()) {
    Fail(v.Path() + ": expected a string, found " + v.KindName());
    return {};
  }
  return v.AsString();
}

Component* ScenarioQuery::ComponentOf(SceneObject& object, const std::string& typeName) {
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (!type) {
    Fail("unknown component type \"" + typeName + "\"");
    return nullptr;
  }
  Component* c = object.GetComponent(*type);
  if (!c) Fail("object \"" + object.Path() + "\" has no " + typeName);
  return c;
}

bool ScenarioQuery::Fail(const std::string& message) {
  // Later failures often follow from the first, so only the first is kept.
  if (error.empty()) error = message;
  return false;
}

}  // namespace ml
