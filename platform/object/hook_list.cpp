// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/object/hook_list.h"

#include <algorithm>

namespace ml {

void HookList::Insert(Behaviour& behaviour, uint64_t serial) {
  if (entries.empty() || entries.back().serial < serial) {
    entries.push_back({serial, &behaviour});
    return;
  }
  const auto at = std::lower_bound(entries.begin(), entries.end(), serial,
                                   [](const Entry& e, uint64_t s) { return e.serial < s; });
  if (at != entries.end() && at->serial == serial) {
    if (!at->behaviour) --holes;
    at->behaviour = &behaviour;
    return;
  }
  const size_t index = static_cast<size_t>(at - entries.begin());
  entries.insert(at, {serial, &behaviour});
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
