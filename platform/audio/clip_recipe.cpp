// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/audio/clip_recipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/json_text.h"

namespace ml {

namespace {

using nlohmann::json;

// Renders a JSON recipe into mono samples. The text is checked for size and parsed, RecipeReader
// turns it into a Recipe whose values are in range and whose rendering cost is bounded, and each
// layer is then rendered into a buffer of its own, filtered if asked, and added to the mix.
// Top-level "notes" become one more layer, played by "voice". The reader must succeed before
// rendering starts, since the renderer relies on its ranges. The first fault ends the work and
// leaves the output clip untouched.
constexpr double Pi = 3.14159265358979323846;
// Limits the clip as well as the start and length of layers and notes.
constexpr double MaxSeconds = 60.0;
// What a recipe may cost to load, above the game's own (5 layers, 204 notes, 4.4 million
// samples of work for its longest tune, 0.03 s): 16 million samples of the costliest
// kind (a slide with tremolo) render in about 0.6 s.
constexpr size_t MaxTextBytes = 256 * 1024;
constexpr size_t MaxLayers = 16;
constexpr size_t MaxNotes = 4096;
constexpr double MaxWorkSamples = 16e6;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Times are in seconds, with `t` counted from the layer's start. `freq` stays 0 for noise without
// a pitch, and `gain` multiplies the layer's own.
struct Note {
  double t = 0.0;
  double len = 0.0;
  double freq = 0.0;
  double gain = 1.0;
};

// The values here are the recipe's defaults, because the reader leaves a field alone when its key
// is absent. Times are in seconds and frequencies in Hz.
struct Layer {
  Wave wave = Wave::Sine;
  double freq = 0.0;
  double freqEnd = 0.0;  // 0: no slide
  double gain = 1.0;
  double start = 0.0;
  double length = -1.0;  // < 0: to the clip's end
  double attack = 0.005;
  double decay = 0.0;
  double sustain = 1.0;
  double release = 0.005;
  double duty = 0.5;
  double lowpass = 0.0;  // 0: none
  double tremoloRate = 0.0;
  double tremoloDepth = 0.0;
  // Set even for an empty "notes" array, so such a layer is silent and does not fall back to a
  // single tone.
  bool sequenced = false;
  std::vector<Note> notes;
};

struct Recipe {
  double seconds = 0.0;
  int sampleRate = 22050;
  double gain = 1.0;
  uint32_t seed = 1;
  std::vector<Layer> layers;
};

// "A4" = 440 Hz; sharps "#", flats "b"; octaves -1 to 9.
bool NoteFrequency(const std::string& name, double& freq) {
  // Semitones above C, since octave numbers change at C and not at A.
  static constexpr int Semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
  int semitone = Semitones[name[0] - 'A'];
  size_t at = 1;
  if (name[at] == '#' || name[at] == 'b') {
    semitone += name[at] == '#' ? 1 : -1;
    ++at;
  }
  const std::string octaveText = name.substr(at);
  if (octaveText != "-1" && (octaveText.size() != 1 || octaveText[0] < '0' || octaveText[0] > '9')) return false;
  const int octave = octaveText == "-1" ? -1 : octaveText[0] - '0';
  // "Eb3" has semitone 4 - 1 = 3, so the number is 4 * 12 + 3 = 51 and the pitch 440 * 2^(-18/12),
  // about 155.56 Hz. A flat or sharp may cross the octave: "Cb4" gives 59, the same as "B3".
  const int midi = (octave + 1) * 12 + semitone;
  freq = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  return true;
}

// Reads the recipe, keeping the first error with its JSON path.
class RecipeReader {
 public:
  // Both strings are held by reference and must outlive the reader.
  RecipeReader(const std::string& fileName, std::string& error) : fileName(fileName), error(error) {}

  bool Read(const json& root, Recipe& r) {
    if (!root.is_object()) return Fail("", "expected an object, found " + Kind(root));
    if (!Keys(root, "", {"seconds", "sampleRate", "gain", "seed", "layers", "notes", "voice"})) return false;
    if (!Number(root, "", "seconds", r.seconds, 0.0, MaxSeconds, true)) return false;
    if (r.seconds <= 0.0) return Fail("/seconds", "must be more than 0");
    // Read as a double so that 22050.5 reaches the whole-number test and is refused, not cut to
    // 22050.
    double rate = r.sampleRate;
    if (!Number(root, "", "sampleRate", rate, 8000, 48000, false)) return false;
    if (rate != std::floor(rate)) return Fail("/sampleRate", "must be a whole number");
    r.sampleRate = static_cast<int>(rate);
    if (!Number(root, "", "gain", r.gain, 0.0, 8.0, false)) return false;
    double seed = r.seed;
    if (!Number(root, "", "seed", seed, 0.0, 4294967295.0, false)) return false;
    // The range check makes the value fit 32 bits; a fraction is dropped.
    r.seed = static_cast<uint32_t>(seed);

    if (root.contains("layers")) {
      const json& layers = root["layers"];
      if (!layers.is_array()) return Fail("/layers", "expected an array, found " + Kind(layers));
      if (layers.size() > MaxLayers)
        return Fail("/layers", std::to_string(layers.size()) + " layers; at most " + std::to_string(MaxLayers));
      for (size_t i = 0; i < layers.size(); ++i) {
        Layer layer;
        if (!ReadLayer(layers[i], "/layers/" + std::to_string(i), layer, false)) return false;
        r.layers.push_back(std::move(layer));
      }
    }
    if (root.contains("voice") && !root.contains("notes"))
      return Fail("/voice", "a voice plays \"notes\"; there are none");
    if (root.contains("notes")) {
      // The voice starts as a square wave at gain 0.3 and keeps whatever the "voice" object does
      // not set, so it may leave out "wave", which a layer may not.
      Layer voice;
      voice.wave = Wave::Square;
      voice.gain = 0.3;
      if (root.contains("voice") && !ReadLayer(root["voice"], "/voice", voice, true)) return false;
      if (!ReadNotes(root["notes"], "/notes", voice)) return false;
      r.layers.push_back(std::move(voice));
    }
    if (r.layers.empty()) return Fail("", "no \"layers\" and no \"notes\": the clip would be silent");
    // The array alone may hold 16 layers, so the voice can be a seventeenth, which is refused
    // here.
    if (r.layers.size() > MaxLayers)
      return Fail("/notes", "a voice and " + std::to_string(MaxLayers) + " layers; at most " +
                                std::to_string(MaxLayers) + " layers in all");
    // Checked before any sample buffer is allocated.
    const double work = WorkSamples(r);
    if (work > MaxWorkSamples)
      return Fail("", "would take " + Text(work / 1e6) + " million samples of work to render; at most " +
                          Text(MaxWorkSamples / 1e6) + " million (fewer or shorter layers and notes)");
    return true;
  }

  // Samples written while rendering: each layer's whole buffer plus each of its tones,
  // cut at the clip's end as the renderer cuts them.
  static double WorkSamples(const Recipe& r) {
    // A 2 s clip at 22050 Hz with one tone of 1 s starting at 1.5 s costs 44100 samples for the
    // layer's buffer and 11025 for the tone, as half of the tone lies past the end.
    const double total = std::round(r.seconds * r.sampleRate);
    auto inside = [&](double start, double length) {
      const double first = std::round(start * r.sampleRate);
      // A tone that starts after the clip's end gives a negative remainder, which counts as 0.
      return std::clamp(std::min(std::round(length * r.sampleRate), total - first), 0.0, total);
    };
    double work = 0.0;
    for (const Layer& l : r.layers) {
      work += total;
      if (!l.sequenced) work += inside(l.start, l.length >= 0.0 ? l.length : std::max(0.0, r.seconds - l.start));
      for (const Note& n : l.notes) work += inside(l.start + n.t, n.len);
    }
    return work;
  }

 private:
  bool ReadLayer(const json& j, const std::string& path, Layer& l, bool isVoice) {
    if (!j.is_object()) return Fail(path, "expected an object, found " + Kind(j));
    // A voice has no pitch, start or length keys, because its notes bring their own pitch and
    // timing.
    if (isVoice) {
      if (!Keys(j, path, {"wave", "gain", "attack", "decay", "sustain", "release", "duty", "lowpass", "tremoloRate",
                          "tremoloDepth"}))
        return false;
    } else if (!Keys(j, path, {"wave", "freq", "note", "freqEnd", "gain", "start", "length", "attack", "decay",
                               "sustain", "release", "duty", "lowpass", "tremoloRate", "tremoloDepth", "notes"})) {
      return false;
    }
    if (!j.contains("wave")) {
      if (!isVoice) return Fail(path, "missing \"wave\"");
    } else {
      const json& w = j["wave"];
      const std::string name = w.is_string() ? w.get<std::string>() : std::string();
      if (name == "sine") l.wave = Wave::Sine;
      else if (name == "square") l.wave = Wave::Square;
      else if (name == "saw") l.wave = Wave::Saw;
      else if (name == "triangle") l.wave = Wave::Triangle;
      else if (name == "noise") l.wave = Wave::Noise;
      else
        return Fail(path + "/wave", "unknown wave " + w.dump() + " (sine, square, saw, triangle or noise)");
    }
    // Leaving out "lowpass" is the way to have no filter: its range starts at 1, so a written 0 is
    // an error. A voice never has "start" here, as the key check has refused it, and so starts at
    // 0.
    if (!Number(j, path, "gain", l.gain, 0.0, 8.0, false) || !Number(j, path, "attack", l.attack, 0.0, 60.0, false) ||
        !Number(j, path, "decay", l.decay, 0.0, 60.0, false) ||
        !Number(j, path, "sustain", l.sustain, 0.0, 1.0, false) ||
        !Number(j, path, "release", l.release, 0.0, 60.0, false) ||
        !Number(j, path, "duty", l.duty, 0.01, 0.99, false) ||
        !Number(j, path, "lowpass", l.lowpass, 1.0, 20000.0, false) ||
        !Number(j, path, "tremoloRate", l.tremoloRate, 0.0, 200.0, false) ||
        !Number(j, path, "tremoloDepth", l.tremoloDepth, 0.0, 1.0, false) ||
        !Number(j, path, "start", l.start, 0.0, MaxSeconds, false))
      return false;
    if (isVoice) return true;
    if (j.contains("notes")) {
      for (const char* key : {"freq", "note", "freqEnd", "length"})
        if (j.contains(key))
          return Fail(path + "/" + key, "a layer with \"notes\" takes its pitches and timing from them");
      return ReadNotes(j["notes"], path + "/notes", l);
    }
    // Noise may go without a pitch; `freq` then stays 0 and the renderer draws a new random value
    // for each sample.
    if (!Pitch(j, path, l.freq, l.wave != Wave::Noise)) return false;
    if (!Number(j, path, "freqEnd", l.freqEnd, 1.0, 20000.0, false)) return false;
    // Only noise can get here without a pitch, since the other waves were refused above.
    if (j.contains("freqEnd") && l.freq <= 0.0)
      return Fail(path + "/freqEnd", "slides from \"freq\", which is not given");
    if (!Number(j, path, "length", l.length, 0.0, MaxSeconds, false)) return false;
    return true;
  }

  bool ReadNotes(const json& j, const std::string& path, Layer& l) {
    if (!j.is_array()) return Fail(path, "expected an array, found " + Kind(j));
    // Counted over the whole clip, voice included, and not per layer.
    notesRead += j.size();
    if (notesRead > MaxNotes)
      return Fail(path, "more than " + std::to_string(MaxNotes) + " notes in the clip");
    l.sequenced = true;
    for (size_t i = 0; i < j.size(); ++i) {
      const std::string p = path + "/" + std::to_string(i);
      const json& n = j[i];
      if (!n.is_object()) return Fail(p, "expected an object, found " + Kind(n));
      if (!Keys(n, p, {"t", "freq", "note", "len", "gain"})) return false;
      Note note;
      if (!Number(n, p, "t", note.t, 0.0, MaxSeconds, true) || !Number(n, p, "len", note.len, 0.0, MaxSeconds, true) ||
          !Number(n, p, "gain", note.gain, 0.0, 8.0, false) || !Pitch(n, p, note.freq, l.wave != Wave::Noise))
        return false;
      if (note.len <= 0.0) return Fail(p + "/len", "must be more than 0");
      l.notes.push_back(note);
    }
    return true;
  }

  // "freq" in Hz or "note" by name; not both.
  bool Pitch(const json& j, const std::string& path, double& freq, bool required) {
    if (j.contains("freq") && j.contains("note")) return Fail(path, "give \"freq\" or \"note\", not both");
    if (j.contains("note")) {
      const json& n = j["note"];
      if (!n.is_string() || !NoteFrequency(n.get<std::string>(), freq))
        return Fail(path + "/note", "expected a note name such as \"A4\", \"C#5\" or \"Eb3\", found " + n.dump());
      return true;
    }
    if (!j.contains("freq") && required) return Fail(path, "missing \"freq\" (or \"note\")");
    // When neither key is given and none is required, this succeeds and leaves `freq` as it was.
    return Number(j, path, "freq", freq, 1.0, 20000.0, false);
  }

  bool Number(const json& j, const std::string& path, const char* key, double& out, double lo, double hi,
              bool required) {
    if (!j.contains(key)) return required ? Fail(path, std::string("missing \"") + key + "\"") : true;
    const json& v = j[key];
    if (!v.is_number()) return Fail(path + "/" + key, "expected a number, found " + Kind(v));
    const double d = v.get<double>();
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
    if (!(d >= lo && d <= hi))
      return Fail(path + "/" + key, "expected a number from " + Text(lo) + " to " + Text(hi) + ", found " + v.dump());
    out = d;
    return true;
  }

  // A misspelt key is reported as an error; ignored, it would leave the default in force without a
  // word.
  bool Keys(const json& j, const std::string& path, std::initializer_list<const char*> allowed) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (const char* a : allowed) known = known || it.key() == a;
      if (!known) return Fail(path + "/" + it.key(), "unknown key");
    }
    return true;
  }

  // Returns false so that a caller can report and give up in one statement. An empty path, the
  // root, is shown as "/".
  bool Fail(const std::string& path, const std::string& why) {
    error = "audio clip \"" + fileName + "\": " + (path.empty() ? std::string("/") : path) + ": " + why;
    return false;
  }
  static std::string Kind(const json& v) { return v.type_name(); }
  static std::string Text(double d) {
    std::string s = std::to_string(d);
    // to_string writes six decimals: "0.010000" becomes "0.01", and "60.000000" becomes "60." and
    // then "60". The point keeps the zeros of the whole part from being erased.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

  const std::string& fileName;
  std::string& error;
  size_t notesRead = 0;
};

// A small, fixed random source, so that noise is the same on every platform.
class Noise {
 public:
  // A state of 0 would stay 0 through every shift and xor, so a seed of 0 is replaced.
  explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the 32-bit state to about -1..1.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state;
};

// One tone (or burst of noise) of a layer, with the layer's envelope.
void RenderSegment(const Layer& l, double startSeconds, double lengthSeconds, double freq, double freqEnd, double gain,
                   int rate, Noise& noise, std::vector<float>& buf) {
  const double sr = rate;
  const long first = std::lround(startSeconds * sr);
  const long count = std::lround(lengthSeconds * sr);
  const long total = static_cast<long>(buf.size());
  const bool slide = freqEnd > 0.0 && freq > 0.0 && freqEnd != freq;
  double phase = 0.0;
  float held = noise.Next();
  for (long i = 0; i < count && first + i < total; ++i) {
    const double u = i / sr;
    // The slide covers equal ratios in equal times: from 400 to 100 Hz it passes 200 Hz halfway.
    const double f = slide ? freq * std::pow(freqEnd / freq, u / lengthSeconds) : freq;
    double v = 0.0;
    switch (l.wave) {
      case Wave::Sine: v = std::sin(2.0 * Pi * phase); break;
      case Wave::Square: v = phase < l.duty ? 1.0 : -1.0; break;
      case Wave::Saw: v = 2.0 * phase - 1.0; break;
      case Wave::Triangle: v = 4.0 * std::abs(phase - 0.5) - 1.0; break;
      // Noise with a pitch holds one random value per cycle and draws the next when the phase
      // wraps, so a lower pitch sounds coarser.
      case Wave::Noise: v = f > 0.0 ? held : noise.Next(); break;
    }
    // The phase counts cycles and is summed step by step, so the wave stays continuous while the
    // frequency slides.
    phase += f / sr;
    if (phase >= 1.0) {
      // One step can pass several cycles: 20000 Hz at a rate of 8000 moves 2.5, so taking off just
      // 1 would not be enough.
      phase -= std::floor(phase);
      if (l.wave == Wave::Noise) held = noise.Next();
    }
    // Attack up to 1, decay to the sustain level, release to 0 over the last seconds.
    double env = 1.0;
    // An attack or decay of 0 makes its test false, so neither division meets a zero. With attack
    // 0.1, decay 0.2 and sustain 0.5, the level at 0.2 s is 0.75.
    if (u < l.attack) env = u / l.attack;
    else if (u < l.attack + l.decay) env = 1.0 - (1.0 - l.sustain) * (u - l.attack) / l.decay;
    else env = l.sustain;
    // The release lies inside the tone's length and multiplies the level, so in a short tone it
    // may overlap the attack.
    if (l.release > 0.0) env *= std::clamp((lengthSeconds - u) / l.release, 0.0, 1.0);
    // Tremolo runs on the clip's time, not the tone's, so the notes of a layer share one swing. At
    // depth 1 it goes from full level to 0 and back.
    const double t = (first + i) / sr;
    if (l.tremoloRate > 0.0) env *= 1.0 - l.tremoloDepth * 0.5 * (1.0 - std::cos(2.0 * Pi * l.tremoloRate * t));
    // Added, not assigned, so overlapping notes of a layer sound together.
    buf[static_cast<size_t>(first + i)] += static_cast<float>(gain * env * v);
  }
}

void RenderLayer(const Layer& l, size_t index, const Recipe& r, std::vector<float>& mix) {
  // A buffer of its own keeps the low-pass filter from touching the layers already mixed.
  std::vector<float> buf(mix.size(), 0.0f);
  // The index gives each layer its own noise sequence, so moving a noise layer within the recipe
  // changes its samples. The unsigned arithmetic may wrap, which is well defined. The notes of a
  // layer draw on from one generator, so repeated noise notes differ.
  Noise noise(r.seed * 2654435761u + static_cast<uint32_t>(index) * 40503u + 1u);
  if (l.sequenced) {
    for (const Note& n : l.notes)
      RenderSegment(l, l.start + n.t, n.len, n.freq, 0.0, l.gain * n.gain, r.sampleRate, noise, buf);
  } else {
    const double length = l.length >= 0.0 ? l.length : std::max(0.0, r.seconds - l.start);
    RenderSegment(l, l.start, length, l.freq, l.freqEnd, l.gain, r.sampleRate, noise, buf);
  }
  if (l.lowpass > 0.0) {
    // A one-pole filter: each output moves the share `a` of the way towards the input. At 2000 Hz
    // and a rate of 22050, `a` is about 0.43; a higher cutoff brings it nearer to 1 and lets more
    // through.
    const float a = static_cast<float>(1.0 - std::exp(-2.0 * Pi * l.lowpass / r.sampleRate));
    float y = 0.0f;
    for (float& x : buf) {
      y += a * (x - y);
      x = y;
    }
  }
  for (size_t i = 0; i < mix.size(); ++i) mix[i] += buf[i];
}

}  // namespace

bool RenderClipRecipe(const std::string& text, const std::string& fileName, AudioClip& out, std::string& error) {
  // Tested before parsing, so an oversized text costs no parsing time.
  if (text.size() > MaxTextBytes) {
    error = "audio clip \"" + fileName + "\": " + std::to_string(text.size()) + " bytes; a recipe has at most " +
            std::to_string(MaxTextBytes);
    return false;
  }
  json root;
  std::string parseError;
  if (!ParseJsonText(text, root, parseError)) {
    error = "audio clip \"" + fileName + "\": " + parseError;
    return false;
  }
  Recipe recipe;
  RecipeReader reader(fileName, error);
  if (!reader.Read(root, recipe)) return false;

  // Rounded as in WorkSamples, so the cost checked there matches the buffers made here.
  const size_t count = static_cast<size_t>(std::lround(recipe.seconds * recipe.sampleRate));
  std::vector<float> mix(count, 0.0f);
  for (size_t i = 0; i < recipe.layers.size(); ++i) RenderLayer(recipe.layers[i], i, recipe, mix);
  // The sum of the layers may go beyond 1, so the clamp comes last, after the master gain.
  for (float& s : mix) s = std::clamp(s * static_cast<float>(recipe.gain), -1.0f, 1.0f);

  out.samples = std::move(mix);
  out.sampleRate = recipe.sampleRate;
  // Taken from the rounded sample count, not from "seconds", so that length and samples agree.
  out.length = static_cast<float>(static_cast<double>(count) / recipe.sampleRate);
  return true;
}

}  // namespace ml
