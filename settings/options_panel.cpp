// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "settings/options_panel.h"

#include <algorithm>
#include <cmath>

#include "platform/input/key_bindings.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"
#include "core/option_keys.h"
#include "settings/access_options.h"

namespace ml {

namespace {

// Steps the stored options, runs the capture of a new key and writes the captions. A button's
// change goes to the store, then through ApplyAccessOptions, and last to Refresh, which rebuilds
// every caption rather than only the one that changed. Rebinding spans several frames: Rebind
// opens a capture and notes the key in `waitingFor`, and OnFrame takes the result once the capture
// has ended. `waitingFor` is empty whenever no capture is pending.
void Caption(const Ref<Text>& label, const std::string& text) {
  if (Text* t = label.Get()) t->SetText(text);
}

// The name of a stored choice (out of range reads as the first).
const char* Choice(int stored, std::initializer_list<const char*> names) {
  // With three names, a stored 3 or -1 reads as index 0. The list must hold at least one name.
  const int i = stored >= 0 && stored < static_cast<int>(names.size()) ? stored : 0;
  // The pointer outlives the list because the callers pass string literals.
  return names.begin()[i];
}

}  // namespace

void OptionsPanel::Step(const char* key, int count) {
  Engine& engine = Engine::Current();
  const int v = engine.store.GetInt(key);
  // With a count of 3 the value goes 0, 1, 2 and back to 0; a stored -1 or 7 also goes to 0.
  engine.store.SetInt(key, v >= 0 && v < count - 1 ? v + 1 : 0);
  ApplyAccessOptions(engine);
  Refresh();
}

// Each count must equal the number of names Refresh gives for the same key, or a value past the
// names would show as the first.
void OptionsPanel::CycleThrottleMode() { Step(keys::ThrottleMode, 3); }
void OptionsPanel::CycleTextSize() { Step(keys::TextSize, 4); }
void OptionsPanel::ToggleColourSafe() { Step(keys::ColourSafe, 2); }
void OptionsPanel::ToggleCaptions() { Step(keys::Captions, 2); }
void OptionsPanel::ToggleStopBar() { Step(keys::StopBar, 2); }
void OptionsPanel::ToggleStopTone() { Step(keys::StopTone, 2); }
void OptionsPanel::ToggleReduceMotion() { Step(keys::ReduceMotion, 2); }
void OptionsPanel::ToggleHaptics() { Step(keys::HapticsOff, 2); }
void OptionsPanel::ToggleStoryTap() { Step(keys::StoryTap, 2); }

void OptionsPanel::SetEffectsVolume(float volume) {
  // std::clamp would let a NaN through to the store; infinities are dropped here too, not clamped.
  if (!std::isfinite(volume)) return;
  Engine& engine = Engine::Current();
  engine.store.SetFloat(keys::EffectsVolume, std::clamp(volume, 0.0f, 1.0f));
  ApplyAccessOptions(engine);
}

void OptionsPanel::Rebind(const char* key) {
  Engine& engine = Engine::Current();
  // Pressing another key button during a wait moves the wait to that key, and Refresh puts the
  // earlier caption back.
  waitingFor = key;
  engine.keys.capturing = true;
  // Clears the code of an earlier capture so that it cannot be taken as this one's result.
  engine.keys.captured = 0;
  Refresh();
}

void OptionsPanel::RebindThrottle() { Rebind(keys::KeyThrottle); }
void OptionsPanel::RebindBoost() { Rebind(keys::KeyBoost); }
void OptionsPanel::RebindShield() { Rebind(keys::KeyShield); }
void OptionsPanel::RebindPause() { Rebind(keys::KeyPause); }

void OptionsPanel::OnFrame() {
  if (waitingFor.empty()) return;
  Engine& engine = Engine::Current();
  // A cleared flag while `waitingFor` is still set means that the capture has ended.
  if (!engine.keys.capturing) {
    const int code = engine.keys.captured;
    // A code that cannot be bound leaves the stored one untouched, but the wait ends all the same.
    if (KeyBindings::Bindable(code)) engine.store.SetInt(waitingFor.c_str(), code);
    // Emptied before Refresh, which would otherwise still write "PRESS A KEY".
    waitingFor.clear();
    ApplyAccessOptions(engine);
    Refresh();
  }
}

void OptionsPanel::Refresh() {
  const Engine& engine = Engine::Current();
  const SettingsStore& s = engine.store;
  Caption(throttleTxt, std::string("THROTTLE: ") + Choice(s.GetInt(keys::ThrottleMode), {"HOLD", "TAP ON / OFF", "CRUISE"}));
  Caption(textSizeTxt,
          std::string("TEXT SIZE: ") + Choice(s.GetInt(keys::TextSize), {"NORMAL", "LARGE", "LARGER", "LARGEST"}));
  Caption(colourTxt, std::string("COLOURS: ") + Choice(s.GetInt(keys::ColourSafe), {"STANDARD", "SAFE"}));
  Caption(captionsTxt, std::string("CAPTIONS: ") + Choice(s.GetInt(keys::Captions), {"OFF", "ON"}));
  Caption(stopBarTxt, std::string("STOP BAR: ") + Choice(s.GetInt(keys::StopBar), {"OFF", "ON"}));
  Caption(stopToneTxt, std::string("STOP TONE: ") + Choice(s.GetInt(keys::StopTone), {"OFF", "ON"}));
  Caption(motionTxt, std::string("CALM MOTION: ") + Choice(s.GetInt(keys::ReduceMotion), {"OFF", "ON"}));
  // The names are the other way round because the key stores the off state: 0 reads "ON" and 1
  // reads "OFF".
  Caption(hapticsTxt, std::string("VIBRATION: ") + Choice(s.GetInt(keys::HapticsOff), {"ON", "OFF"}));
  Caption(storyTxt, std::string("STORY: ") + Choice(s.GetInt(keys::StoryTap), {"TIMED", "TAP TO GO ON"}));
  // Shows the code held in engine.keys, not the stored one, which is why OnFrame applies the
  // options before it refreshes.
  const auto key = [&](const char* stored, int code, const char* action) {
    return std::string(action) + "\n" + (waitingFor == stored ? std::string("PRESS A KEY") : KeyBindings::Name(code));
  };
  Caption(keyThrottleTxt, key(keys::KeyThrottle, engine.keys.throttle, "DRIVE"));
  Caption(keyBoostTxt, key(keys::KeyBoost, engine.keys.boost, "BOOST"));
  Caption(keyShieldTxt, key(keys::KeyShield, engine.keys.shield, "SHIELD"));
  Caption(keyPauseTxt, key(keys::KeyPause, engine.keys.pause, "PAUSE"));
  // HasKey tells a volume never chosen, shown as full, from a stored 0, shown as silent. Setting
  // without notice keeps a refresh from running the slider's change list.
  if (Slider* slider = effectsSlider.Get())
    slider->SetValueWithoutNotify(s.HasKey(keys::EffectsVolume) ? s.GetFloat(keys::EffectsVolume) : 1.0f);
}

void OptionsPanel::OnActivate() { Refresh(); }

void OptionsPanel::OnDeactivate() {
  // The panel can be switched off when there is no current engine, so that is checked before
  // Current() is used.
  if (waitingFor.empty() || !Engine::HasCurrent()) return;
  waitingFor.clear();
  // Ends the capture along with the wait, since OnFrame ignores a key once `waitingFor` is empty.
  Engine::Current().keys.capturing = false;
}

void OptionsPanel::Reflect(TypeBuilder<OptionsPanel>& b) {
  b.Field("throttleTxt", &OptionsPanel::throttleTxt)
      .Field("textSizeTxt", &OptionsPanel::textSizeTxt)
      .Field("colourTxt", &OptionsPanel::colourTxt)
      .Field("captionsTxt", &OptionsPanel::captionsTxt)
      .Field("stopBarTxt", &OptionsPanel::stopBarTxt)
      .Field("stopToneTxt", &OptionsPanel::stopToneTxt)
      .Field("motionTxt", &OptionsPanel::motionTxt)
      .Field("hapticsTxt", &OptionsPanel::hapticsTxt)
      .Field("storyTxt", &OptionsPanel::storyTxt)
      .Field("keyThrottleTxt", &OptionsPanel::keyThrottleTxt)
      .Field("keyBoostTxt", &OptionsPanel::keyBoostTxt)
      .Field("keyShieldTxt", &OptionsPanel::keyShieldTxt)
      .Field("keyPauseTxt", &OptionsPanel::keyPauseTxt)
      .Field("effectsSlider", &OptionsPanel::effectsSlider)
      .Op("CycleThrottleMode", &OptionsPanel::CycleThrottleMode)
      .Op("CycleTextSize", &OptionsPanel::CycleTextSize)
      .Op("ToggleColourSafe", &OptionsPanel::ToggleColourSafe)
      .Op("ToggleCaptions", &OptionsPanel::ToggleCaptions)
      .Op("ToggleStopBar", &OptionsPanel::ToggleStopBar)
      .Op("ToggleStopTone", &OptionsPanel::ToggleStopTone)
      .Op("ToggleReduceMotion", &OptionsPanel::ToggleReduceMotion)
      .Op("ToggleHaptics", &OptionsPanel::ToggleHaptics)
      .Op("ToggleStoryTap", &OptionsPanel::ToggleStoryTap)
      .Op("SetEffectsVolume", &OptionsPanel::SetEffectsVolume)
      .Op("RebindThrottle", &OptionsPanel::RebindThrottle)
      .Op("RebindBoost", &OptionsPanel::RebindBoost)
      .Op("RebindShield", &OptionsPanel::RebindShield)
      .Op("RebindPause", &OptionsPanel::RebindPause)
      .Op("Refresh", &OptionsPanel::Refresh);
}

}  // namespace ml
