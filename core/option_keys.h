// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

// The stored keys of the comfort and access options. An absent key (reads 0) is
// the default, which keeps the game as it always played.
namespace ml::keys {

// int: 0 hold the throttle to drive, 1 a tap starts and a tap stops, 2 cruise.
inline constexpr const char* ThrottleMode = "OptThrottleMode";
// int: text size step, 0 normal to 3 largest.
inline constexpr const char* TextSize = "OptTextSize";
// int: 1 for the palette that stays apart under every kind of colour blindness.
inline constexpr const char* ColourSafe = "OptColourSafe";
// int: 1 shows captions for the sounds that matter.
inline constexpr const char* Captions = "OptCaptions";
// int: 1 shows a distance-to-stop bar while approaching a station.
inline constexpr const char* StopBar = "OptStopBar";
// int: 1 plays a rising tone with the distance-to-stop bar.
inline constexpr const char* StopTone = "OptStopTone";
// int: 1: no camera shake, no screen flashes, slower speed streaks.
inline constexpr const char* ReduceMotion = "OptReduceMotion";
// int: 1 turns vibration off (on by default where the device has it).
inline constexpr const char* HapticsOff = "OptHapticsOff";
// float: sound effects volume 0..1 (absent: 1), multiplied into the master volume.
inline constexpr const char* EffectsVolume = "OptEffectsVolume";
// int: 1 advances story lines with a tap instead of their timers.
inline constexpr const char* StoryTap = "OptStoryTap";
// int: 1 mutes every sound (the pause panel's sound button).
inline constexpr const char* Muted = "OptMuted";
// int: the desktop keys for throttle, boost, shield and pause (absent: Space, B, S, P).
inline constexpr const char* KeyThrottle = "OptKeyThrottle";
inline constexpr const char* KeyBoost = "OptKeyBoost";
inline constexpr const char* KeyShield = "OptKeyShield";
inline constexpr const char* KeyPause = "OptKeyPause";

}  // namespace ml::keys
