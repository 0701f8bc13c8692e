// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/backend/glfw/frame_stats.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace ml {

namespace {

// One 60 Hz frame.
constexpr double BudgetMs = 1000.0 / 60.0;

double Clock(clockid_t id) {
  timespec t{};
  clock_gettime(id, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Takes a copy because nth_element reorders it, and the caller's samples must stay in frame order.
// An even count gives the upper middle value: 10, 20, 30, 40 has mid 2 and returns 30.
double Median(std::vector<float> v) {
  if (v.empty()) return 0.0;
  const size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
  return v[mid];
}

double Mean(const std::vector<float>& v) {
  double sum = 0.0;
  for (float f : v) sum += f;
  return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

}  // namespace

void FrameStats::Reset() {
  // Both marks start equal, so Seconds is 0 until the first Frame.
  startWall = lastWall = Clock(CLOCK_MONOTONIC);
  lastCpu = Clock(CLOCK_PROCESS_CPUTIME_ID);
  // This clock belongs to the calling thread, so Reset and Frame must run on the same one.
  lastThread = Clock(CLOCK_THREAD_CPUTIME_ID);
  cpuMs.clear();
  threadMs.clear();
}

void FrameStats::Frame() {
  // Process time adds up all threads and can exceed the wall time of a frame.
  const double cpu = Clock(CLOCK_PROCESS_CPUTIME_ID), thread = Clock(CLOCK_THREAD_CPUTIME_ID);
  lastWall = Clock(CLOCK_MONOTONIC);
  cpuMs.push_back(static_cast<float>((cpu - lastCpu) * 1000.0));
  threadMs.push_back(static_cast<float>((thread - lastThread) * 1000.0));
  lastCpu = cpu;
  lastThread = thread;
}

// Runs to the last Frame, not to now, so idle time afterwards does not lower the fps.
double FrameStats::Seconds() const { return lastWall - startWall; }

std::string FrameStats::Summary(int width, int height) const {
  const double seconds = Seconds();
  const double cpu = Median(cpuMs);
  char line[256];
  // A median of 25 ms prints as 150% of the budget.
  std::snprintf(line, sizeof line,
                "%lld frames in %.2f s (%.0f fps) at %dx%d; CPU %.1f ms a frame (median; mean %.1f), %.0f%% of the "
                "%.1f ms budget; main thread %.1f ms",
                Frames(), seconds, seconds > 0 ? static_cast<double>(Frames()) / seconds : 0.0, width, height, cpu,
                Mean(cpuMs), cpu / BudgetMs * 100.0, BudgetMs, Median(threadMs));
  return line;
}

}  // namespace ml
