// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

namespace ml {

class AudioClip;

// Renders a ".clip.json" recipe, a small synthesiser description, into samples.
// The same text always renders the same samples (noise comes from `seed`).
//
//   { "seconds": 1.2,            length of the clip (0 < s <= 60), required
//     "sampleRate": 22050,       8000..48000
//     "gain": 1,                 on the mix, which is then clipped to -1..1
//     "seed": 1,                 for noise layers
//     "layers": [ layer... ],    mixed together
//     "notes": [ note... ],      a tune played by "voice" (a layer without pitch or timing;
//     "voice": { "wave": "square", "gain": 0.3 } }   this one by default) }
//
//   layer: { "wave": "sine" | "square" | "saw" | "triangle" | "noise",
//            "freq": 440 or "note": "A4"   pitch in Hz (noise: how often a new value is
//                                          drawn; leave out for white noise)
//            "freqEnd": 220                slides there, evenly in pitch, over the layer
//            "gain": 1, "start": 0 (s), "length": s (to the clip's end by default),
//            "attack": 0.005, "decay": 0, "sustain": 1, "release": 0.005  (s; sustain a level),
//            "duty": 0.5 (square), "lowpass": Hz, "tremoloRate": Hz, "tremoloDepth": 0..1,
//            "notes": [ note... ]          instead of freq/freqEnd/length: the layer's
//                                          wave and envelope play each note }
//   note:  { "t": 0 (s from the layer's start), "freq": 261.6 or "note": "C4",
//            "len": 0.25 (s), "gain": 1 }
//
// Unknown keys and values out of range are refused with `error` naming `fileName`
// and the JSON path; `out` is then unchanged. Sound past the clip's end is cut. So
// that every recipe loads quickly, one has at most 256 KiB of text, 16 layers (the
// voice of "notes" counts as one), 4096 notes and 16 million samples of work (each
// layer's length plus each of its tones within the clip).
bool RenderClipRecipe(const std::string& text, const std::string& fileName, AudioClip& out, std::string& error);

}  // namespace ml
