// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/object/hook_list.h"

#include <algorithm>

namespace ml {

void HookList::Run() {
  running = true;
  // Hooks may add entries (and reallocate the list) or empty them: an emptied entry reads
  // as empty at once, and after an Insert the list and the cursor, which Insert moves,
  // are read anew. The index stays in a register otherwise; it is written out for
  // Insert before each call.
  Entry* data = entries.data();
  size_t count = entries.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = data[i].behaviour;
    if (!b) continue;
    cursor = i;
    data[i].call(*b);
    if (inserted) {
      inserted = false;
      data = entries.data();
      count = entries.size();
      i = cursor;
    }
  }
  running = false;
  if (holes * 2 > entries.size()) Compact();
}

void HookList::Insert(Behaviour& behaviour, uint64_t serial, Call call) {
  inserted = running;
  if (entries.empty() || entries.back().serial < serial) {
    entries.push_back({serial, &behaviour, call});
    return;
  }
  const auto at = std::lower_bound(entries.begin(), entries.end(), serial,
                                   [](const Entry& e, uint64_t s) { return e.serial < s; });
  if (at != entries.end() && at->serial == serial) {
    if (!at->behaviour) --holes;
    at->behaviour = &behaviour;
    at->call = call;
    return;
  }
  const size_t index = static_cast<size_t>(at - entries.begin());
  entries.insert(at, {serial, &behaviour, call});
  // The pass goes on from the entry it was on, now one further along.
  if (running && index <= cursor) ++cursor;
}

void HookList::Remove(uint64_t serial) {
  const auto at = std::lower_bound(entries.begin(), entries.end(), serial,
                                   [](const Entry& e, uint64_t s) { return e.serial < s; });
  if (at == entries.end() || at->serial != serial || !at->behaviour) return;
  at->behaviour = nullptr;
  ++holes;
  if (!running && holes * 2 > entries.size()) Compact();
}

void HookList::Compact() {
  entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.behaviour; }),
                entries.end());
  holes = 0;
}

}  // namespace ml
