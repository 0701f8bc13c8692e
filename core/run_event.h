// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/object/behaviour.h"

namespace ml {

// A run event: a static list of callbacks, each an operation (no arguments) of a
// target behaviour, that lives for the whole application, independent of scenes.
// Subscribers add their callback at their first frame and remove it on
// deactivation, so the lists are empty again once the gameplay scene is gone.
//
//   GameManager::OnComplete.Subscribe<&PlayerControls::GameManager_OnComplete>(*this);
//
// Only the declaring class raises its events.
class RunEvent {
 public:
  // Appends the callback `Op` of `target`; the same callback may be added twice.
  template <auto Op, class T>
  void Subscribe(T& target) {
    Add(target, &Call<T, Op>);
  }
  // Removes the most recently added equal callback (same target, same operation);
  // nothing when there is none.
  template <auto Op, class T>
  void Unsubscribe(T& target) {
    Remove(target, &Call<T, Op>);
  }
  // Calls every callback in the order they were added, on a copy of the list, so
  // a callback that subscribes or unsubscribes changes only later raises. A target
  // that has gone without unsubscribing is skipped. Empty: nothing happens.
  void Raise() const;

  size_t Count() const { return entries.size(); }
  // Drops every callback (tests).
  void Clear() { entries.clear(); }

 private:
  using Thunk = void (*)(Behaviour&);
  struct Entry {
    Ref<Behaviour> target;
    uint32_t slot;
    uint32_t generation;
    Thunk thunk;
  };

  // One function per (class, operation): its address is the operation's identity.
  template <class T, auto Op>
  static void Call(Behaviour& b) {
    (static_cast<T&>(b).*Op)();
  }
  void Add(Behaviour& target, Thunk thunk);
  void Remove(Behaviour& target, Thunk thunk);

  std::vector<Entry> entries;
};

}  // namespace ml
