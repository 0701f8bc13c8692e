// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/rewards/reward_clock.h"

#include <chrono>
#include <ctime>

namespace ml {

namespace {

// Turns clock seconds into local calendar day numbers. Today takes one reading from Now and uses
// it both to look up the device's offset and in DayOf, so day and offset belong to the same
// moment.
int32_t DeviceOffset(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int32_t>(local.tm_gmtoff);
}

}  // namespace

int64_t RewardClock::Now() const {
  if (now) return now();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

int32_t RewardClock::Today() const {
  const int64_t t = Now();
  return DayOf(t, utcOffsetSeconds ? *utcOffsetSeconds : DeviceOffset(t));
}

int32_t RewardClock::DayOf(int64_t unixSeconds, int32_t offsetSeconds) {
  constexpr int64_t Day = 86400;
  const int64_t local = unixSeconds + offsetSeconds;
  int64_t day = local / Day;
  // Division truncates toward zero: -1 / 86400 is 0 with remainder -1, and the step down gives day
  // -1.
  if (local % Day < 0) --day;
  return static_cast<int32_t>(day);
}

}  // namespace ml
