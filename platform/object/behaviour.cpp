// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/object/behaviour.h"

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {

// The current engine holds the routines and scheduled calls, and this behaviour passes itself as
// their key, so these methods need a current engine.
bool Behaviour::StartRoutine(Routine routine) { return Engine::Current().StartRoutine(*this, std::move(routine)); }
void Behaviour::StopAllRoutines() { Engine::Current().StopRoutines(*this); }

void Behaviour::Invoke(const std::string& name, float delaySeconds) {
  // The negative period marks a call that runs once; InvokeRepeating hands its own period to the
  // same Schedule.
  Engine::Current().Schedule(*this, name, delaySeconds, -1.0f);
}
void Behaviour::InvokeRepeating(const std::string& name, float delaySeconds, float periodSeconds) {
  Engine::Current().Schedule(*this, name, delaySeconds, periodSeconds);
}
// The name goes by pointer so that the overload without one can pass null, which cancels by
// behaviour alone.
void Behaviour::CancelInvoke(const std::string& name) { Engine::Current().CancelScheduled(*this, &name); }
void Behaviour::CancelInvoke() { Engine::Current().CancelScheduled(*this, nullptr); }
bool Behaviour::IsInvoking(const std::string& name) const { return Engine::Current().IsScheduled(*this, name); }

void Behaviour::Reflect(TypeBuilder<Behaviour>& b) { b.Field("executionOrder", &Behaviour::executionOrder); }

}  // namespace ml
