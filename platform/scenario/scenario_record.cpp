// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/scenario/scenario_record.h"

namespace ml {

// Adds events to the counts in `now` as they happen, and subtracts two sets of counts to tell what
// happened between them.
void ScenarioRecord::OnLog(std::string_view line) {
  for (auto& [text, count] : now.logged)
    if (line.find(text) != std::string_view::npos) ++count;
}

void ScenarioRecord::OnSoundStarted(const std::string& objectName, const std::string& clipPath) {
  ++now.sounds;
  ++now.soundsByObject[objectName];
  // A source without a clip still counts in the total and under its object's name.
  if (!clipPath.empty()) ++now.soundsByClip[clipPath];
}

const ScenarioRecord::Counts* ScenarioRecord::At(const std::string& mark) const {
  if (mark.empty()) return &start;
  auto it = marks.find(mark);
  return it == marks.end() ? nullptr : &it->second;
}

long long ScenarioRecord::Since(const Counts& now, const Counts& then, std::map<std::string, long long> Counts::*table,
                                const std::string& key) {
  const auto count = [&key](const std::map<std::string, long long>& m) {
    auto it = m.find(key);
    return it == m.end() ? 0LL : it->second;
  };
  // A key missing from a table counts as 0, so 5 now and no entry at the mark gives 5.
  return count(now.*table) - count(then.*table);
}

}  // namespace ml
