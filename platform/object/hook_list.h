// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ml {

class Behaviour;

// The behaviours one per-frame hook visits, kept dense and in execution order (the
// order they were attached, a rising number each), so a frame touches only those it
// calls. Only activation changes edit the list: joining appends (a newcomer has the
// highest number) or refills the place it left, leaving marks the place empty, and
// empty places are squeezed out once they are half the list. Edits are safe while
// Visit runs: one joining behind the cursor is visited this pass, one ahead of it is
// not, and one that leaves is skipped, as if the list were read anew at each step.
class HookList {
 public:
  void Insert(Behaviour& behaviour, uint64_t serial);
  void Remove(uint64_t serial);
  size_t Size() const { return entries.size() - holes; }

  template <class F>
  void Visit(F&& call) {
    running = true;
    for (cursor = 0; cursor < entries.size(); ++cursor)
      if (Behaviour* b = entries[cursor].behaviour) call(*b);
    running = false;
    if (holes * 2 > entries.size()) Compact();
  }

 private:
  struct Entry {
    uint64_t serial;
    Behaviour* behaviour;  // null: left, its place kept until the next squeeze
  };
  void Compact();

  std::vector<Entry> entries;
  size_t holes = 0;
  size_t cursor = 0;
  bool running = false;
};

}  // namespace ml
