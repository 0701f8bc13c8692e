// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/util/haptics.h"

#include <algorithm>
#include <climits>

namespace ml {

void Haptics::Pulse(int milliseconds) {
  if (!enabled) return;
  lastMilliseconds = std::clamp(milliseconds, 1, 1000);
  if (pulses < INT_MAX) ++pulses;
  if (vibrator) vibrator(lastMilliseconds);
}

}  // namespace ml
