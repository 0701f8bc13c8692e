// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/log/log.h"

#include <cstdio>

namespace ml {
namespace {

// Long headless runs log a lot; keep the newest lines only.
constexpr size_t MaxKeptLines = 20000;

struct LogState {
  std::vector<std::string> lines;
  bool echo = true;
  std::function<void(std::string_view)> listener;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Info(std::string_view line) { Write(Level::Info, line); }
void Log::Warning(std::string_view line) { Write(Level::Warning, line); }
void Log::Error(std::string_view line) { Write(Level::Error, line); }

void Log::Write(Level level, std::string_view line) {
  LogState& s = State();
  if (s.lines.size() >= MaxKeptLines) s.lines.erase(s.lines.begin(), s.lines.begin() + MaxKeptLines / 2);
  s.lines.emplace_back(line);
  if (s.echo) {
    const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    // A run that is killed keeps every line written before the kill.
    std::fflush(stderr);
  }
  if (s.listener) s.listener(line);
}

bool Log::Contains(std::string_view text) {
  for (const std::string& l : State().lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

const std::vector<std::string>& Log::Lines() { return State().lines; }
void Log::Clear() { State().lines.clear(); }
void Log::SetListener(std::function<void(std::string_view)> listener) { State().listener = std::move(listener); }
void Log::SetEcho(bool echo) { State().echo = echo; }

}  // namespace ml
