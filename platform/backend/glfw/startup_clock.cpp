// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/backend/glfw/startup_clock.h"

#include <chrono>

namespace ml {

namespace {
const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
}  // namespace

double MillisecondsSinceStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

}  // namespace ml
