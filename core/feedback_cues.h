// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

// The moments of a run that a player may want to feel or read as well as hear: a
// short vibration where the device has one (unless turned off) and a caption where
// the moment has no sound of its own (captions of sounds come with the sound).
namespace ml::cues {

void Crash();
void StationAhead();  // a platform approach begins: slow down
void StationStop();   // held at the stopper
void Departure();     // the stopper lets go
void CrossingWarning();  // a crossing near the train starts to flash
void Boost();
void BoostEnded();
void ShieldEnded();

}  // namespace ml::cues
