// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <string>

#include "platform/object/component.h"
#include "platform/time/routine.h"

namespace ml {

template <class T>
class TypeBuilder;

// A component with per-frame hooks, timed routines and calls scheduled by name.
// Hooks, in the order of a frame (see Engine::Step):
//   OnFirstFrame  once, before the first OnFrame (lower executionOrder runs first)
//   OnFrame       every frame while active and enabled
//   OnLateFrame   after every OnFrame, tween and follower of the frame (cameras)
// Deactivating the object ends its routines and cancels its scheduled calls;
// destroying the behaviour does the same. Disabling only the behaviour stops its
// frame hooks and keeps routines and schedules running.
class Behaviour : public Component {
 public:
  // Runs `routine` at once up to its first wait; returns false (and drops it) when
  // the object is inactive, as an inactive object runs no routines.
  bool StartRoutine(Routine routine);
  void StopAllRoutines();

  // Calls the declared operation `name` (no argument) after `delaySeconds` of game time.
  void Invoke(const std::string& name, float delaySeconds);
  // First call after `delaySeconds`, then every `periodSeconds`, in game time.
  void InvokeRepeating(const std::string& name, float delaySeconds, float periodSeconds);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}

  // Lower runs first in the first-frame pass; the level setup uses a negative value.
  int executionOrder = 0;

  static void Reflect(TypeBuilder<Behaviour>& b);

 private:
  friend class Engine;
  bool started = false;
  bool queuedForStart = false;
  bool hadRoutines = false;   // routines or scheduled calls were ever started: the engine
  bool hadSchedules = false;  // searches its lists for them only then
  uint64_t hookSerial = 0;    // execution order of the frame passes: attach order
};

}  // namespace ml
