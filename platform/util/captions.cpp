// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/util/captions.h"

#include <climits>

namespace ml {

namespace {
constexpr size_t KeptLines = 8;
}

void Captions::SetSoundCaption(const std::string& clipName, const std::string& text) {
  if (text.empty()) soundCaptions.erase(clipName);
  else soundCaptions[clipName] = text;
}

void Captions::OnSound(const std::string& clipName, double realTime) {
  auto it = soundCaptions.find(clipName);
  if (it != soundCaptions.end()) Post(it->second, realTime);
}

void Captions::Post(const std::string& text, double realTime) {
  if (!enabled || text.empty()) return;
  // The same caption twice in a row while it is still up (four coins in a row) is one line.
  if (!recent.empty() && recent.back().text == text && realTime - recent.back().realTime < ShowSeconds) {
    recent.back().realTime = realTime;
  } else {
    recent.push_back({text, realTime});
    if (recent.size() > KeptLines) recent.erase(recent.begin());
  }
  if (posted < INT_MAX) ++posted;
}

std::string Captions::Current(double realTime) const {
  if (recent.empty()) return "";
  const Line& last = recent.back();
  return realTime - last.realTime < ShowSeconds && realTime >= last.realTime ? last.text : "";
}

}  // namespace ml
