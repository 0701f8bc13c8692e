// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ml {

// The diagnostic log: one line per message on standard error, a NUL in it shown as
// \0. Every line is also kept in memory so that tests and the scenario runner can
// ask what was written.
class Log {
 public:
  enum class Level { Info, Warning, Error };

  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(Level level, std::string_view line);

  // True when some line written since the last Clear contains `text`.
  static bool Contains(std::string_view text);
  static const std::vector<std::string>& Lines();
  static void Clear();
  // Called with every line as it is written (the scenario runner counts lines);
  // one listener at a time, an empty function for none.
  static void SetListener(std::function<void(std::string_view)> listener);
  // Stops echoing to standard error (tests that expect error lines keep the output quiet).
  static void SetEcho(bool echo);
};

}  // namespace ml
