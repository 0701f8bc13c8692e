# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""The train selection screen's stage: a turntable in an engine yard, as two models
(the yard and the turntable), seen by a camera that circles the train on show.

Round the turntable at the origin: tracks that fan out from it on sleepers and
ballast, an engine shed with arched doors over some of them, a water tower, a coal
stage, lamps, buffer stops, a fence and trees, all within 70 units so that the
circling camera sees a yard whichever way it looks, and a sky and hills behind."""

import math

from .models import model, part, shade

MODELS_PATH = "models/depot"
TRACKS = 10          # tracks fanning out from the turntable, evenly round
TABLE = 10.0         # the turntable pit's radius


def rotate(x, z, a):
    c, s = math.cos(a), math.sin(a)
    return x * c + z * s, -x * s + z * c


def radial_track(angle, start, end):
    """Ballast, sleepers and rails from `start` to `end` units out, along the direction `angle` (radians)."""
    deg = math.degrees(angle)
    mid = (start + end) / 2
    length = end - start
    cx, cz = rotate(0, mid, angle)
    out = [part("box", (3.4, 0.2, length), (cx, 0.1, cz), "#6f6a62", rotate=(0, deg, 0))]
    d = start + 0.6
    while d < end:
        sx, sz = rotate(0, d, angle)
        out.append(part("box", (2.6, 0.14, 0.36), (sx, 0.26, sz), "#4b3a2f", rotate=(0, deg, 0)))
        d += 1.2
    for off in (-0.75, 0.75):
        rx, rz = rotate(off, mid, angle)
        out.append(part("box", (0.12, 0.16, length), (rx, 0.38, rz), "#b8bec4", rotate=(0, deg, 0)))
    return out


def shed(angle, radius):
    """An engine shed of three bays with arched doors, its front facing the turntable."""
    out = []
    for bay in (-1, 0, 1):
        a = angle + bay * (2 * math.pi / TRACKS)
        bd = math.degrees(a)
        cx, cz = rotate(0, radius + 9, a)
        out += [part("box", (7.6, 8.0, 18.0), (cx, 4.0, cz), "#9c4a32", rotate=(0, bd, 0)),
                part("box", (8.4, 0.6, 18.8), (cx, 8.2, cz), "#3b3f46", rotate=(0, bd, 0))]
        fx, fz = rotate(0, radius - 0.05, a)
        out += [part("box", (4.6, 5.6, 0.1), (fx, 2.8, fz), "#2a2523", rotate=(0, bd, 0)),
                part("arch", (4.6, 1.4, 0.12), (fx, 5.6, fz), "#2a2523", rotate=(0, bd, 0), segments=10),
                part("box", (7.8, 0.5, 0.3), (fx, 7.6, fz), "#e9dcc9", rotate=(0, bd, 0))]
    return out


def water_tower(x, z):
    return [part("cylinder", (4.0, 3.4, 4.0), (x, 8.6, z), "#5d6d7e", segments=14),
            part("cylinder", (4.4, 0.4, 4.4), (x, 10.5, z), "#34495e", segments=14),
            *[part("box", (0.35, 7.0, 0.35), (x + dx, 3.5, z + dz), "#4a3b30")
              for dx, dz in ((-1.4, -1.4), (1.4, -1.4), (-1.4, 1.4), (1.4, 1.4))],
            part("cylinder", (0.3, 3.0, 0.3), (x + 2.2, 7.4, z), "#34495e", rotate=(0, 0, 60), segments=6)]


def lamp(x, z):
    return [part("cylinder", (0.22, 6.0, 0.22), (x, 3.0, z), "#3a3f44", segments=6),
            part("box", (0.7, 0.35, 0.7), (x, 6.1, z), "#fff2c2", glow=True)]


def tree(x, z, s=1.0, colour="#3f7d3a"):
    return [part("cylinder", (0.6 * s, 3.0 * s, 0.6 * s), (x, 1.5 * s, z), "#6d4c41", segments=6),
            part("sphere", (4.2 * s, 4.6 * s, 4.2 * s), (x, 4.6 * s, z), colour, segments=10)]


def buffer_stop(angle, radius):
    deg = math.degrees(angle)
    x, z = rotate(0, radius, angle)
    return [part("box", (2.4, 1.0, 0.5), (x, 1.0, z), "#c0392b", rotate=(0, deg, 0)),
            part("box", (0.3, 1.2, 1.4), (x, 0.6, z), "#2b2b2b", rotate=(0, deg, 0))]


def yard_model():
    parts = [part("cylinder", (150, 0.1, 150), (0, -0.02, 0), "#8d8a7c", segments=32),   # the yard's ground
             part("cylinder", (200, 0.06, 200), (0, -0.06, 0), "#6e8f4e", segments=32)]  # grass beyond
    step = 2 * math.pi / TRACKS
    shed_at = 6  # the shed stands over the tracks round this one
    for i in range(TRACKS):
        a = i * step
        end = 44.0 if abs(i - shed_at) <= 1 else 34.0 + 6 * (i % 3)
        parts += radial_track(a, TABLE + 0.4, end)
        if abs(i - shed_at) > 1:
            parts += buffer_stop(a, end - 0.6)
    parts += shed(shed_at * step, 26.0)
    parts += water_tower(*rotate(14.0, 30.0, 1.5 * step))
    # A coal stage: a raised deck with a heap on it.
    cx, cz = rotate(-12.0, 30.0, 3.5 * step)
    parts += [part("box", (8.0, 3.0, 5.0), (cx, 1.5, cz), "#5a4a3c"),
              part("sphere", (6.0, 2.4, 4.0), (cx, 3.2, cz), "#1f1f1f", segments=8)]
    for i in range(0, TRACKS, 2):
        parts += lamp(*rotate(2.6, 20.0, (i + 0.5) * step))
    for i in range(14):
        a = i * 2 * math.pi / 14 + 0.2
        r = 58.0 + 6 * ((i * 7) % 3)
        parts += tree(*rotate(0, r, a), s=1.0 + 0.25 * (i % 3), colour=("#3f7d3a", "#4f8f3f", "#2f6b36")[i % 3])
    # A low fence round the yard.
    for i in range(36):
        a = i * 2 * math.pi / 36
        x, z = rotate(0, 50.0, a)
        parts.append(part("box", (0.16, 1.1, 8.6), (x, 0.55, z), "#7a6a5a", rotate=(0, math.degrees(a) + 90, 0)))
    return model(f"{MODELS_PATH}/yard.model.json", parts,
                 "Generated by tools/build_frontend.py: the engine yard round the train screen's turntable.")


def turntable_model():
    return model(f"{MODELS_PATH}/turntable.model.json", [
        part("cylinder", (TABLE * 2 + 1.0, 0.5, TABLE * 2 + 1.0), (0, 0.05, 0), "#9a968c", segments=32),  # pit wall
        part("cylinder", (TABLE * 2, 0.2, TABLE * 2), (0, 0.2, 0), "#4a4640", segments=32),              # pit
        part("cylinder", (TABLE * 2 - 0.6, 0.06, TABLE * 2 - 0.6), (0, 0.31, 0), "#6b6255", segments=32),  # rail ring
        part("box", (4.2, 0.36, TABLE * 2 - 0.4), (0, 0.3, 0), "#3d4147"),                              # bridge
        part("box", (0.3, 0.4, TABLE * 2 - 0.4), (-2.3, 0.5, 0), shade("#c0392b", 0.9)),
        part("box", (0.3, 0.4, TABLE * 2 - 0.4), (2.3, 0.5, 0), shade("#c0392b", 0.9)),
        *[part("box", (2.6, 0.1, 0.3), (0, 0.5, -TABLE + 0.9 + 1.2 * k), "#4b3a2f") for k in range(16)],
        part("box", (0.12, 0.16, TABLE * 2 - 0.4), (-0.75, 0.65, 0), "#c9ced3"),  # rail tops 0.27 above the spawn
        part("box", (0.12, 0.16, TABLE * 2 - 0.4), (0.75, 0.65, 0), "#c9ced3"),
        part("box", (2.0, 2.4, 2.0), (0, 1.5, TABLE - 0.8), "#7f8c8d"),                                  # operator's hut
        part("box", (2.3, 0.25, 2.3), (0, 2.8, TABLE - 0.8), "#2c3e50"),
    ], "Generated by tools/build_frontend.py: the turntable the train on show stands on.")
