// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "core/feedback_cues.h"

#include "platform/object/engine.h"

namespace ml::cues {

namespace {
// Each cue goes through one or both of two helpers, a vibration in milliseconds and a caption
// stamped with real time. Both do nothing when there is no current engine, so a cue may be raised
// without one.
void Feel(int milliseconds) {
  if (Engine::HasCurrent()) Engine::Current().haptics.Pulse(milliseconds);
}
void Say(const char* caption) {
  if (Engine::HasCurrent()) Engine::Current().captions.Post(caption, Engine::Current().time.realTime);
}
}  // namespace

void Crash() { Feel(300); }
void StationAhead() { Say("Station ahead: slow down"); }
// The one cue here that is both felt and read.
void StationStop() {
  Feel(80);
  Say("Station stop: riders boarding");
}
void Departure() { Say("Doors closed: drive on"); }
void CrossingWarning() { Say("[Crossing bells] Traffic coming"); }
void Boost() { Feel(60); }
void BoostEnded() { Say("Boost ended"); }
void ShieldEnded() { Say("Shield ended"); }

}  // namespace ml::cues
