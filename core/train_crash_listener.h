// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

namespace ml {

// A behaviour on something the train can crash into implements this to answer
// the crash (a road vehicle plays its crash animation). The train finds it on
// the object it hit, so level play needs to know nothing of what it hit.
class TrainCrashListener {
 public:
  virtual ~TrainCrashListener() = default;
  virtual void OnTrainCrash() = 0;
};

}  // namespace ml
