// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace ml {

// What has happened since a script began, counted as it happens: log lines that
// contain each text the script asks about (the texts are given before the first
// step, so nothing needs to be kept of the lines themselves), objects created by
// name, and sound sources started (in all, by the source's object name and by
// clip). A "mark" step keeps a copy of the counts under a name, so that a read can
// count from there instead of from the start.
class ScenarioRecord {
 public:
  struct Counts {
    std::map<std::string, long long> logged;   // by watched text
    std::map<std::string, long long> created;  // by object name
    std::map<std::string, long long> soundsByObject;
    std::map<std::string, long long> soundsByClip;
    long long sounds = 0;
  };

  void WatchLog(const std::string& text) { now.logged.emplace(text, 0); }
  void OnLog(std::string_view line);
  void OnCreated(const std::string& name) { ++now.created[name]; }
  void OnSoundStarted(const std::string& objectName, const std::string& clipPath);

  void Mark(const std::string& name) { marks[name] = now; }
  // The counts at the mark, or at the start for "" (all zero); null for an unknown mark.
  const Counts* At(const std::string& mark) const;
  const Counts& Now() const { return now; }

  // count(now) - count(at the mark) of `key` in the member `table` of the counts.
  static long long Since(const Counts& now, const Counts& then,
                         std::map<std::string, long long> Counts::*table, const std::string& key);

 private:
  Counts now;
  Counts start;
  std::map<std::string, Counts> marks;
};

}  // namespace ml
