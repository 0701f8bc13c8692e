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
  // Text from outside may hold a NUL, which would end the line early on the terminal.
  std::string text;
  text.reserve(line.size());
  for (const char c : line) {
    if (c == '\0') text += "\\0";
    else text += c;
  }
  if (s.echo) {
    const char* prefix = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
    // A run that is killed keeps every line written before the kill.
    std::fflush(stderr);
  }
  if (s.listener) s.listener(text);
  s.lines.push_back(std::move(text));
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
