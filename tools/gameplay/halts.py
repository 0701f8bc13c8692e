# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""Station dressing: the platform, its edge, the canopy on its posts, benches, lamps,
a footbridge with the station's name board, and the station building, as one model
per station (one draw however many parts).

Parts are laid out in the stopper's frame (x to the train's right, z along the
track, y up, 0 at the stopper) for a platform on the right, and turned over for one
on the left. Each chapter's halts have a style of their own:

    town      a long steel canopy, a steel footbridge, a brick building
    country   a short timber shelter with a pitched roof, a timber footbridge, a fence
    mountain  a steep chalet roof with snow on it, a stone building, log posts
    desert    a flat awning on poles, an adobe building, a water tank
    yard      a plain shed roof

The name board hangs from the footbridge over the line ahead of the stopper, facing
the train, so it is square to the camera when the train stands: its lettering is a
TextMesh (which always faces the camera) just in front of it. The board shines by
itself (unlit), so its colour on screen is the colour chosen, and the generator
refuses a board whose lettering has less than 4.5:1 contrast with it."""

import math

from .models import mirror_x, model, part, shade

PLATFORM_EDGE = 2.2    # the platform's face, from the track's centre (trains are at most 5 wide)
PLATFORM_WIDTH = 6.0
PLATFORM_FROM = -70.0  # the platform's length along the track, from the stopper
PLATFORM_TO = 46.0
BRIDGE_Z = 10.0        # the footbridge and its name board, ahead of the stopper
NAME_SIZE = 2.4        # the board's lettering: line height in world units
BOARD_HEIGHT = 3.3
BUILDING_AT = (14.6, 28.0)  # the building's centre (x, z): ahead, where the camera sees it
STAIRS_X = 7.9        # the footbridge's stairs run down to the platform's back edge, towards the train

STYLES = ("town", "country", "mountain", "desert", "yard")


def luminance(color):
    def lin(c):
        c = c / 255.0
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    h = color.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def contrast(a, b):
    """The contrast ratio of two colours "#rrggbb", 1 to 21."""
    hi, lo = sorted((luminance(a), luminance(b)), reverse=True)
    return (hi + 0.05) / (lo + 0.05)


def check_halt(halt, where):
    """`halt` is a chapter's {"style", "board", "lettering"}; `where` a Reader to name the place of a fault."""
    if halt["style"] not in STYLES:
        where.fail(f'expected one of {", ".join(STYLES)}', "style")
    ratio = contrast(halt["board"], halt["lettering"])
    if ratio < 4.5:
        where.fail(f"the lettering {halt['lettering']} on the board {halt['board']} has a contrast of "
                   f"{ratio:.2f}:1; a name board needs at least 4.5:1", "lettering")


def text_width(text, size):
    """About how wide `text` is in the game's font at line height `size` (generous: the board must hold it)."""
    em = size / 1.164  # the font's line height is 1.164 em
    w = 0.0
    for ch in text:
        if ch in "il.,'!|:;j":
            w += 0.3
        elif ch == " ":
            w += 0.32
        elif ch in "mwMW":
            w += 0.9
        elif ch.isupper():
            w += 0.72
        else:
            w += 0.62
    return w * em


def board_width(name):
    return max(9.0, text_width(name, NAME_SIZE) + 2.0)


def bridge_clearance(trains):
    """The footbridge's underside: above the tallest train and its pantographs."""
    return max(t["height"] for t in trains) + 2.0


def stairs(clearance):
    """(rise, run) of the footbridge's stairs from the platform (1 up) to its deck."""
    rise = clearance - 1.0
    return rise, rise * 1.2


def exit_point(clearance):
    """(x, z) where riders who got off leave: the foot of the footbridge's stairs."""
    return STAIRS_X, BRIDGE_Z - 1.3 - stairs(clearance)[1]


# ---- pieces, for a platform on the right ---------------------------------------------------

def platform_parts(colour):
    length = PLATFORM_TO - PLATFORM_FROM
    mid = (PLATFORM_TO + PLATFORM_FROM) / 2
    x0 = PLATFORM_EDGE
    return [
        part("box", (PLATFORM_WIDTH, 1.0, length), (x0 + PLATFORM_WIDTH / 2, 0.5, mid), colour),
        part("box", (0.06, 0.9, length), (x0 - 0.02, 0.5, mid), shade(colour, 0.62)),   # the face, in shade
        part("box", (0.4, 0.05, length), (x0 + 0.2, 1.02, mid), "#f5f3ea"),             # the light edge line
        part("box", (0.6, 0.04, length), (x0 + 0.75, 1.02, mid), "#f2c230"),            # tactile strip
        # Ramps at both ends.
        part("wedge", (PLATFORM_WIDTH, 1.0, 5.0), (x0 + PLATFORM_WIDTH / 2, 0.5, PLATFORM_TO + 2.5), colour),
        part("wedge", (PLATFORM_WIDTH, 1.0, 5.0), (x0 + PLATFORM_WIDTH / 2, 0.5, PLATFORM_FROM - 2.5), colour,
             rotate=(0, 180, 0)),
    ]


def bench(z, x=7.0, wood="#8d5a3b", metal="#3a3f44"):
    return [
        part("box", (0.55, 0.1, 2.2), (x, 1.48, z), wood),
        part("box", (0.1, 0.5, 2.2), (x + 0.28, 1.85, z), wood),
        part("box", (0.5, 0.46, 0.1), (x, 1.24, z - 0.95), metal),
        part("box", (0.5, 0.46, 0.1), (x, 1.24, z + 0.95), metal),
    ]


def lamp(z, x=7.8, pole="#3a3f44", light="#fff2c2"):
    return [
        part("cylinder", (0.16, 4.2, 0.16), (x, 3.1, z), pole, segments=6),
        part("box", (0.9, 0.1, 0.14), (x - 0.4, 5.2, z), pole),
        part("box", (0.5, 0.22, 0.36), (x - 0.8, 5.05, z), light, glow=True),
    ]


def canopy_parts(style, roof, trim, post):
    out = []
    if style == "town":
        z0, z1 = 14.0, 44.0
        out.append(part("box", (4.8, 0.3, z1 - z0), (5.2, 5.0, (z0 + z1) / 2), roof))
        out.append(part("box", (0.2, 0.6, z1 - z0), (2.9, 4.85, (z0 + z1) / 2), trim))          # fascia
        out.append(part("box", (0.3, 0.08, z1 - z0 - 2), (4.2, 4.82, (z0 + z1) / 2), "#fff6d8", glow=True))
        for z in range(int(z0) + 3, int(z1), 8):
            out.append(part("box", (0.26, 4.0, 0.26), (6.4, 3.0, z), post))
    elif style == "country":
        z0, z1 = 14.0, 30.0
        mid, length = (z0 + z1) / 2, z1 - z0
        out += [part("box", (2.9, 0.18, length + 0.6), (4.2, 4.6, mid), roof, rotate=(0, 0, 24)),
                part("box", (2.9, 0.18, length + 0.6), (6.7, 4.6, mid), roof, rotate=(0, 0, -24)),
                part("box", (0.2, 2.2, length), (7.8, 2.1, mid), trim)]                  # the back wall
        for z in (z0 + 0.5, mid, z1 - 0.5):
            out.append(part("box", (0.24, 3.5, 0.24), (3.6, 2.75, z), post))
        for z in range(int(PLATFORM_FROM) + 2, int(PLATFORM_TO), 3):                     # picket fence
            out.append(part("box", (0.08, 1.0, 0.12), (8.05, 1.5, z), "#f1ece1"))
        out.append(part("box", (0.06, 0.12, PLATFORM_TO - PLATFORM_FROM - 2), (8.05, 1.8, (PLATFORM_TO + PLATFORM_FROM) / 2),
                        "#f1ece1"))
        out += [part("cylinder", (0.9, 0.6, 0.9), (7.4, 1.3, z), "#7a4e2d", segments=8) for z in (-12.0, 34.0)]
        out += [part("sphere", (1.0, 0.7, 1.0), (7.4, 1.8, z), "#e76f51", segments=8) for z in (-12.0, 34.0)]
    elif style == "mountain":
        z0, z1 = 14.0, 36.0
        mid, length = (z0 + z1) / 2, z1 - z0
        out += [part("box", (3.4, 0.3, length + 1.0), (4.0, 5.2, mid), roof, rotate=(0, 0, 40)),
                part("box", (3.4, 0.3, length + 1.0), (6.6, 5.2, mid), roof, rotate=(0, 0, -40)),
                part("box", (3.0, 0.12, length + 0.8), (4.05, 5.38, mid), "#f4f7fa", rotate=(0, 0, 40)),  # snow
                part("box", (3.0, 0.12, length + 0.8), (6.55, 5.38, mid), "#f4f7fa", rotate=(0, 0, -40))]
        for z in (z0 + 0.6, z0 + length / 3, z0 + 2 * length / 3, z1 - 0.6):
            out.append(part("cylinder", (0.36, 3.6, 0.36), (3.4, 2.8, z), post, segments=8))
            out.append(part("cylinder", (0.36, 3.6, 0.36), (7.2, 2.8, z), post, segments=8))
    elif style == "desert":
        z0, z1 = 14.0, 32.0
        mid, length = (z0 + z1) / 2, z1 - z0
        out += [part("box", (4.6, 0.16, length), (5.4, 4.2, mid), roof),
                part("box", (4.8, 0.4, 0.2), (5.4, 4.0, z0), trim),
                part("box", (4.8, 0.4, 0.2), (5.4, 4.0, z1), trim)]
        for z in (z0 + 0.4, mid, z1 - 0.4):
            out += [part("cylinder", (0.2, 3.2, 0.2), (3.3, 2.6, z), post, segments=6),
                    part("cylinder", (0.2, 3.2, 0.2), (7.5, 2.6, z), post, segments=6)]
        # A water tank on legs at the platform's far end, and barrels.
        out += [part("cylinder", (3.2, 2.6, 3.2), (11.5, 7.4, -8.0), "#8a5a3a", segments=12),
                part("cylinder", (3.4, 0.3, 3.4), (11.5, 8.8, -8.0), shade(roof, 0.8), segments=12)]
        out += [part("box", (0.24, 6.2, 0.24), (11.5 + dx, 3.1, -8.0 + dz), "#5b3a22")
                for dx, dz in ((-1.1, -1.1), (1.1, -1.1), (-1.1, 1.1), (1.1, 1.1))]
        out += [part("cylinder", (0.7, 0.95, 0.7), (7.6, 1.48, z), "#6b4a2b", segments=8) for z in (34.0, 34.9)]
    else:  # yard
        z0, z1 = 14.0, 28.0
        out.append(part("box", (4.2, 0.2, z1 - z0), (5.6, 4.6, (z0 + z1) / 2), roof, rotate=(0, 0, -6)))
        for z in (z0 + 0.5, z1 - 0.5):
            out.append(part("box", (0.24, 3.6, 0.24), (6.8, 2.8, z), post))
    return out, (z0, z1)


def building_parts(style, wall, roof, trim):
    x, z = BUILDING_AT
    out = []
    w, d, h = 8.0, 18.0, 6.0
    if style == "desert":
        h = 5.0
    out.append(part("box", (w, h, d), (x, h / 2, z), wall))
    if style in ("country", "mountain"):
        pitch = 30 if style == "country" else 42
        half = w / 2 + 0.6
        out += [part("box", (half * 1.18, 0.3, d + 1.2), (x - half / 2, h + 1.1, z), roof, rotate=(0, 0, pitch)),
                part("box", (half * 1.18, 0.3, d + 1.2), (x + half / 2, h + 1.1, z), roof, rotate=(0, 0, -pitch))]
        if style == "mountain":
            out.append(part("box", (w + 0.3, 1.2, d + 0.3), (x, 0.6, z), "#8a8f96"))   # stone footing
    elif style == "desert":
        out.append(part("box", (w + 0.4, 0.5, d + 0.4), (x, h + 0.25, z), trim))
    else:
        out.append(part("box", (w + 1.0, 0.8, d + 1.0), (x, h + 0.4, z), roof))
    # Door and windows on the platform side.
    face = x - w / 2 - 0.03
    out.append(part("box", (0.08, 2.4, 1.6), (face, 1.2 + 1.0, z), "#3e2723"))
    for dz in (-5.5, -3.0, 3.0, 5.5):
        out.append(part("box", (0.08, 1.3, 1.5), (face, 3.4, z + dz), "#9fc3d6"))
    return out


def bridge_parts(name, clearance, steel, deck, board):
    """A footbridge across the line at BRIDGE_Z, stairs down to the platform, the name board on its front."""
    z = BRIDGE_Z
    top = clearance + 0.6
    span = 15.0
    bw = board_width(name)
    out = [
        part("box", (span + 3.0, 0.6, 2.6), (0, clearance + 0.3, z), deck),
        part("box", (span + 3.0, 1.2, 0.12), (0, top + 0.6, z - 1.25), steel),    # railings
        part("box", (span + 3.0, 1.2, 0.12), (0, top + 0.6, z + 1.25), steel),
    ]
    for x in (-span / 2 - 0.4, span / 2 + 0.4):
        out += [part("box", (0.4, clearance, 0.4), (x, clearance / 2, z - 1.0), steel),
                part("box", (0.4, clearance, 0.4), (x, clearance / 2, z + 1.0), steel)]
    # Stairs down to the platform, away from the line.
    rise, run = stairs(clearance)
    length = (rise * rise + run * run) ** 0.5
    angle = math.degrees(math.atan2(rise, run))
    out.append(part("box", (2.0, 0.3, length), (STAIRS_X, 1.0 + rise / 2, z - 1.3 - run / 2), deck,
                    rotate=(-angle, 0, 0)))
    # The name board: a frame, then the board itself, facing the train (-z).
    by = clearance - BOARD_HEIGHT / 2 - 0.1
    out += [part("box", (bw + 0.4, BOARD_HEIGHT + 0.4, 0.2), (0, by, z - 1.45), steel),
            part("box", (bw, BOARD_HEIGHT, 0.08), (0, by, z - 1.58), board, glow=True)]
    return out, (0.0, by, z - 2.0)


def flip(parts):
    """The same parts for a platform on the left (x turned over)."""
    out = []
    for p in mirror_x(parts)[1::2]:
        out.append(p)
    return out


HALT_LOOKS = {
    # style: (canopy post, canopy trim, footbridge steel, footbridge deck)
    "town": ("#59606a", "#d8dde3", "#4a5560", "#7d8791"),
    "country": ("#6d4c35", "#a47551", "#5b4636", "#8d6e57"),
    "mountain": ("#5a3d2b", "#7a5a43", "#3f3a36", "#6f665e"),
    "desert": ("#6b4a2b", "#c9a37a", "#7a5a3c", "#b08a63"),
    "yard": ("#4a4e54", "#8a8f96", "#3c4046", "#6b7077"),
}


def halt_model(path, name, side, halt, look, clearance):
    """Registers the station's dressing model and returns (its MeshRenderer, the board's lettering point)."""
    style = halt["style"]
    post, trim, steel, deck = HALT_LOOKS[style]
    canopy, (z0, z1) = canopy_parts(style, look["roof"], trim, post)
    parts = platform_parts(look["platform"]) + canopy
    z = z0 + 3.0
    while z < z1 - 1.5:
        parts += bench(z)
        z += 7.0
    for z in range(int(PLATFORM_FROM) + 6, int(PLATFORM_TO), 12):
        parts += lamp(float(z))
    parts += building_parts(style, look["station"], look["roof"], trim)
    # The stop board at the stopper.
    parts += [part("box", (0.15, 2.2, 0.15), (3.2, 2.1, 0), "#6c757d"),
              part("box", (0.9, 0.9, 0.08), (3.2, 3.4, -0.05), "#d62828")]
    bridge, letters = bridge_parts(name, clearance, steel, deck, halt["board"])
    parts += bridge
    if side < 0:
        parts = flip(parts)
    return model(path, parts, f'Generated by tools/build_gameplay.py: the dressing of station "{name}".'), letters


def read_halt(c):
    """A chapter's "halt" entry from its Reader `c`."""
    h = c.at("halt")
    h.keys({"style", "board", "lettering"})
    halt = {"style": h.text("style", choices=STYLES), "board": h.color("board"), "lettering": h.color("lettering")}
    check_halt(halt, h)
    return halt

