// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "settings/access_options.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "core/option_keys.h"
#include "util/palette_tint.h"

namespace ml {

namespace {

// Copies stored player options into the engine's services. ApplyAccessOptions drives it: choices
// and key codes pass through StoredChoice and StoredKey, which swap a bad value for a fallback
// with a warning, while on/off options go through AccessOptionOn. Nothing here writes to the
// store, so a bad value stays there and is reported again on the next call.
constexpr float TextScales[] = {1.0f, 1.1f, 1.2f, 1.3f};
constexpr int TextSteps = static_cast<int>(sizeof TextScales / sizeof TextScales[0]);

// What a player who cannot hear is told when these sounds start.
constexpr struct {
  const char* clip;
  const char* caption;
} SoundCaptions[] = {
    {"horn", "[Horn]"},         {"crash_0", "[Crash]"},          {"crash_1", "[Crash]"},
    {"crash_2", "[Crash]"},     {"crash_3", "[Crash]"},          {"skid", "[Brakes screech]"},
    {"coin", "[Coin]"},         {"finish", "[Finish bell]"},     {"firework", "[Fireworks]"},
    {"level_complete", "[Level complete fanfare]"},
    {"bell", "[Crossing bell]"}, {"crossing_bell", "[Crossing bell]"},
};

int StoredChoice(const Engine& engine, const char* key, int count) {
  const int v = engine.store.GetInt(key);
  if (v >= 0 && v < count) return v;
  Log::Warning(std::string("options: stored \"") + key + "\" = " + std::to_string(v) + " is not one of 0.." +
               std::to_string(count - 1) + "; using 0");
  return 0;
}

int StoredKey(const Engine& engine, const char* key, int fallback) {
  // A key that was never stored takes the fallback silently; only a stored code that cannot be
  // bound is logged.
  if (!engine.store.HasKey(key)) return fallback;
  const int code = engine.store.GetInt(key);
  if (KeyBindings::Bindable(code)) return code;
  Log::Warning(std::string("options: stored \"") + key + "\" = " + std::to_string(code) +
               " is not a key that can be bound; using " + KeyBindings::Name(fallback));
  return fallback;
}

constexpr const char* PaletteFile = "data/palette.json";
constexpr const char* ColourSafeSet = "colourSafe";

// The palette is read on first use; without the file (a bare test engine) the
// authored colours simply stand.
void ApplyPalette(Engine& engine, bool colourSafe) {
  Palette& palette = engine.palette;
  // A failed load leaves the palette unloaded, so the next call tries the file again; after a good
  // load it is not read again.
  if (!palette.Loaded() && engine.assets.Exists(PaletteFile)) {
    std::string text, error;
    if (!engine.assets.ReadText(PaletteFile, text, error) || !palette.Load(text, PaletteFile, error))
      Log::Error("options: " + error + "; the colours stay as authored");
  }
  const std::string set = colourSafe ? ColourSafeSet : palette.Base();
  if (palette.Loaded() && !palette.Use(set))
    Log::Warning(std::string("options: ") + PaletteFile + " has no set \"" + set + "\"; the colours stay as they are");
  PaletteTint::RepaintAll(engine);
}

}  // namespace

// Steps outside the table take the nearest end: 7 gives 1.3 and -1 gives 1.0.
float TextScaleForStep(int step) { return TextScales[std::clamp(step, 0, TextSteps - 1)]; }

// Exactly 1 counts as on; any other number is off.
bool AccessOptionOn(const Engine& engine, const char* key) { return engine.store.GetInt(key) == 1; }

void ApplyAccessOptions(Engine& engine) {
  // The stored number is the index here, so reordering the modes changes what saved options mean,
  // and the 3 below must match their count.
  static constexpr AxisMode Modes[] = {AxisMode::Hold, AxisMode::Toggle, AxisMode::Cruise};
  engine.axes.SetMode("Horizontal", Modes[StoredChoice(engine, keys::ThrottleMode, 3)]);
  engine.textScale = TextScaleForStep(StoredChoice(engine, keys::TextSize, TextSteps));

  ApplyPalette(engine, AccessOptionOn(engine, keys::ColourSafe));
  engine.reduceMotion = AccessOptionOn(engine, keys::ReduceMotion);
  engine.captions.enabled = AccessOptionOn(engine, keys::Captions);
  for (const auto& c : SoundCaptions) engine.captions.SetSoundCaption(c.clip, c.caption);
  if (AudioSystem* audio = AudioSystem::Find()) {
    // An unset volume means full, so it has to be told apart from a stored 0, which is silence.
    const float effects = engine.store.HasKey(keys::EffectsVolume) ? engine.store.GetFloat(keys::EffectsVolume) : 1.0f;
    // std::clamp would let NaN through, as its comparisons are false, so non-finite values become
    // 1 instead.
    audio->listener.effectsVolume = std::isfinite(effects) ? std::clamp(effects, 0.0f, 1.0f) : 1.0f;
    audio->listener.muted = AccessOptionOn(engine, keys::Muted);
  }
  engine.haptics.enabled = !AccessOptionOn(engine, keys::HapticsOff);

  // Fallbacks come from a fresh KeyBindings, not from engine.keys, which may hold keys set by an
  // earlier call.
  const KeyBindings defaults;
  engine.keys.throttle = StoredKey(engine, keys::KeyThrottle, defaults.throttle);
  engine.keys.boost = StoredKey(engine, keys::KeyBoost, defaults.boost);
  engine.keys.shield = StoredKey(engine, keys::KeyShield, defaults.shield);
  engine.keys.pause = StoredKey(engine, keys::KeyPause, defaults.pause);
}

}  // namespace ml
