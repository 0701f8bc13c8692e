// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/object/object.h"

namespace ml {

// A service's list of members (followers, colliders) in the order they joined, with
// joining and leaving in constant time: each member keeps its place on the list in
// the field `Slot`, leaving empties the place, and the empty places are squeezed out
// once they are half the list, outside any walk over it. Entries are references, so
// a member destroyed without leaving reads absent.
template <class T, int32_t T::*Slot>
class SlotList {
 public:
  // False when already on the list.
  bool Add(T& member) {
    if (Holds(member)) return false;
    member.*Slot = static_cast<int32_t>(entries.size());
    entries.emplace_back(&member);
    return true;
  }
  void Remove(T& member) {
    if (Holds(member)) {
      entries[static_cast<size_t>(member.*Slot)].Reset();
      ++holes;
    }
    member.*Slot = -1;
  }
  // The places, empty ones included; valid until the next Add or Squeeze.
  const std::vector<Ref<T>>& Entries() const { return entries; }
  size_t Live() const {
    size_t n = 0;
    for (const Ref<T>& r : entries) n += r ? 1 : 0;
    return n;
  }
  // Whether Squeeze(false) would drop anything.
  bool DueForSqueeze() const { return holes * 2 > entries.size(); }
  // Drops places left empty (or whose member is gone) when they are many, or always.
  void Squeeze(bool always = false) {
    if (!always && holes * 2 <= entries.size()) return;
    size_t kept = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      T* member = entries[i].Get();
      if (!member) continue;
      member->*Slot = static_cast<int32_t>(kept);
      entries[kept++] = entries[i];
    }
    entries.resize(kept);
    holes = 0;
  }

 private:
  bool Holds(const T& member) const {
    const int32_t slot = member.*Slot;
    return slot >= 0 && static_cast<size_t>(slot) < entries.size() &&
           entries[static_cast<size_t>(slot)].Get() == &member;
  }

  std::vector<Ref<T>> entries;
  size_t holes = 0;
};

}  // namespace ml
