// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/store/settings_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/log/log.h"

// The file `settings.txt` is plain text, one record per line, each line ending in '\n':
//
//   mainline-settings 1
//   int LevelUnlocked 3
//   int Red%20Local(Clone)Owned 1
//   float Volume 0.8
//   end 3
//
// Fields are separated by exactly one space. In a key, '%', space, control bytes and DEL
// are written as %XX (two hex digits), so a key is one field whatever it holds; other
// bytes (UTF-8 included) stand as they are. Floats are written in the shortest form that
// reads back to the same bits ("nan", "inf" and "-inf" included). The last line counts
// the records, so a file cut short anywhere fails to load instead of losing keys quietly.
//
// Files beside it: `settings.txt.tmp` is a write in progress (renamed over the main file
// when complete; a leftover one is from a killed process and is deleted), `settings.txt.good`
// is a copy of the last file that loaded, and `settings.txt.corrupt-N` are damaged files
// moved aside, never overwritten.

namespace ml {
namespace {

constexpr std::string_view Header = "mainline-settings 1";
constexpr std::string_view HeaderWord = "mainline-settings";
// Far above any real store; a bigger file is not ours and is not read into memory.
constexpr off_t MaxFileBytes = 16 * 1024 * 1024;
constexpr int MaxCorruptCopies = 100000;

struct Snapshot {
  std::map<std::string, int32_t> ints;
  std::map<std::string, float> floats;
};

enum class LoadResult { Loaded, Missing, Bad };

std::string ErrorText(int error) { return std::strerror(error); }

// A printable rendering of bytes, safe for one log line, cut after `maxShown` bytes.
std::string Printable(std::string_view s, size_t maxShown) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size() && i < maxShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  if (s.size() > maxShown) out += "...";
  return out + "\"";
}

// Bytes from a damaged file: only the start is worth showing.
std::string Excerpt(std::string_view s) { return Printable(s, 40); }

std::string Quoted(std::string_view path) { return Printable(path, std::string_view::npos); }

bool NeedsEscape(unsigned char c) { return c <= 0x20 || c == 0x7F || c == '%'; }

std::string EncodeKey(std::string_view key) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(key.size());
  for (char ch : key) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c)) {
      out += '%';
      out += Hex[c >> 4];
      out += Hex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool DecodeKey(std::string_view field, std::string& key, std::string& error) {
  key.clear();
  for (size_t i = 0; i < field.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(field[i]);
    if (c == '%') {
      const bool complete = i + 2 < field.size();
      const int hi = complete ? HexDigit(field[i + 1]) : -1;
      const int lo = complete ? HexDigit(field[i + 2]) : -1;
      if (hi < 0 || lo < 0) {
        error = "bad escape in key " + Excerpt(field);
        return false;
      }
      key += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (NeedsEscape(c)) {
      error = "unescaped control byte in key " + Excerpt(field);
      return false;
    } else {
      key += static_cast<char>(c);
    }
  }
  return true;
}

std::string FormatFloat(float value) {
  char buf[64];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
#else
  // The fewest significant digits that read back to the same bits (nine always do);
  // the program keeps the C locale.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (std::bit_cast<uint32_t>(std::strtof(buf, nullptr)) == std::bit_cast<uint32_t>(value)) break;
  }
  return buf;
#endif
}

bool ParseFloat(std::string_view field, float& value) {
  if (field.empty()) return false;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
  return result.ec == std::errc() && result.ptr == field.data() + field.size();
#else
  const unsigned char first = static_cast<unsigned char>(field[0]);
  if (first <= 0x20 || first == '+') return false;
  const std::string text(field);
  char* end = nullptr;
  errno = 0;
  value = std::strtof(text.c_str(), &end);
  return end == text.c_str() + text.size() && errno != ERANGE;
#endif
}

bool ParseInt(std::string_view field, int32_t& value) {
  if (field.empty()) return false;
  const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
  return result.ec == std::errc() && result.ptr == field.data() + field.size();
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t space = line.find(' ', start);
    if (space == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, space - start));
    start = space + 1;
  }
}

std::string LineLabel(int lineNumber) { return "line " + std::to_string(lineNumber) + ": "; }

// Parses a whole file's text. On failure `error` reads well after the file's name.
bool ParseSettings(std::string_view text, Snapshot& out, std::string& error) {
  if (text.empty()) {
    error = "is empty";
    return false;
  }
  size_t pos = 0;
  int lineNumber = 0;
  size_t entries = 0;
  bool ended = false;
  while (pos < text.size()) {
    ++lineNumber;
    const size_t newline = text.find('\n', pos);
    if (newline == std::string_view::npos) {
      error = LineLabel(lineNumber) + "the line is cut off (the file is truncated)";
      return false;
    }
    const std::string_view line = text.substr(pos, newline - pos);
    pos = newline + 1;
    if (ended) {
      error = LineLabel(lineNumber) + "text after the end line " + Excerpt(line);
      return false;
    }
    const std::vector<std::string_view> fields = SplitFields(line);
    if (lineNumber == 1) {
      if (line == Header) continue;
      if (fields.size() == 2 && fields[0] == HeaderWord)
        error = LineLabel(1) + "unsupported format version " + Excerpt(fields[1]);
      else
        error = LineLabel(1) + "not a settings file (expected \"" + std::string(Header) + "\", found " +
                Excerpt(line) + ")";
      return false;
    }
    const std::string_view kind = fields[0];
    if (kind == "end") {
      size_t count = 0;
      const auto r = fields.size() == 2 ? std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), count)
                                        : std::from_chars_result{nullptr, std::errc::invalid_argument};
      if (r.ec != std::errc() || r.ptr != fields[1].data() + fields[1].size()) {
        error = LineLabel(lineNumber) + "bad end line " + Excerpt(line);
        return false;
      }
      if (count != entries) {
        error = LineLabel(lineNumber) + "the end line counts " + std::to_string(count) + " entries but the file holds " +
                std::to_string(entries);
        return false;
      }
      ended = true;
      continue;
    }
    if (kind != "int" && kind != "float") {
      error = LineLabel(lineNumber) + "unknown entry " + Excerpt(line) + " (expected int, float or end)";
      return false;
    }
    if (fields.size() != 3) {
      error = LineLabel(lineNumber) + "expected \"" + std::string(kind) + " <key> <value>\", found " + Excerpt(line);
      return false;
    }
    std::string key;
    std::string keyError;
    if (!DecodeKey(fields[1], key, keyError)) {
      error = LineLabel(lineNumber) + keyError;
      return false;
    }
    bool fresh = false;
    if (kind == "int") {
      int32_t value = 0;
      if (!ParseInt(fields[2], value)) {
        error = LineLabel(lineNumber) + "bad integer value " + Excerpt(fields[2]) + " for key " + Excerpt(fields[1]);
        return false;
      }
      fresh = out.ints.emplace(std::move(key), value).second;
    } else {
      float value = 0.0f;
      if (!ParseFloat(fields[2], value)) {
        error = LineLabel(lineNumber) + "bad float value " + Excerpt(fields[2]) + " for key " + Excerpt(fields[1]);
        return false;
      }
      fresh = out.floats.emplace(std::move(key), value).second;
    }
    if (!fresh) {
      error = LineLabel(lineNumber) + std::string(kind) + " key " + Excerpt(fields[1]) + " appears twice";
      return false;
    }
    ++entries;
  }
  if (!ended) {
    error = LineLabel(lineNumber + 1) + "the end line is missing (the file is truncated)";
    return false;
  }
  return true;
}

std::string FormatSettings(const std::map<std::string, int32_t>& ints, const std::map<std::string, float>& floats) {
  std::string text(Header);
  text += '\n';
  for (const auto& [key, value] : ints) text += "int " + EncodeKey(key) + " " + std::to_string(value) + "\n";
  for (const auto& [key, value] : floats) text += "float " + EncodeKey(key) + " " + FormatFloat(value) + "\n";
  text += "end " + std::to_string(ints.size() + floats.size()) + "\n";
  return text;
}

// Reads a file that should be ours. Missing means absent (ENOENT); anything else that
// stops a read (a folder, a device, no permission) makes it Bad with `error` set.
LoadResult ReadSettingsFile(const std::string& file, std::string& text, std::string& error) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) {
    if (errno == ENOENT) return LoadResult::Missing;
    error = "cannot be examined (" + ErrorText(errno) + ")";
    return LoadResult::Bad;
  }
  if (S_ISDIR(info.st_mode)) {
    error = "is a folder, not a file";
    return LoadResult::Bad;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "is not a regular file";
    return LoadResult::Bad;
  }
  if (info.st_size > MaxFileBytes) {
    error = "is larger than 16 MiB, so it is not a settings file";
    return LoadResult::Bad;
  }
  // Non-blocking so that a pipe put in its place between stat and open cannot hang us.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot be opened (" + ErrorText(errno) + ")";
    return LoadResult::Bad;
  }
  text.clear();
  char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot be read (" + ErrorText(errno) + ")";
      ::close(fd);
      return LoadResult::Bad;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (static_cast<off_t>(text.size()) > MaxFileBytes) {
      error = "is larger than 16 MiB, so it is not a settings file";
      ::close(fd);
      return LoadResult::Bad;
    }
  }
  ::close(fd);
  return LoadResult::Loaded;
}

LoadResult LoadSettingsFile(const std::string& file, Snapshot& out, std::string& text, std::string& error) {
  const LoadResult result = ReadSettingsFile(file, text, error);
  if (result != LoadResult::Loaded) return result;
  Snapshot parsed;
  if (!ParseSettings(text, parsed, error)) return LoadResult::Bad;
  out = std::move(parsed);
  return LoadResult::Loaded;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Writes `target` as a whole: a new file beside it, renamed over it when complete, so a
// reader (or the next start after a kill) sees the old contents or the new, never a mix.
bool ReplaceFile(const std::string& target, std::string_view text, bool sync, const std::string& folder,
                 std::string& error) {
  const std::string temp = target + ".tmp";
  // Always a new file: whatever stands under the temporary name (a leftover, or a link
  // planted to make us overwrite the file it points to) is never opened or followed. It
  // is removed (a link itself, not what it points to) and the create tried once more.
  constexpr int CreateNew = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(temp.c_str(), CreateNew, 0644);
  if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), CreateNew, 0644);
  if (fd < 0) {
    error = "cannot create " + Quoted(temp) + " (" + ErrorText(errno) + ")";
    return false;
  }
  bool ok = WriteAll(fd, text);
  int savedErrno = errno;
  if (ok && sync && ::fsync(fd) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    error = "cannot write " + Quoted(temp) + " (" + ErrorText(savedErrno) + ")";
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    error = "cannot rename " + Quoted(temp) + " over it (" + ErrorText(errno) + ")";
    ::unlink(temp.c_str());
    return false;
  }
  if (sync && !SyncFolder(folder)) {
    error = "cannot sync the folder " + Quoted(folder) + " (" + ErrorText(errno) + ")";
    return false;
  }
  return true;
}

bool MakeFolders(const std::string& folder, std::string& error) {
  size_t pos = 0;
  for (;;) {
    pos = folder.find('/', pos + 1);
    const std::string part = folder.substr(0, pos);
    if (!part.empty() && ::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
      error = "cannot create " + Quoted(part) + " (" + ErrorText(errno) + ")";
      return false;
    }
    if (pos == std::string::npos) break;
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = Quoted(folder) + " is not a folder";
    return false;
  }
  return true;
}

// Renames a damaged file (or folder) to `<file>.corrupt-N` with the first unused N.
// Returns the new name, or "" with `error` set.
std::string MoveAside(const std::string& file, std::string& error) {
  for (int n = 1; n <= MaxCorruptCopies; ++n) {
    const std::string candidate = file + ".corrupt-" + std::to_string(n);
    struct stat info {};
    if (::lstat(candidate.c_str(), &info) == 0) continue;
    if (errno != ENOENT) {
      error = "cannot examine " + Quoted(candidate) + " (" + ErrorText(errno) + ")";
      return "";
    }
    if (::rename(file.c_str(), candidate.c_str()) != 0) {
      error = "cannot rename it to " + Quoted(candidate) + " (" + ErrorText(errno) + ")";
      return "";
    }
    return candidate;
  }
  error = "every name up to .corrupt-" + std::to_string(MaxCorruptCopies) + " is taken";
  return "";
}

}  // namespace

std::string SettingsStore::DefaultDirectory() {
  // A relative XDG_DATA_HOME is invalid and ignored, as the desktop convention says.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && dataHome[0] == '/') return std::string(dataHome) + "/mainline";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/mainline";
  return "";
}

void SettingsStore::Open(const std::string& folder) {
  // Changes of this frame belong to the file they were made for.
  if (dirty && !path.empty()) WriteFile(false);
  ints.clear();
  floats.clear();
  dirty = false;
  synced = true;
  writeFailing = false;
  directory = folder;
  path.clear();
  if (folder.empty()) return;
  std::string error;
  if (!MakeFolders(folder, error)) {
    Log::Error("settings: " + error + "; settings are kept in memory only and will not last");
    return;
  }
  path = folder.back() == '/' ? folder + "settings.txt" : folder + "/settings.txt";
  // A leftover new file is a write that a killed process never finished.
  ::unlink((path + ".tmp").c_str());
  ::unlink((path + ".good.tmp").c_str());
  Load();
}

void SettingsStore::Load() {
  const std::string goodPath = path + ".good";
  Snapshot loaded;
  std::string text;
  std::string error;
  const LoadResult main = LoadSettingsFile(path, loaded, text, error);
  if (main == LoadResult::Loaded) {
    ints = std::move(loaded.ints);
    floats = std::move(loaded.floats);
    // Keep the last good copy in step; skip the write when it already matches.
    std::string goodText;
    std::string goodError;
    if (ReadSettingsFile(goodPath, goodText, goodError) == LoadResult::Loaded && goodText == text) return;
    if (!ReplaceFile(goodPath, text, true, directory, goodError))
      Log::Warning("settings: cannot keep the last good copy " + Quoted(goodPath) + ": " + goodError);
    return;
  }

  // The main file is missing or damaged: the last good copy is what we have.
  std::string movedTo;
  std::string moveError;
  if (main == LoadResult::Bad) movedTo = MoveAside(path, moveError);
  Snapshot good;
  std::string goodText;
  std::string goodError;
  const LoadResult fallback = LoadSettingsFile(goodPath, good, goodText, goodError);
  if (fallback == LoadResult::Loaded) {
    ints = std::move(good.ints);
    floats = std::move(good.floats);
  }
  const std::string start =
      fallback == LoadResult::Loaded ? "started from the last good copy " + Quoted(goodPath) : "started empty";

  if (main == LoadResult::Missing) {
    if (fallback == LoadResult::Loaded) {
      Log::Warning("settings: " + Quoted(path) + " is missing; " + start);
      dirty = true;
    }
  } else if (movedTo.empty()) {
    // Writing now would overwrite the only copy of what was there: stay in memory.
    Log::Error("settings: " + Quoted(path) + " " + error + "; it could not be moved aside (" + moveError + "), so " +
               start + " in memory only and left the file alone");
    path.clear();
  } else {
    Log::Error("settings: " + Quoted(path) + " " + error + "; moved it aside to " + Quoted(movedTo) + " and " + start);
    dirty = fallback == LoadResult::Loaded;
  }

  if (fallback == LoadResult::Bad) {
    std::string goodMoveError;
    const std::string goodMovedTo = MoveAside(goodPath, goodMoveError);
    Log::Error("settings: the last good copy " + Quoted(goodPath) + " " + goodError + "; " +
               (goodMovedTo.empty() ? "it could not be moved aside (" + goodMoveError + ")"
                                    : "moved it aside to " + Quoted(goodMovedTo)));
  }
}

int32_t SettingsStore::GetInt(const std::string& key, int32_t defaultValue) const {
  const auto it = ints.find(key);
  return it == ints.end() ? defaultValue : it->second;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  const auto it = floats.find(key);
  return it == floats.end() ? defaultValue : it->second;
}

void SettingsStore::SetInt(const std::string& key, int32_t value) {
  const auto [it, inserted] = ints.try_emplace(key, value);
  if (!inserted && it->second == value) return;
  it->second = value;
  dirty = true;
}

void SettingsStore::SetFloat(const std::string& key, float value) {
  const auto [it, inserted] = floats.try_emplace(key, value);
  // Bits, not ==, so that rewriting a NaN is no change and -0 after 0 is one.
  if (!inserted && std::bit_cast<uint32_t>(it->second) == std::bit_cast<uint32_t>(value)) return;
  it->second = value;
  dirty = true;
}

bool SettingsStore::HasKey(const std::string& key) const { return ints.count(key) != 0 || floats.count(key) != 0; }

void SettingsStore::Flush() {
  if (path.empty()) {
    dirty = false;
    return;
  }
  if (dirty)
    WriteFile(true);
  else if (!synced)
    SyncWrittenFile();
}

void SettingsStore::EndFrame() {
  if (!dirty) return;
  if (path.empty()) {
    dirty = false;
    return;
  }
  WriteFile(false);
}

void SettingsStore::ResetForTests() {
  if (ints.empty() && floats.empty()) return;
  ints.clear();
  floats.clear();
  dirty = true;
}

bool SettingsStore::WriteFile(bool sync) {
  std::string error;
  if (!ReplaceFile(path, FormatSettings(ints, floats), sync, directory, error)) {
    // Still dirty, so the next frame tries again; one line per run of failures, not per frame.
    if (!writeFailing) Log::Error("settings: cannot save " + Quoted(path) + ": " + error + "; will retry");
    writeFailing = true;
    return false;
  }
  if (writeFailing) Log::Info("settings: saving " + Quoted(path) + " works again");
  writeFailing = false;
  dirty = false;
  synced = sync;
  if (onWritten) onWritten();
  return true;
}

void SettingsStore::SyncWrittenFile() {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Log::Error("settings: cannot open " + Quoted(path) + " to sync it (" + ErrorText(errno) + ")");
    return;
  }
  const bool ok = ::fsync(fd) == 0;
  const int savedErrno = errno;
  ::close(fd);
  if (!ok || !SyncFolder(directory)) {
    Log::Error("settings: cannot sync " + Quoted(path) + " (" + ErrorText(ok ? errno : savedErrno) + ")");
    return;
  }
  synced = true;
}

}  // namespace ml
