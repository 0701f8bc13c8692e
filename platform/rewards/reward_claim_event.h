// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace ml {

// The claim notification of a reward table: listeners get the index of the
// claimed reward. Subscribe returns an id for Unsubscribe. Raise calls the
// listeners present when it starts, in order; one removed meanwhile is skipped.
class RewardClaimEvent {
 public:
  using Listener = std::function<void(int rewardIndex)>;

  int Subscribe(Listener listener) {
    entries.push_back({++lastId, std::move(listener)});
    return lastId;
  }
  // Unknown ids (0, already removed) are ignored.
  void Unsubscribe(int id) {
    for (auto it = entries.begin(); it != entries.end(); ++it)
      if (it->id == id) {
        entries.erase(it);
        return;
      }
  }
  void Raise(int rewardIndex) const {
    std::vector<int> ids;
    for (const Entry& e : entries) ids.push_back(e.id);
    for (int id : ids)
      for (const Entry& e : entries)
        if (e.id == id) {
          // A copy: the listener may unsubscribe itself while it runs.
          Listener call = e.listener;
          if (call) call(rewardIndex);
          break;
        }
  }
  size_t Count() const { return entries.size(); }
  void Clear() { entries.clear(); }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> entries;
  int lastId = 0;
};

}  // namespace ml
