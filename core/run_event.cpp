// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "core/run_event.h"

namespace ml {

void RunEvent::Add(Behaviour& target, Thunk thunk) {
  entries.push_back({&target, target.Slot(), target.Generation(), thunk});
}

void RunEvent::Remove(Behaviour& target, Thunk thunk) {
  for (size_t i = entries.size(); i-- > 0;) {
    const Entry& e = entries[i];
    if (e.thunk == thunk && e.slot == target.Slot() && e.generation == target.Generation()) {
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void RunEvent::Raise() const {
  const std::vector<Entry> copy = entries;
  for (const Entry& e : copy)
    if (Behaviour* b = e.target.Get()) e.thunk(*b);
}

}  // namespace ml
