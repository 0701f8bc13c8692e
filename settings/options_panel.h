// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include "platform/object/behaviour.h"

namespace ml {

class Slider;
class Text;

// The comfort and access options, reached from the main menu's settings and from
// the pause panel. Each button steps its option, stores it under its own key,
// applies it at once (ApplyAccessOptions) and rewrites its caption ("THROTTLE:
// HOLD"). A key button waits for the next key press and binds it (Escape keeps the
// old key). Hooks: OnActivate writes every caption; OnFrame takes a captured key;
// OnDeactivate stops waiting for one.
class OptionsPanel : public Behaviour {
 public:
  Ref<Text> throttleTxt, textSizeTxt, colourTxt, captionsTxt, stopBarTxt, stopToneTxt, motionTxt, hapticsTxt,
      storyTxt;
  Ref<Text> keyThrottleTxt, keyBoostTxt, keyShieldTxt, keyPauseTxt;
  Ref<Slider> effectsSlider;

  void CycleThrottleMode();
  void CycleTextSize();
  void ToggleColourSafe();
  void ToggleCaptions();
  void ToggleStopBar();
  void ToggleStopTone();
  void ToggleReduceMotion();
  void ToggleHaptics();
  void ToggleStoryTap();
  // Effects volume slider, 0..1, stored at once.
  void SetEffectsVolume(float volume);
  void RebindThrottle();
  void RebindBoost();
  void RebindShield();
  void RebindPause();

  // Writes every caption from the store.
  void Refresh();

  void OnActivate() override;
  void OnFrame() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<OptionsPanel>& b);

 private:
  void Step(const char* key, int count);
  void Rebind(const char* key);
  std::string waitingFor;  // the key whose binding waits for a press
};

}  // namespace ml
