// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace ml {

class Engine;

// The real "GamePlay" scene during a run, headless: every level's objects loaded,
// level 1 active, the throttle held, traffic moving, stepped at 60 fps. Start()
// plays the first 12 s (the run is on, the train at speed, the first crossings
// releasing); each Step() is one measured frame of the 10 s that follow, so every
// measured frame is one of the run, not of a level that has ended. Shared by the
// native benchmark and the WebAssembly one.
class GamePlayRun {
 public:
  static constexpr int MeasuredFrames = 600;

  GamePlayRun();
  ~GamePlayRun();
  bool Start(const std::string& assetsDir, std::string& error);
  // One frame; returns how long it took in seconds.
  double Step();
  // The frames stepped so far, sorted: median and worst.
  double MedianSeconds();
  double WorstSeconds();
  // The most the game's heap held while the level played, after its load (the
  // allocator's own count of bytes in use).
  double PeakHeapMegabytes() const { return peakHeap; }
  size_t Objects() const;

 private:
  void NoteHeap();
  std::unique_ptr<Engine> engine;
  std::vector<double> frames;
  double peakHeap = 0.0;
};

// Bytes the allocator has handed out and not had back, in megabytes.
double HeapInUseMegabytes();

}  // namespace ml
