// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ml {

// Text for the sounds that matter, for players who cannot hear them. Sounds whose
// clip has a caption post it when they start; the game posts the moments that have
// no sound of their own. Nothing is kept while captions are off. A caption strip on
// screen shows `Current`.
class Captions {
 public:
  static constexpr double ShowSeconds = 2.5;  // how long a caption stays up
  struct Line {
    std::string text;
    double realTime = 0.0;  // when it was posted, in real seconds since start
  };

  bool enabled = false;

  // The caption of every sound played with the clip named `clipName` ("" removes it).
  void SetSoundCaption(const std::string& clipName, const std::string& text);
  // A sound with this clip started.
  void OnSound(const std::string& clipName, double realTime);
  void Post(const std::string& text, double realTime);
  // The newest caption still on screen at `realTime`, or "".
  std::string Current(double realTime) const;
  const std::vector<Line>& Recent() const { return recent; }
  int Posted() const { return posted; }

 private:
  std::map<std::string, std::string> soundCaptions;
  std::vector<Line> recent;  // the last few, oldest first
  int posted = 0;
};

}  // namespace ml
