// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <vector>

namespace ml {

// Base of everything a reference can point at (scene objects and components). Each
// object owns a slot in a global table; destroying the object bumps the slot's
// generation, so every Ref to it reads as absent from then on.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t Slot() const { return slot; }
  uint32_t Generation() const { return generation; }

  // True while `slot`/`generation` still name a live object. Inline: every Ref read
  // asks it, and the services read thousands of refs a frame.
  static bool IsAlive(uint32_t slot, uint32_t generation) {
    const std::vector<uint32_t>* g = generations;
    return g && slot < g->size() && (*g)[slot] == generation;
  }

 private:
  // Each slot's generation, odd while live, even while free; made at the first object
  // and never destroyed (objects may outlive every static: an engine held by one).
  static inline std::vector<uint32_t>* generations = nullptr;
  uint32_t slot;
  uint32_t generation;
};

// A reference that goes absent when its target is destroyed (or its scene unloaded).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) { Set(target); }  // NOLINT: implicit on purpose, refs are assigned like pointers
  Ref& operator=(T* target) {
    Set(target);
    return *this;
  }

  T* Get() const { return ptr && Object::IsAlive(slot, generation) ? ptr : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  // Names the same target as `other`, live or not: no look-up in the table.
  bool SameAs(const Ref& other) const {
    return ptr == other.ptr && slot == other.slot && generation == other.generation;
  }
  void Reset() { ptr = nullptr; }

 private:
  void Set(T* target) {
    ptr = target;
    if (target) {
      slot = target->Slot();
      generation = target->Generation();
    }
  }
  T* ptr = nullptr;
  uint32_t slot = 0;
  uint32_t generation = 0;
};

}  // namespace ml
