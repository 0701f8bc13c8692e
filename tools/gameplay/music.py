# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""The gameplay music: four short loops and the flock's call, as clip recipes.

Each loop is eight bars over a four-chord progression, played twice round: a bass
on the roots, soft pad chords, an arpeggio, a lead line drawn (from a seed) from
the chord tones on the strong beats and the scale between them, and light hats.
A loop's length is a whole number of bars, so it repeats without a seam. The
recipes are written to assets/audio/gameplay/ (see platform/audio/clip_recipe.h)."""

import random

from .scene import n3

NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]


def name(midi):
    return f"{NAMES[midi % 12]}{midi // 12 - 1}"


# (file, title, tonic (MIDI), scale, beats per minute, chords as scale degrees, seed, lead wave)
TRACKS = [
    ("track_1", "Open Line", 60, MAJOR, 120, [0, 4, 5, 3], 11, "square"),
    ("track_2", "Night Freight", 57, MINOR, 108, [0, 5, 2, 6], 23, "triangle"),
    ("track_3", "High Pass", 62, MAJOR, 126, [0, 3, 5, 4], 37, "square"),
    ("track_4", "Harbour Lights", 55, MAJOR, 100, [5, 3, 0, 4], 41, "saw"),
]


def chord(tonic, scale, degree):
    """Three MIDI notes of the triad on `degree` of the scale."""
    out = []
    for step in (0, 2, 4):
        i = degree + step
        out.append(tonic + scale[i % 7] + 12 * (i // 7))
    return out


def track_recipe(tonic, scale, bpm, degrees, seed, lead_wave):
    rng = random.Random(seed)
    beat = 60.0 / bpm
    bars = 8
    seconds = bars * 4 * beat
    bass, pad, arp, lead, hats = [], [], [], [], []
    scale_notes = [tonic + 12 + s for s in scale] + [tonic + 24 + s for s in scale]
    for bar in range(bars):
        notes = chord(tonic, scale, degrees[bar % len(degrees)])
        t0 = bar * 4 * beat
        root = notes[0] - 24
        # Bass: root on the beats, the fifth on the last off-beat.
        for b in range(4):
            bass.append({"t": n3(t0 + b * beat), "note": name(root), "len": n3(beat * 0.45)})
        bass.append({"t": n3(t0 + 3.5 * beat), "note": name(root + 7), "len": n3(beat * 0.4), "gain": 0.8})
        # Pad: the chord for the whole bar.
        for i, m in enumerate(notes):
            pad.append({"t": n3(t0), "note": name(m), "len": n3(4 * beat * 0.96), "gain": n3(1 - 0.15 * i)})
        # Arpeggio in eighths, up and down the chord an octave up.
        cycle = [notes[0], notes[1], notes[2], notes[0] + 12, notes[2], notes[1], notes[0] + 12, notes[2]]
        for e in range(8):
            arp.append({"t": n3(t0 + e * beat / 2), "note": name(cycle[e] + 12), "len": n3(beat * 0.4),
                        "gain": 0.9 if e % 2 == 0 else 0.6})
        # Lead: chord tones on the beats, a scale step between them now and then; the
        # last bar of each four rests on the chord's root.
        t = 0.0
        tones = [m + 12 for m in notes]
        while t < 4:
            if bar % 4 == 3 and t >= 2:
                lead.append({"t": n3(t0 + t * beat), "note": name(tones[0]), "len": n3(beat * 1.9)})
                break
            m = rng.choice(tones)
            step = rng.choice([1.0, 0.5, 0.5, 1.5]) if t < 3 else 1.0
            lead.append({"t": n3(t0 + t * beat), "note": name(m), "len": n3(beat * step * 0.85)})
            if step >= 1.0 and rng.random() < 0.45 and t + step < 4:
                near = [s for s in scale_notes if abs(s - m) <= 2 and s != m]
                if near:
                    lead.append({"t": n3(t0 + (t + step - 0.5) * beat), "note": name(rng.choice(near)),
                                 "len": n3(beat * 0.4), "gain": 0.75})
            t += step
        # Hats on the off-beats.
        for b in range(4):
            hats.append({"t": n3(t0 + (b + 0.5) * beat), "freq": 9000, "len": 0.05})
    return {
        "seconds": n3(seconds), "sampleRate": 22050, "gain": 0.8, "seed": seed,
        "layers": [
            {"wave": "triangle", "gain": 0.5, "attack": 0.005, "decay": 0.12, "sustain": 0.6, "release": 0.05,
             "notes": bass},
            {"wave": "saw", "gain": 0.05, "attack": 0.25, "decay": 0.3, "sustain": 0.7, "release": 0.3, "lowpass": 1200,
             "notes": pad},
            {"wave": "square", "gain": 0.07, "duty": 0.25, "attack": 0.003, "decay": 0.08, "sustain": 0.3,
             "release": 0.04, "lowpass": 3000, "notes": arp},
            {"wave": lead_wave, "gain": 0.16 if lead_wave != "saw" else 0.1, "attack": 0.01,
             "decay": 0.1, "sustain": 0.7, "release": 0.08, "lowpass": 3600, "notes": lead},
            {"wave": "noise", "gain": 0.06, "attack": 0.001, "decay": 0.04, "sustain": 0, "release": 0.01,
             "notes": hats},
        ]}


def music_files():
    """Every recipe, by its path under assets/."""
    out = {}
    for file, _title, tonic, scale, bpm, degrees, seed, wave in TRACKS:
        out[f"audio/gameplay/{file}.clip.json"] = track_recipe(tonic, scale, bpm, degrees, seed, wave)
    out["audio/gameplay/bird_call.clip.json"] = {
        "seconds": 0.9, "sampleRate": 22050, "gain": 0.7,
        "voice": {"wave": "sine", "gain": 0.4, "attack": 0.005, "decay": 0.05, "sustain": 0.6, "release": 0.03,
                  "tremoloRate": 30, "tremoloDepth": 0.4},
        "notes": [{"t": 0, "freq": 2600, "len": 0.09}, {"t": 0.12, "freq": 3100, "len": 0.07},
                  {"t": 0.36, "freq": 2400, "len": 0.1}, {"t": 0.5, "freq": 2900, "len": 0.08},
                  {"t": 0.62, "freq": 3300, "len": 0.12}]}
    return out
