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
// Each entry holds the function to call (the class's own hook, called directly), so a
// pass reads the list in order and touches a behaviour only inside its hook.
class HookList {
 public:
  using Call = void (*)(Behaviour&);
  void Insert(Behaviour& behaviour, uint64_t serial, Call call);
  void Remove(uint64_t serial);
  size_t Size() const { return entries.size() - holes; }

  // Calls every entry's hook. Only behaviours that are started, live and not destroyed
  // are on the list, so nothing is checked per call.
  void Run();

 private:
  struct Entry {
    uint64_t serial;
    Behaviour* behaviour;  // null: left, its place kept until the next squeeze
    Call call;
  };
  void Compact();

  std::vector<Entry> entries;
  size_t holes = 0;
  size_t cursor = 0;
  bool inserted = false;  // Insert ran during Run: the list and `cursor` may have moved
  bool running = false;
};

}  // namespace ml
