// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/reflect/event_list.h"

#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_info.h"

namespace ml {

void EventList::Invoke() const { Run(nullptr); }

void EventList::Invoke(float value) const {
  OpArg a = OpArg::Float(value);
  Run(&a);
}

void EventList::Run(const OpArg* dynamic) const {
  // A call may change this list's owner; copy what is needed first.
  const std::vector<EventCall> copy = calls;
  for (const EventCall& c : copy) {
    SceneObject* target = c.target.Get();
    if (!target || !c.op) continue;  // the target has gone: nothing to call
    const OpArg& arg = c.passValue && dynamic ? *dynamic : c.arg;
    if (!CallOperation(*target, c.type, *c.op, arg))
      Log::Warning(c.where + ": \"" + target->Path() + "\" no longer has the component for " + c.op->name);
  }
  const auto listenersCopy = listeners;
  for (const auto& l : listenersCopy) l();
}

const TypeInfo& SceneObjectOps() {
  static TypeInfo* info = [] {
    auto* t = new TypeInfo();
    t->name = "SceneObject";
    OpInfo setActive;
    setActive.name = "SetActive";
    setActive.arg = ArgKind::Bool;
    setActive.call = [](Component&, const OpArg&) {};  // run by CallOperation on the object
    t->ops.push_back(setActive);
    OpInfo destroy;
    destroy.name = "Destroy";
    destroy.call = [](Component&, const OpArg&) {};
    t->ops.push_back(destroy);
    return t;
  }();
  return *info;
}

bool CallOperation(SceneObject& target, const TypeInfo* type, const OpInfo& op, const OpArg& arg) {
  if (!type || type == &SceneObjectOps()) {
    if (op.name == "SetActive") target.SetActive(arg.b);
    else if (op.name == "Destroy") Engine::Current().Destroy(&target);
    return true;
  }
  Component* c = target.GetComponent(*type);
  if (!c) return false;
  op.call(*c, arg);
  return true;
}

}  // namespace ml
