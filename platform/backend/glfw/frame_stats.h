// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>
#include <vector>

namespace ml {

// Times the window's frames: wall time, the CPU time of the whole process (the
// software renderer's threads included) and of the calling thread. Call Frame()
// once per drawn frame; Summary() reports the frames since Reset(). The median
// keeps a scene load or a first upload from colouring the figure.
class FrameStats {
 public:
  FrameStats() { Reset(); }

  // Starts counting afresh from now.
  void Reset();
  // Closes the frame that ended now.
  void Frame();
  long long Frames() const { return static_cast<long long>(cpuMs.size()); }
  double Seconds() const;
  // "600 frames in 12.10 s (50 fps) at 1280x720; CPU 35.2 ms a frame (median; mean 36.1),
  // 211% of the 16.7 ms budget; main thread 9.8 ms".
  std::string Summary(int width, int height) const;

 private:
  double startWall = 0, lastCpu = 0, lastThread = 0, lastWall = 0;
  std::vector<float> cpuMs, threadMs;
};

}  // namespace ml
