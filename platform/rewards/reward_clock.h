// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace ml {

// Wall-clock time for the reward tables: daily rewards count local calendar days,
// timed rewards count seconds. Both parts can be replaced (tests, a server time).
class RewardClock {
 public:
  // Seconds since 1970-01-01 00:00 UTC; unset: the device's clock.
  std::function<int64_t()> now;
  // Local time minus UTC in seconds; unset: the device's offset at that moment.
  std::optional<int32_t> utcOffsetSeconds;

  int64_t Now() const;
  // The local calendar day of Now(): whole days since 1970-01-01 in local time.
  int32_t Today() const;
  // The calendar day of `unixSeconds` at `offsetSeconds` from UTC (floor, so times
  // before 1970 give negative days).
  static int32_t DayOf(int64_t unixSeconds, int32_t offsetSeconds);
};

}  // namespace ml
