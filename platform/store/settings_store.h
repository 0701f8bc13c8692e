// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace ml {

// The persistent key/value store of 32-bit integers and floats under case-sensitive
// text keys. Reads of absent keys give 0, 0.0 or the given default; no key is deleted.
// Writes are visible at once; EndFrame writes at most one new file per frame (a new
// file renamed over the old one), so a killed process leaves every completed frame's
// writes. A corrupt file is moved aside with one log line and the store starts from
// the last good copy, or empty.
class SettingsStore {
 public:
  // Loads `<directory>/settings.txt`, creating the folder and its parents if missing.
  // An empty directory keeps the store in memory only (tests, validation); so does a
  // folder that cannot be created (one log line).
  void Open(const std::string& directory);
  // $XDG_DATA_HOME/mainline, else $HOME/.local/share/mainline, else "" (in memory).
  static std::string DefaultDirectory();
  const std::string& FilePath() const { return path; }

  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  bool HasKey(const std::string& key) const;

  // Writes the file now if anything changed and syncs the file and its folder to the
  // device; with nothing changed it syncs an earlier frame's unsynced write. A failed
  // write is logged once and retried at the next EndFrame or Flush.
  void Flush();
  // Called by the engine at the end of each frame: at most one file replace, none when
  // nothing changed. Rewriting a key's current value is no change.
  void EndFrame();

  // Drops every key (tests and the scenario runner's fresh start); the next EndFrame
  // saves the empty store.
  void ResetForTests();

  // Called after each successful replace of the file (EndFrame or Flush): the web
  // build copies the file system to the browser's storage from here.
  std::function<void()> onWritten;

  const std::map<std::string, int32_t>& Ints() const { return ints; }
  const std::map<std::string, float>& Floats() const { return floats; }

 private:
  bool WriteFile(bool sync);
  void Load();
  void SyncWrittenFile();

  std::string directory;
  std::string path;
  std::map<std::string, int32_t> ints;
  std::map<std::string, float> floats;
  bool dirty = false;
  bool synced = true;         // the file on disk has been fsynced since its last replace
  bool writeFailing = false;  // the last write failed and was logged; log again only after a success
};

}  // namespace ml
