// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/object/object.h"
#include "platform/reflect/op_arg.h"

namespace ml {

class Component;
class SceneObject;
struct OpInfo;
struct TypeInfo;

// One call of an event list: an operation on a component of a target object, with
// the argument fixed in the data, or (passValue) the value the list is invoked with.
struct EventCall {
  Ref<SceneObject> target;
  const TypeInfo* type = nullptr;  // null: an operation of the object itself (SetActive)
  const OpInfo* op = nullptr;
  OpArg arg;
  bool passValue = false;
  std::string where;  // "file: json path", for the log when the target is gone
};

// An ordered list of calls bound in the data, plus listeners added by code.
// Invoking runs every call in order; a call whose target has gone is skipped.
class EventList {
 public:
  std::vector<EventCall> calls;

  void Invoke() const;
  // Calls marked passValue receive `value` instead of their fixed argument.
  void Invoke(float value) const;
  void AddListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
  bool Empty() const { return calls.empty() && listeners.empty(); }

 private:
  void Run(const OpArg* dynamic) const;
  std::vector<std::function<void()>> listeners;
};

// Calls `op` on the component of `type` on `target` (or on the object itself when
// `type` is null). Returns false when the target has no such component.
bool CallOperation(SceneObject& target, const TypeInfo* type, const OpInfo& op, const OpArg& arg);

// The operations of scene objects themselves: "SetActive" (bool), "Destroy".
const TypeInfo& SceneObjectOps();

}  // namespace ml
