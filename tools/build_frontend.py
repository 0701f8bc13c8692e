#!/usr/bin/env python3
# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""Builds the front-end scenes and their sounds.

    python3 tools/build_frontend.py            write every generated file
    python3 tools/build_frontend.py --check    exit 1 when a generated file is out of date

Standard library only; the game never runs it. The output is committed and is
the same byte for byte on every run.

Outputs
-------
assets/scenes/Startup.json          splash; goes on to "MainMenu" after 1 s
assets/scenes/MainMenu.json         stock and cash, shop, play, trains, levels,
                                    rewards, settings, tips, the menu music
assets/scenes/LoadingScn.json       the five chapter stories and the loading panel
assets/scenes/LoadingScene.json     the level selection's way into "GamePlay"
assets/scenes/PlayerSelection.json  the train selection screen
assets/scenes/LevelSelection.json   the level selection screen
assets/audio/menu/*.clip.json       menu music, the four driving tracks, UI sounds

Layout
------
Every canvas fits a 720 x 1120 reference, turned to the screen's orientation,
inside the screen (Canvas.fitShorterSide): the screen's shorter side spans at
least 720 units and its longer side at least 1120, so a unit keeps nearly one
physical size on a phone held either way (about half a CSS pixel on a 360 px
wide phone). Each screen has a portrait layout (at least 720 x 1072 of safe
area: a 3:4 tablet) and a landscape one (at least 1120 x 680: a phone with its
home bar), chosen by the screen's shape: rectangles carry their landscape set
(turn(portrait, landscape)). Controls are at least 88 units (44 CSS px on the
smallest phone) both ways and labels at least 24 units high. Controls and text
stay inside the safe area; backdrops and shades bleed under the insets.

Look
----
Pictures come from the sprite recipes under assets/sprites (see its README).
A sprite stretches with its rectangle, so each is drawn near its own shape:
the raised button for buttons and stat pills, the round button for icon-only
buttons, the panel for windows and level tiles, the story box for dialogue and
the progress bar for loading bars and sliders. Where a stretched sprite would
look wrong (full-width bands, scroll lists, scrollbars) the rectangle stays a
plain colour. Icons sit beside their captions, centred together by an estimate
of the caption's width (text_width).

Scene objects are written as Python dicts; a reference to another object is
R("id"), an id given to that object with id="...", and becomes its path from
the scene root when the file is written.

The level strip: SetScroll moves the strip's content to one of four x
positions by "LevelUnlocked" (1650, 750, -420, -1250). The content is laid out
so that each position shows its group of levels in the 600-wide viewport
(1-4, 5-8, 9-11, 12-20) and so that the four positions lie inside the range a
drag may reach: the content runs from 1950 left of the viewport's centre to
1550 right of it at x = 0.
"""

import json
import os
import sys

sys.dont_write_bytecode = True  # no caches in the source tree
from gameplay.rules import CAMERA_RANGE  # noqa: E402  (one camera range for the menu and the pause panel)
from gameplay.depot import turntable_model, yard_model  # noqa: E402
from gameplay.models import MODELS  # noqa: E402
from gameplay.scene import dump as dump_data  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# ---------------------------------------------------------------- look

INK = "#f4f1e8"        # text on dark
INK_DIM = "#b8c0d0"
NIGHT = "#14213d"      # backdrops
PANEL = "#1f3057"      # panels
PANEL_DARK = "#16254a"
ACCENT = "#fca311"     # cash, highlights
GREEN = "#2e9e5b"
BLUE = "#3a7bd5"
RED = "#c94343"
GREY = "#56627a"
ARROW = "#2d5fa8"      # the train selection's arrows
SHADE = "#0b1226c8"

CHAPTER_COLOURS = {"trial": "#7d8aa3", "country": "#43a047", "urban": "#2f7fd8",
                   "mountain": "#8a63c7", "desert": "#d9952b"}

REFERENCE = [720, 1120]
# The menu's follow camera: distance and height inside CAMERA_RANGE, and a further
# distance behind (its view: 24 back, 10 up).
MENU_CAMERA = (10, 10, 14)
COLUMN = 620
MIN_TARGET = 88

# ---------------------------------------------------------------- data helpers


class R:
    """A reference to the object given `id`; written as its path."""

    def __init__(self, ident):
        self.ident = ident


def O(name, *components, children=(), ident=None, active=True, tag=None, position=None, rotation=None,
      scale=None, template=None):
    o = {"name": name}
    if template:
        o["template"] = template
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = list(rotation)
    if scale is not None:
        o["scale"] = scale if isinstance(scale, (int, float)) else list(scale)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    if ident:
        o["_id"] = ident
    return o


def C(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


def call(target, op, component=None, arg=None, pass_value=False):
    c = {"target": target}
    if component:
        c["component"] = component
    c["op"] = op
    if arg is not None:
        c["arg"] = arg
    if pass_value:
        c["passValue"] = True
    return c


def tint(role):
    """Paints its object in `role`'s colour of the player's palette (assets/data/palette.json)."""
    return C("PaletteTint", role=role)


def show(target, value=True):
    return call(target, "SetActive", arg=value)


# ---------------------------------------------------------------- rectangles
# UI coordinates: y points down; anchors 0,0 top left and 1,1 bottom right.


def rect(amin, amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100), raycast=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
         "position": list(pos), "size": list(size)}
    if raycast is not None:
        r["raycastTarget"] = raycast
    return r


def turn(portrait, landscape):
    """A rectangle laid out as `portrait`, or as `landscape` on a landscape screen."""
    r = dict(portrait)
    r.update(landscape=True, landscapeAnchorMin=landscape["anchorMin"], landscapeAnchorMax=landscape["anchorMax"],
             landscapePivot=landscape["pivot"], landscapePosition=landscape["position"],
             landscapeSize=landscape["size"])
    return r


def bleed(r):
    """A rectangle right under a canvas that runs under the screen's insets."""
    return dict(r, bleed=True)


def corner(cx, cy, x, y, w, h):
    """A rectangle at the parent's corner (cx, cy 0 or 1): `x`, `y` in from it."""
    return rect((cx, cy), pivot=(cx, cy), pos=(x if cx == 0 else -x, y if cy == 0 else -y), size=(w, h))


def fill(left=0, top=0, right=0, bottom=0):
    """Stretches over the parent, inset by the margins."""
    return rect((0, 0), (1, 1), pivot=(0, 0), pos=(left, top), size=(-(left + right), -(top + bottom)))


def top(y, w, h, x=0):
    """Top edge `y` below the parent's top, centred at `x` from its middle."""
    return rect((0.5, 0), pivot=(0.5, 0), pos=(x, y), size=(w, h))


def bottom(y, w, h, x=0):
    """Bottom edge `y` above the parent's bottom."""
    return rect((0.5, 1), pivot=(0.5, 1), pos=(x, -y), size=(w, h))


def mid(x, y, w, h):
    return rect((0.5, 0.5), pos=(x, y), size=(w, h))


def cell(index, count, y, h, pad=8, first=None, last=None):
    """Cell `index` of a row of `count` equal cells across the parent, top at `y`;
    `first`..`last` give uneven cells as fractions instead."""
    a = first if first is not None else index / count
    b = last if last is not None else (index + 1) / count
    return rect((a, 0), (b, 0), pivot=(0.5, 0), pos=(0, y), size=(-2 * pad, h))


def band(y, h):
    """Full width of the parent, top at `y`."""
    return rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, y), size=(0, h))


def canvas(sort=0, drawing=True):
    c = C("Canvas", referenceSize=REFERENCE, fitShorterSide=True)
    if sort:
        c["sortOrder"] = sort
    if not drawing:
        c["drawing"] = False
    return c


def image(colour, sprite=None, **kw):
    """An Image in `colour`; with `sprite` (a name under assets/sprites, e.g.
    "icons/play") the picture, tinted by the colour."""
    if sprite:
        return C("Image", sprite="sprites/%s.sprite.json" % sprite, color=colour, **kw)
    return C("Image", color=colour, **kw)


def text(value, size=32, colour=INK, align=1, landscape_size=None):
    t = C("Text", text=value, fontSize=size, color=colour)
    if landscape_size:
        t["landscapeFontSize"] = landscape_size
    if align != 1:
        t["alignment"] = align
    return t


def label(name, value, rt, size=32, colour=INK, align=1, ident=None, active=True, landscape_size=None):
    return O(name, rt, text(value, size, colour, align, landscape_size), ident=ident, active=active)


# Advance widths of the UI font (DejaVu Sans) in ems, to centre an icon and its
# caption together; other characters count as 0.62.
GLYPH_EM = dict(zip("ABCDEFGHIJKLMNOPQRSTUVWXYZ", [
    0.684, 0.686, 0.698, 0.770, 0.632, 0.575, 0.775, 0.752, 0.295, 0.295, 0.656, 0.557, 0.863, 0.748, 0.787,
    0.603, 0.787, 0.695, 0.635, 0.611, 0.732, 0.684, 0.989, 0.685, 0.611, 0.685]))
GLYPH_EM.update({c: 0.636 for c in "0123456789$"})
GLYPH_EM.update({" ": 0.318, "+": 0.838, "!": 0.401, ".": 0.318, ":": 0.337, "<": 0.838, ">": 0.838})


def text_width(value, size):
    # The renderer sets a label's size as the font's full line height, a little
    # more than its em.
    return sum(GLYPH_EM.get(c, 0.62) for c in value) * size * 0.86


def icon(sprite, rt, colour="#ffffff", name="Icon"):
    """A picture that takes no presses (a press goes to what is under it)."""
    rt = dict(rt, raycastTarget=False)
    return O(name, rt, image(colour, sprite))


def icon_caption(caption, sprite, size, icon_size, colour=INK, gap=None, dy=0, icon_colour="#ffffff",
                 after=False):
    """An icon and its caption side by side (the icon first, or `after`),
    centred together in the parent; `sprite` a sprite name or a function that
    makes the icon from its rectangle."""
    gap = round(size * 0.3) if gap is None else gap
    width = text_width(caption, size)
    left = -(icon_size + gap + width) / 2
    icon_x, text_x = left + icon_size / 2, left + icon_size + gap + width / 2
    if after:
        icon_x, text_x = -icon_x, -text_x
    icon_rt = mid(round(icon_x), dy, icon_size, icon_size)
    return [sprite(icon_rt) if callable(sprite) else icon(sprite, icon_rt, icon_colour),
            # Only as wide as the caption: a larger text size cannot push it past its button.
            O("Label", mid(round(text_x), dy, round(width * 1.08 + 6), round(size * 1.5)), text(caption, size, colour))]


CLICK = None  # the scene's click sound, set per scene

# Buttons are drawn with the raised button sprite (256 x 96) unless they say
# otherwise; its face is the top 88 of 96, so captions sit a little high.
BUTTON = "ui/button"
WHITE_ICONS = {"icons/" + n for n in ("pause", "play", "settings", "sound_on", "sound_off", "music", "camera", "back",
                                      "next", "rate", "more_games", "quit", "fullscreen")}
ROUND = "ui/button_round"


def button(name, caption, rt, colour, on_click, size=36, caption_colour=INK, ident=None, active=True,
           extra=(), children=(), interactable=True, sound=True, sprite=BUTTON, glyph=None, glyph_size=None,
           glyph_after=False, key=None, default=False):
    """A button; `glyph` (a sprite name) puts an icon before the caption, or alone
    in the middle when there is no caption. `key` is the desktop action that presses it
    ("back": Escape and the pause key); `default` makes it the one Enter presses."""
    calls = ([call(CLICK, "Play", "AudioSource")] if (sound and CLICK) else []) + list(on_click)
    b = C("Button", onClick=calls)
    if not interactable:
        b["interactable"] = False
    if default:
        b["isDefault"] = True
    if key:
        b["shortcut"] = key
    kids = list(children)
    dy = -3 if sprite == BUTTON else -2 if sprite == ROUND else 0
    # White glyphs take a dark caption's colour; coloured ones stay as they are.
    glyph_colour = caption_colour if caption_colour != INK and glyph in WHITE_ICONS else "#ffffff"
    if glyph and caption:
        kids += icon_caption(caption, glyph, size, glyph_size or round(size * 1.25), caption_colour, dy=dy,
                             after=glyph_after, icon_colour=glyph_colour)
    elif glyph:
        s = glyph_size or size
        kids.append(glyph(mid(0, dy, s, s)) if callable(glyph) else icon(glyph, mid(0, dy, s, s)))
    elif caption is not None:
        kids.append(O("Label", fill(0, 0, 0, -2 * dy), text(caption, size, caption_colour)))
    return O(name, rt, image(colour, sprite), b, *extra, children=kids, ident=ident, active=active)


def click_sound():
    return O("UiSound", C("AudioSource", clip="audio/menu/click.clip.json", volume=0.7, spatialBlend=0),
             ident="click")


def backdrop(colour=NIGHT):
    return O("Backdrop", bleed(fill()), image(colour))


def slider(name, rt, lo, hi, value, on_change, ident):
    """A slider drawn as a progress bar (the track and the fill thinner than the
    rectangle that takes the presses) with a round handle."""
    return O(name, rt,
             C("Slider", minValue=lo, maxValue=hi, value=value, onValueChanged=on_change,
               fillRect=R(ident + "/fill"), handleRect=R(ident + "/handle")),
             children=[
                 O("Track", rect((0, 0), (1, 1), pivot=(0.5, 0.5), size=(0, -24), raycast=False),
                   image("#ffffff", "ui/progress_back")),
                 O("Fill", rect((0, 0), (1, 1), pivot=(0, 0.5), size=(0, -24), raycast=False),
                   image(ACCENT, "ui/progress_fill"), ident=ident + "/fill"),
                 O("Handle", rect((0.5, 0.5), pivot=(0.5, 0.5), size=(64, 64), raycast=False),
                   image(INK, ROUND), ident=ident + "/handle"),
             ], ident=ident)


def scrollbar(name, rt, direction, ident, extra=(), interactable=True):
    handle_rect = rect((0, 0), (0.2, 1) if direction == 0 else (1, 0.2), pivot=(0, 0), size=(0, 0))
    bar = C("Scrollbar", direction=direction, size=0.2, handleRect=R(ident + "/handle"))
    if not interactable:
        bar["interactable"] = False
    return O(name, rt, image("#0d1833"), bar, *extra,
             children=[O("Handle", handle_rect, image(INK_DIM), ident=ident + "/handle")], ident=ident)


def modal(name, ident, title, body, buttons, height=520, extra=(), window_children=(), sound=None):
    """A full-screen notice: a dimmed backdrop that takes every press, and a window."""
    kids = [label("Title", title, top(36, COLUMN - 80, 70), 50, ACCENT)]
    if body:
        kids.append(label("Body", body, top(120, COLUMN - 100, 120), 32, INK))
    kids += list(window_children)
    kids += buttons
    comps = [bleed(fill()), image(SHADE)] + list(extra)
    if sound:
        comps.append(C("AudioSource", clip=sound, volume=0.8, spatialBlend=0, playOnActivate=True))
    return O(name, *comps, children=[
        O("Window", mid(0, 0, COLUMN, height), image(PANEL, "ui/panel"), children=kids)], ident=ident, active=False)


def column(*children, name="Column", landscape=None):
    """The centred column that holds a screen's controls; in landscape the whole
    safe area unless `landscape` gives its rectangle."""
    return O(name, turn(rect((0.5, 0), (0.5, 1), pivot=(0.5, 0), size=(COLUMN, 0)), landscape or fill()),
             children=list(children))


# ---------------------------------------------------------------- 3D helpers

def box(name, pos, size, colour, primitive="box", rotation=None):
    return O(name, C("MeshRenderer", primitive=primitive, size=list(size), color=colour), position=pos,
             rotation=rotation)


def tree(name, pos, crown=4.0, colour="#2e7d32"):
    return O(name, position=pos, children=[
        box("Trunk", [0, 1.5, 0], [0.6, 3, 0.6], "#6d4c41", "cylinder"),
        box("Crown", [0, 3 + crown * 0.45, 0], [crown, crown, crown], colour, "sphere")])


# ---------------------------------------------------------------- build list

def build_index(scene):
    with open(os.path.join(ROOT, "assets", "build.json")) as f:
        scenes = json.load(f)["scenes"]
    if scenes[1] != "MainMenu":
        sys.exit("assets/build.json: build index 1 must be \"MainMenu\", found \"%s\"" % scenes[1])
    if scene not in scenes:
        sys.exit("assets/build.json: \"%s\" is not in the build list" % scene)
    return scenes.index(scene)


# ---------------------------------------------------------------- Startup

def startup():
    global CLICK
    CLICK = None
    return {
        "comment": "Generated by tools/build_frontend.py. The start-up scene: starts the social SDK and goes on "
                   "to the main menu 1 s later.",
        "objects": [
            O("Boot", C("LoadingManager", OnstartEvent=[call(R("boot"), "ProceedToMenu", "LoadingManager")]),
              ident="boot"),
            O("Social", C("SocialSdkStarter")),
            O("Splash", canvas(), children=[
                backdrop(),
                emblem(turn(top(300, 360, 200), top(70, 360, 200))),
                label("Title", "MAINLINE", turn(top(540, 680, 130), top(290, 680, 130)), 112, ACCENT),
                label("Subtitle", "keep the line running", turn(top(670, 680, 50), top(420, 680, 50)), 36, INK_DIM),
                O("Bar", turn(bottom(180, 420, 40), bottom(90, 420, 40)), image("#ffffff", "ui/progress_back"), children=[
                    O("Fill", fill(), image(ACCENT, "ui/progress_fill", fillMethod=1, fillAmount=0),
                      C("Animator", clips=[{"name": "Fill", "duration": 1, "property": "fill",
                                            "from": [0, 0, 0, 0], "to": [1, 0, 0, 0]}])),
                ]),
            ]),
        ],
    }


def emblem(rt):
    """A little locomotive drawn with rectangles, for splash and loading screens."""
    return O("Emblem", rt, children=[
        O("Boiler", rect((0, 0), pivot=(0, 0), pos=(40, 60), size=(200, 80)), image(RED)),
        O("Cab", rect((0, 0), pivot=(0, 0), pos=(220, 20), size=(110, 120)), image("#9e2f2f")),
        O("Window", rect((0, 0), pivot=(0, 0), pos=(245, 40), size=(60, 40)), image("#ffe8a8")),
        O("Chimney", rect((0, 0), pivot=(0, 0), pos=(70, 20), size=(36, 44)), image("#2b2b2b")),
        O("Frame", rect((0, 0), pivot=(0, 0), pos=(20, 140), size=(330, 16)), image("#2b2b2b")),
        O("Wheel1", rect((0, 0), pivot=(0, 0), pos=(40, 140), size=(64, 64)), image("#3b3b3b", "dots/dot_filled")),
        O("Wheel2", rect((0, 0), pivot=(0, 0), pos=(120, 140), size=(64, 64)), image("#3b3b3b", "dots/dot_filled")),
        O("Wheel3", rect((0, 0), pivot=(0, 0), pos=(250, 140), size=(64, 64)), image("#3b3b3b", "dots/dot_filled")),
        O("Rail", rect((0, 0), pivot=(0, 0), pos=(0, 194), size=(360, 6)), image(INK_DIM)),
    ])


# ---------------------------------------------------------------- MainMenu

TIPS = [
    ("HOLD TO DRIVE", "Hold the throttle to speed up; let go and the train slows down."),
    ("MIND THE CROSSINGS", "Road traffic crosses the line. A shield keeps you safe for a while."),
    ("SERVE THE STATIONS", "Stop at the platforms: riders pay for the ride, coins on the track add up."),
]


def train_glyph(rt, colour=INK, window=BLUE):
    """A little locomotive facing right in a 54 x 48 box, for the trains button
    (the icon set has no train): cab with a window of the button's colour,
    boiler, chimney, frame, buffer and three round wheels."""
    def part(name, x, y, w, h, sprite=None, tint=colour):
        return O(name, rect((0, 0), pivot=(0, 0), pos=(x, y), size=(w, h), raycast=False), image(tint, sprite))
    return O("Icon", dict(rt, raycastTarget=False), children=[
        part("Cab", 1, 8, 18, 24),
        part("Roof", -2, 4, 24, 5),
        part("Window", 6, 12, 9, 8, tint=window),
        part("Boiler", 18, 16, 30, 16),
        part("Chimney", 37, 6, 8, 11),
        part("ChimneyTop", 35, 4, 12, 4),
        part("Frame", 0, 31, 52, 4),
        part("Buffer", 50, 26, 4, 7),
        part("Wheel1", 0, 31, 18, 18, "dots/dot_filled"),
        part("Wheel2", 18, 31, 18, 18, "dots/dot_filled"),
        part("Wheel3", 36, 31, 18, 18, "dots/dot_filled"),
    ])


def main_menu():
    global CLICK
    CLICK = R("click")
    trains = build_index("PlayerSelection")
    levels = build_index("LevelSelection")
    menu = R("menu")

    # Portrait: a centred column 620 wide (604 inside its margins), the stock at the
    # top, the title under it, the tips above the buttons at the bottom.
    # Landscape: the stock down the left side, play and the other screens down the
    # right (play under the right thumb), settings at the top right, the small
    # buttons along the top, the title in the middle and the tips along the bottom.
    def at(x, y, w, h):
        """Top left at (x, y) inside the portrait column's margins."""
        return rect((0.5, 0), pivot=(0, 0), pos=(x - COLUMN / 2 + 8, y), size=(w, h))

    def up(x, y, w, h):
        """Bottom left at x from the column's left margin, y up from the bottom."""
        return rect((0.5, 1), pivot=(0, 1), pos=(x - COLUMN / 2 + 8, -y), size=(w, h))

    def stat(name, caption, ident, rt, colour, sprite, icon_size=58, buy=None, role=None):
        text_x = 14 + icon_size + 12
        kids = [icon(sprite, rect((0, 0.5), pivot=(0, 0.5), pos=(14, -3), size=(icon_size, icon_size))),
                # Clear of the buy button, so a larger text size never runs under it.
                label("Caption", caption, rect((0, 0), (1, 0), pivot=(0, 0), pos=(text_x, 10),
                                               size=(-text_x - (124 if buy else 8), 30)), 24, INK_DIM, align=0),
                O("Value", rect((0, 0), (1, 0), pivot=(0, 0), pos=(text_x, 40), size=(-text_x - 8, 46)),
                  text("0", 38, colour, align=0), *([tint(role)] if role else []), ident=ident)]
        if buy:
            op, buy_name = buy
            kids.append(button(buy_name, "100", rect((1, 0.5), pivot=(1, 0.5), pos=(-8, -3), size=(112, MIN_TARGET)),
                               GREEN, [call(menu, op, "MainMenuManager")], 28, glyph="icons/coin", glyph_size=34))
        return O(name, rt, image(PANEL_DARK, BUTTON), children=kids)

    tip_pages = []
    for i, (head, body) in enumerate(TIPS):
        tip_pages.append(O("Page%d" % (i + 1), rect((i, 0), (i + 1, 1), pivot=(0, 0), size=(0, 0)),
                           image("#00000000"), children=[
                               O("Card", turn(mid(0, 0, COLUMN - 16, 124), mid(0, -16, 900, 100)),
                                 image(PANEL + "e6", BUTTON), children=[
                                   label("Head", head, turn(top(10, COLUMN - 60, 36), top(8, 840, 36)), 28, ACCENT),
                                   label("Text", body, turn(top(46, COLUMN - 60, 66), top(46, 860, 40)), 24, INK)])]))

    def claim_panel(name, ident, title, timed):
        screen = C("RewardClaimScreen", claimButton=R(ident + "/claim"), rewardText=R(ident + "/reward"),
                   statusText=R(ident + "/status"), onClaimed=[show(R(ident), False)])
        if timed:
            screen["timed"] = True
        return modal(name, ident, title, None, [
            button("Claim", "CLAIM", bottom(150, 400, 110), GREEN, [call(R(ident), "Claim", "RewardClaimScreen")],
                   44, ident=ident + "/claim", glyph="icons/coin", glyph_size=60, default=True),
            button("Close", "CLOSE", bottom(36, 300, 96), GREY, [show(R(ident), False)], 34, key="back"),
        ], height=600, extra=[screen], window_children=[
            label("Reward", "", top(120, COLUMN - 80, 80), 48, INK, ident=ident + "/reward"),
            label("Status", "", top(200, COLUMN - 80, 60), 30, INK_DIM, ident=ident + "/status"),
        ])

    # The settings window: one column in portrait (620 x 940), two side by side in
    # landscape (1040 x 620). (x, y) of each block's top centre, portrait then landscape.
    WIDE = 540  # portrait width of the sliders and captions; landscape 460
    def place(p, l, w, h, lw=None):
        return turn(top(p[1], w, h, x=p[0]), top(l[1], lw or w, h, x=l[0]))

    def caption_row(name, caption, sprite, p, l):
        """A caption and its icon to the left, across the width of the control under it."""
        icon_p, icon_l = (p[0] - WIDE / 2 + 24, p[1]), (l[0] - 460 / 2 + 24, l[1])
        text_p, text_l = (p[0] + 31, p[1]), (l[0] + 31, l[1])
        return [icon(sprite, place(icon_p, icon_l, 48, 48), name=name.replace("Caption", "Icon")),
                label(name, caption, place(text_p, text_l, WIDE - 62, 48, 460 - 62), 28, INK_DIM, align=0)]

    quality_row = []
    for i, (level_name, caption) in enumerate([("Low", "LOW"), ("Medium", "MEDIUM"), ("High", "HIGH")]):
        # The level in force is grey and ticked, so it does not rest on colour alone.
        tick = O("Tick", rect((1, 0), pivot=(1, 0), pos=(-6, 6), size=(32, 32), raycast=False),
                 image("#ffffff", "marks/check"), ident="q%s/tick" % level_name, active=False)
        quality_row.append(button(level_name, caption, cell(i, 3, 0, 90, pad=8), BLUE,
                                  [call(R("q" + level_name), "OnClick", "GraphicsLevel")], 30, ident="q" + level_name,
                                  extra=[C("GraphicsLevel", _graphicsLevel=level_name,
                                           currentMark=R("q%s/tick" % level_name)), tint("quality")],
                                  children=[tick]))
    left, right = -250, 250
    settings = O("SettingsPanel", bleed(fill()), image(SHADE),
                 C("BGMusicHandler", slider=R("musicSlider")),
                 C("CamSetter", slider=R("camSlider")),
                 children=[O("Window", turn(mid(0, 0, COLUMN, 940), mid(0, 0, 1040, 620)), image(PANEL, "ui/panel"),
                             children=[
                     label("Title", "SETTINGS", top(24, 500, 70), 54, ACCENT),
                     *caption_row("VolumeCaption", "MASTER VOLUME", "icons/sound_on", (0, 110), (left, 110)),
                     slider("Volume", place((0, 160), (left, 160), WIDE, MIN_TARGET, 460), 0, 1, 1,
                            [call(R("audioRelay"), "SetVolume", "AudioSettingsRelay", pass_value=True)], "volumeSlider"),
                     *caption_row("MusicCaption", "MUSIC", "icons/music", (0, 262), (left, 262)),
                     slider("Music", place((0, 312), (left, 312), WIDE, MIN_TARGET, 460), 0, 1, 0.6,
                            [call(R("settings"), "SetMusicVolume", "BGMusicHandler"),
                             call(R("audioRelay"), "SetMusicVolume", "AudioSettingsRelay", pass_value=True)],
                            "musicSlider"),
                     *caption_row("QualityCaption", "GRAPHICS", "icons/settings", (0, 414), (right, 110)),
                     O("Quality", place((0, 464), (right, 160), 560, 90, 476), children=quality_row),
                     *caption_row("CameraCaption", "CAMERA DISTANCE", "icons/camera", (0, 568), (right, 262)),
                     slider("Camera", place((0, 618), (right, 312), WIDE, MIN_TARGET, 460), *CAMERA_RANGE,
                            MENU_CAMERA[0],
                            [call(R("settings"), "SetCam", "CamSetter")], "camSlider"),
                     label("Near", "NEAR", place((0, 710), (right, 404), WIDE, 36, 460), 24, INK_DIM, align=0),
                     label("Far", "FAR", place((0, 710), (right, 404), WIDE, 36, 460), 24, INK_DIM, align=2),
                     button("Options", "MORE OPTIONS", turn(bottom(40, 300, 110, x=-156), bottom(30, 300, 110, x=-160)),
                            BLUE, [show(R("optionsPanel"))], 30),
                     button("Close", "DONE", turn(bottom(40, 300, 110, x=156), bottom(30, 300, 110, x=160)), GREEN,
                            [show(R("settings"), False)], 40, key="back", default=True),
                 ])], ident="settings", active=False)

    # Landscape: the left column 368 wide, the right one 380, both 16 in from the edges.
    def lt(x, y, w, h):
        return corner(0, 0, 16 + x, y, w, h)

    def rt_(x, y, w, h):
        """Top right corner `x` in from the right edge."""
        return corner(1, 0, 16 + x, y, w, h)

    def rb(x, y, w, h):
        return corner(1, 1, 16 + x, y, w, h)

    TIPS_UP = 144  # landscape: the tips band and its dots along the bottom
    column_children = [
        # Cash, level, settings and full screen; then the stock with its shop.
        stat("Cash", "CASH", "cash", turn(at(0, 16, 240, 100), lt(0, 16, 232, 100)), ACCENT, "icons/cash",
             role="cash"),
        stat("Level", "LEVEL", "level", turn(at(248, 16, 160, 100), lt(240, 16, 148, 100)), INK, "icons/star",
             icon_size=44),
        button("Settings", None, turn(at(416, 20, 92, 92), rt_(100, 20, 92, 92)), GREY, [show(R("settings"))],
               sprite=ROUND, glyph="icons/settings", glyph_size=56),
        # Full screen, as the window or page allows (hidden where neither can).
        button("FullscreenButton", None, turn(at(512, 20, 92, 92), rt_(0, 20, 92, 92)), GREY,
               [call(menu, "OnFullscreenBtn", "MainMenuManager")], sound=False, sprite=ROUND,
               glyph="icons/fullscreen", glyph_size=52, ident="fullscreen"),
        stat("Boosts", "BOOSTS", "boosts", turn(at(0, 124, 298, 100), lt(0, 124, 368, 100)), INK, "icons/boost",
             icon_size=44, buy=("BuyBooster", "BuyBoost")),
        stat("Shields", "SHIELDS", "shields", turn(at(306, 124, 298, 100), lt(0, 232, 368, 100)), INK,
             "icons/shield", icon_size=44, buy=("BuyShield", "BuyShield")),
        # Title.
        label("TitleShadow", "MAINLINE", turn(top(238, 680, 112, x=4), mid(4, -104, 340, 110)), 108, "#14213d99",
              landscape_size=72),
        label("Title", "MAINLINE", turn(top(232, 680, 112), mid(0, -110, 340, 110)), 108, ACCENT, landscape_size=72),
        label("SubtitleShadow", "keep the line running", turn(top(355, 680, 44, x=2), mid(2, -23, 680, 44)), 32,
              "#14213dcc", landscape_size=28),
        label("Subtitle", "keep the line running", turn(top(352, 680, 44), mid(0, -26, 680, 44)), 32, INK, landscape_size=28),
        # The way into a level, and the other screens.
        button("Play", "PLAY", turn(rect((0.5, 1), pivot=(0.5, 1), pos=(0, -336), size=(440, 130)),
                                    corner(1, 1, 16, TIPS_UP + 8, 380, 130)), GREEN,
               [call(menu, "OnPlayBtn", "MainMenuManager")], 72, glyph="icons/play", glyph_size=76, default=True),
        button("Trains", "TRAINS", turn(up(0, 220, 298, 104), rb(194, TIPS_UP + 146, 186, 100)), BLUE,
               [call(menu, "SelectScene", "MainMenuManager", trains)], 36, glyph=train_glyph, glyph_size=54),
        button("Levels", "LEVELS", turn(up(306, 220, 298, 104), rb(0, TIPS_UP + 146, 186, 100)), BLUE,
               [call(menu, "SelectScene", "MainMenuManager", levels)], 36, glyph="icons/star", glyph_size=50),
        button("Daily", "DAILY REWARD", turn(up(0, 118, 298, 90), lt(0, 340, 368, 90)), "#7a5bc4",
               [show(R("daily"))], 26, glyph="icons/coin", glyph_size=44),
        button("Gift", "FREE GIFT", turn(up(306, 118, 298, 90), lt(0, 438, 368, 90)), "#7a5bc4",
               [show(R("gift"))], 26, glyph="icons/cash", glyph_size=44),
        button("RateUs", "RATE US", turn(up(0, 16, 190, 90), rt_(0, 124, 176, 90)), GREY,
               [call(menu, "OnRateUsBtn", "MainMenuManager")], 24, glyph="icons/rate", glyph_size=32),
        button("MoreGames", "MORE GAMES", turn(up(198, 16, 214, 90), rt_(184, 124, 200, 90)), GREY,
               [call(menu, "OnMoreGamesBtn", "MainMenuManager")], 24, glyph="icons/more_games", glyph_size=30),
        button("Quit", "QUIT", turn(up(420, 16, 184, 90), rt_(200, 20, 140, 92)), PANEL,
               [call(menu, "OnCloseBtn", "MainMenuManager")], 24, glyph="icons/quit", glyph_size=32, ident="quit"),
    ]
    # The page dots: the page swiper paints the current page's dot black and the
    # others white; on a light pill, inside grey rings, that reads as one filled
    # dot among hollow ones.
    def dot(name, x, ident):
        return O(name, mid(x, -2, 20, 20), image("#ffffff", "dots/dot_filled"), ident=ident, children=[
            icon("dots/dot_hollow", fill(), "#8a94a6", name="Ring")])

    # The tips strip spans the screen (the swiper turns a page by the screen's width).
    band_up = lambda y, h: rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -y), size=(0, h))
    ui = O("Canvas", canvas(), children=[
        # The train runs in the view between the stock and the tips.
        O("ShadeTop", bleed(turn(band(0, 236), rect((0, 0), (0, 1), pivot=(0, 0), size=(470, 0)))),
          image(NIGHT + "c0")),
        O("ShadeBottom", bleed(turn(band_up(0, 660), band_up(0, TIPS_UP + 6))), image(NIGHT + "d8")),
        column(*column_children),
        O("Tips", turn(band_up(518, 128), band_up(12, 132)), children=[
            O("Strip", fill(), C("PageSwiper", totalPages=3, easing=1.2, swipeDot_1=R("dot1"), swipeDot_2=R("dot2"),
                                 swipeDot_3=R("dot3")), children=tip_pages, ident="tips"),
        ]),
        O("Dots", turn(rect((0.5, 1), pivot=(0.5, 1), pos=(0, -474), size=(112, 36)),
                       rect((0.5, 1), pivot=(0.5, 1), pos=(0, -12), size=(112, 32))), image("#e8ecf2", BUTTON),
          children=[dot("Dot1", -30, "dot1"), dot("Dot2", 0, "dot2"), dot("Dot3", 30, "dot3")]),
        # Notices: a purchase toast that closes itself, and the out-of-cash window.
        O("Purchased", mid(0, -120, 400, 116), image(GREEN, BUTTON), C("Button", onClick=[show(R("purchased"), False)]),
          C("SetFalseMe", time=1.5),
          C("AudioSource", clip="audio/menu/purchase.clip.json", volume=0.8, spatialBlend=0, playOnActivate=True),
          children=icon_caption("PURCHASED!", "marks/check", 40, 64, dy=-3), ident="purchased", active=False),
        modal("OutOfCash", "outOfCash", "NOT ENOUGH CASH", "A boost or a shield costs $100.", [
            button("Bonus", "TAKE $1000", bottom(150, 420, 110), GREEN,
                   [call(menu, "BonusReward", "MainMenuManager"), show(R("outOfCash"), False)], 40,
                   glyph="icons/cash", glyph_size=60),
            button("Close", "CLOSE", bottom(36, 300, 96), GREY, [show(R("outOfCash"), False)], 34, key="back",
                   default=True),
        ], height=560, sound="audio/menu/denied.clip.json"),
        settings,
        claim_panel("DailyPanel", "daily", "DAILY REWARD", False),
        claim_panel("GiftPanel", "gift", "FREE GIFT", True),
    ])

    return {
        "comment": "Generated by tools/build_frontend.py. The main menu: stock, cash and level, the shop, play, "
                   "train and level selection, rewards, settings and tips, over a train running a loop.",
        "objects": menu_world() + [
            O("AudioManager", C("AudioSource", clip="audio/menu/menu_music.clip.json", volume=0.6, loop=True,
                                spatialBlend=0, playOnActivate=True),
              C("AudioManager", isMusic=True), tag="BGMusic", ident="audio"),
            # The sliders talk to the surviving manager through this relay: the menu's own
            # AudioManager copy removes itself when the menu is entered again.
            O("AudioRelay", C("AudioSettingsRelay"), ident="audioRelay"),
            click_sound(),
            O("Rewards", C("IntegrationDailyRewards"), C("IntegrationTimedRewards")),
            O("Menu", C("MainMenuManager", boostShieldPurchased=R("purchased"), outOfCash=R("outOfCash"),
                        currency=R("cash"), boost=R("boosts"), shields=R("shields"), level=R("level"),
                        fullscreenBtn=R("fullscreen"), quitBtn=R("quit")),
              ident="menu"),
            ui,
            O("Options", template="templates/ui/options_panel.json", active=False, ident="optionsPanel"),
        ],
    }


def menu_world():
    """A train running round a loop behind the menu, watched by a follow camera
    (the settings panel's camera slider moves it)."""
    loop = [[0, 0, -60], [0, 0, 60], [20, 0, 95], [60, 0, 105], [100, 0, 95], [120, 0, 60], [120, 0, -60],
            [100, 0, -95], [60, 0, -105], [20, 0, -95]]
    # The follow camera looks at the train's origin, so the train runs ahead of it:
    # the origin is at the tail and the locomotive leads.
    car_colours = [("#f0e6d2", "#8d6e63"), ("#f0e6d2", "#8d6e63"), ("#c62828", "#37474f")]
    cars = []
    for i, (body, roof) in enumerate(car_colours):
        z = 3.6 + i * 7.2
        cars.append(O("Car%d" % (i + 1), position=[0, 0, z], children=[
            box("Body", [0, 1.9, 0], [2.8, 2.6, 6.6], body),
            box("Roof", [0, 3.35, 0], [2.6, 0.3, 6.4], roof),
            box("Windows", [0, 2.4, 0], [2.84, 0.7, 5.2], "#263238"),
            box("Frame", [0, 0.55, 0], [2.4, 0.5, 6.2], "#212121")]))
    world = [
        O("Sun", C("DirectionalLight", fogStart=120, fogEnd=420), rotation=[42, 30, 0]),
        O("Ground", C("MeshRenderer", primitive="plane", color="#6fa64b"), scale=[900, 1, 900]),
        O("MenuLoop", C("Path", closed=True, points=loop), C("TrackRenderer")),
        O("MenuTrain", C("PathFollower", startPath="MenuLoop", speed=10, loopMode="loop"), children=cars,
          ident="train"),
        O("MenuCamera", C("Camera", clearColor="#7ec3f0", farClip=700),
          C("FollowCamera", target=R("train"), distance=MENU_CAMERA[0], height=MENU_CAMERA[1],
            distanceOffset=MENU_CAMERA[2]),
          position=[0, 6, -80]),
        O("Station", position=[-9, 0, 10], children=[
            box("Platform", [0, 0.5, 0], [5, 1, 30], "#bdbdbd"),
            box("Roof", [0, 4.2, 0], [5.5, 0.3, 16], "#6d4c41"),
            box("Post1", [1.8, 2.3, -6], [0.3, 3.6, 0.3], "#5d4037"),
            box("Post2", [1.8, 2.3, 6], [0.3, 3.6, 0.3], "#5d4037"),
            box("House", [-6, 3, 0], [7, 6, 12], "#eeeeee"),
            box("HouseRoof", [-6, 6.6, 0], [7.6, 1.2, 12.6], "#a1452f")]),
    ]
    # Clear of the track by 30 and more, so the swinging camera never meets them.
    spots = [(-40, 45, 5, "#2e7d32"), (-45, -30, 6, "#1b5e20"), (60, 0, 7, "#2e7d32"), (60, 45, 5, "#388e3c"),
             (60, -45, 6, "#1b5e20"), (160, 40, 6, "#388e3c"), (155, -70, 5, "#1b5e20"), (-50, 110, 6, "#2e7d32"),
             (75, 150, 8, "#33691e"), (-60, -120, 7, "#2e7d32"), (40, -150, 6, "#388e3c"), (165, 130, 7, "#2e7d32")]
    world.append(O("Trees", children=[tree("Tree%d" % (i + 1), [x, 0, z], s, c)
                                      for i, (x, z, s, c) in enumerate(spots)]))
    return world


# ---------------------------------------------------------------- loading screens

LOADING_TIPS = "Tip: the train holds at each stopper while the riders get on and off."


def loading_panel(name, ident, manager, active=True, title="LOADING"):
    """A full-screen loading screen on its own canvas, with the progress bar."""
    managers = manager if isinstance(manager, list) else [manager]
    return O(name, canvas(sort=5), *managers, children=[
        backdrop(),
        emblem(turn(top(330, 360, 200), top(50, 360, 200))),
        # The wait shown honestly: a little train crosses the line in the loading
        # routine's 10 s of real time, arriving as the bar starts to fill.
        O("Line", turn(top(598, 560, 8), top(294, 560, 8)), image(INK_DIM + "60"), children=[
            O("Station", rect((1, 1), pivot=(1, 1), pos=(0, 0), size=(14, 56), raycast=False), image(ACCENT)),
            O("Train", rect((0, 0), pivot=(0, 1), size=(54, 48), raycast=False),
              C("Animator", realTime=True, clips=[{"name": "Run", "duration": 10, "property": "position",
                                                   "from": [0, 0, 0, 0], "to": [560 - 54 - 20, 0, 0, 0]}]),
              children=[train_glyph(fill(), INK, NIGHT)])]),
        label("Title", title, turn(top(620, 680, 90), top(300, 680, 90)), 72, ACCENT),
        label("Tip", LOADING_TIPS, turn(top(730, 560, 100), top(400, 900, 70)), 30, INK_DIM),
        O("Bar", turn(bottom(200, 560, 60), bottom(90, 560, 60)), image("#ffffff", "ui/progress_back"), children=[
            O("Fill", fill(), image(ACCENT, "ui/progress_fill", fillMethod=1, fillAmount=0), ident=ident + "/fill")]),
    ], ident=ident, active=active)


STORIES = [
    # (panel name, storySeq, chapter title, sky, ground)
    ("LevelZero", 1, "TRIAL DAY", "#aebfcf", "#7b7465"),
    ("LevelOne", 2, "CHAPTER 1: COUNTRY LINE", "#7ec3f0", "#6fa64b"),
    ("LevelSix", 3, "CHAPTER 2: URBAN LINE", "#a9b8c9", "#707479"),
    ("LevelEleven", 4, "CHAPTER 3: MOUNTAIN LINE", "#5d9be0", "#5b7a4a"),
    ("LevelSixteen", 5, "CHAPTER 4: DESERT LINE", "#9fd3e6", "#d8b67a"),
]


def story_panel(name, seq, chapter, sky, ground):
    ident = name
    go_on = [show(R("loading")), show(R(ident), False)]

    def speaker(box_name, who, rider, rt, portrait_left):
        # The story box sprite (512 x 128) drawn about 604 x 240: its amber name
        # band lies 19..75 from the top. The portrait stands on the box's top edge.
        side = 0 if portrait_left else 1
        name_rt = (rect((0, 0), (1, 0), pivot=(0, 0), pos=(184, 21), size=(-214, 52)) if portrait_left else
                   rect((0, 0), (1, 0), pivot=(0, 0), pos=(30, 21), size=(-214, 52)))
        return O(box_name, rt, image("#ffffff", "dialogue/box"),
                 C("AudioSource", clip="audio/menu/line.clip.json", volume=0.6, spatialBlend=0, playOnActivate=True),
                 children=[
                     O("Portrait", dict(corner(side, 0, 24, -90, 150, 150), raycastTarget=False),
                       image("#ffffff", "riders/" + rider)),
                     label("Name", who, name_rt, 32, "#3b2600", align=0 if portrait_left else 2),
                     label("Text", "", rect((0, 0), (1, 0), pivot=(0, 0), pos=(30, 84), size=(-60, 140)), 30,
                           "#1c2541", align=0, ident=ident + "/" + box_name + "/text"),
                 ], ident=ident + "/" + box_name)

    scenery = O("Scenery", fill(), children=[
        O("Sky", fill(), image(sky)),
        O("Ground", rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 420)), image(ground)),
        O("Station", rect((0.5, 1), pivot=(0.5, 1), pos=(150, -340), size=(300, 240)), image("#d9cbb0"), children=[
            O("Roof", rect((0, 0), (1, 0), pivot=(0.5, 1), size=(40, 50)), image("#8c3b2e")),
            O("Door", rect((0.5, 1), pivot=(0.5, 1), pos=(0, 0), size=(70, 120)), image("#5d4037")),
            O("WindowL", rect((0, 0), pivot=(0, 0), pos=(30, 50), size=(60, 60)), image("#7fb2d9")),
            O("WindowR", rect((1, 0), pivot=(1, 0), pos=(-30, 50), size=(60, 60)), image("#7fb2d9"))]),
        O("Platform", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -316), size=(0, 24)), image("#9e9e9e")),
        O("Rail", rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -250), size=(0, 10)), image("#5d4037")),
        emblem(rect((0.5, 1), pivot=(0.5, 1), pos=(-140, -260), size=(360, 200))),
    ])
    return O(name, fill(), image(NIGHT),
             C("StoryMode", storySeq=seq, dialogBoxA=R(ident + "/BoxA"), dialogBoxB=R(ident + "/BoxB"),
               dialogTxtA=R(ident + "/BoxA/text"), dialogTxtB=R(ident + "/BoxB/text"), nextBtn=R(ident + "/next"),
               onStartEvnt=[call(R(ident), "StartStory", "StoryMode")]),
             children=[
                 scenery,
                 O("Header", bleed(band(0, 120)), image(NIGHT + "d0")),
                 label("Chapter", chapter, band(0, 120) | {"pivot": [0, 0], "position": [30, 0], "size": [-236, 120]},
                       34, ACCENT, align=0),
                 button("Skip", "SKIP", rect((1, 0), pivot=(1, 0), pos=(-20, 16), size=(176, MIN_TARGET)), GREY, go_on,
                        28, glyph="icons/next", glyph_size=34, glyph_after=True, key="back"),
                 column(
                     # The chief (box B) is an older officer, the driver (box A, the player) wears a cap.
                     # Portrait: one under the other; landscape: side by side.
                     speaker("BoxB", "CHIEF", "male_4", turn(top(230, COLUMN - 16, 240), corner(0, 0, 16, 210, 540, 250)),
                             True),
                     speaker("BoxA", "YOU", "male_3", turn(top(470, COLUMN - 16, 240), corner(1, 0, 16, 210, 540, 250)),
                             False),
                     # With the story at the reader's pace, the way on is said under the lines.
                     O("TapHint", turn(top(722, 520, 56), top(474, 520, 56)), image(NIGHT + "c0", BUTTON),
                       C("ShownWithOption", option="OptStoryTap"), children=[
                           label("Text", "TAP FOR THE NEXT LINE", fill(0, 0, 0, 6), 26, INK)]),
                     button("Next", "CONTINUE", turn(bottom(60, 460, 124), bottom(24, 460, 110)), GREEN, go_on, 46,
                            ident=ident + "/next", active=False, glyph="icons/next", glyph_size=56, glyph_after=True,
                            default=True)),
             ], ident=ident, active=False)


def loading_scn():
    global CLICK
    CLICK = R("click")
    story = O("Story", canvas(),
              C("StoryScreen", loadingScreen=R("loading"), levelZero=R("LevelZero"), levelOne=R("LevelOne"),
                levelSix=R("LevelSix"), levelEleven=R("LevelEleven"), levelSixteen=R("LevelSixteen")),
              # Resumes time and sound as the screen comes up, while a story is told.
              C("LoadingManager"),
              children=[backdrop()] + [story_panel(*s) for s in STORIES])
    manager = C("LoadingManager", filler=R("loading/fill"))
    # The panel's first-frame reset (volume 1) must come before the mute, so the mute
    # is fired by a first-frame relay that runs after the manager's first frame.
    mute = C("BrachAnimController", executionOrder=1,
             OnStartEvent=[call(R("loading"), "OnLoadEnvScene", "LoadingManager")])
    return {
        "comment": "Generated by tools/build_frontend.py. The way into a level: the chapter's story when one is due "
                   "(\"LevelUnlocked\" 0, 1, 6, 11, 16), then the loading panel, which loads \"GamePlay\".",
        "objects": [click_sound(), story, loading_panel("Loading", "loading", [manager, mute], active=False)],
    }


def loading_scene():
    global CLICK
    CLICK = None
    manager = C("LoadingManager", filler=R("loading/fill"),
                OnstartEvent=[call(R("loading"), "OnSelectSceneToLoad", "LoadingManager", "GamePlay")])
    return {
        "comment": "Generated by tools/build_frontend.py. The level selection's way into \"GamePlay\", with the "
                   "progress bar.",
        "objects": [loading_panel("Loading", "loading", manager)],
    }


# ---------------------------------------------------------------- PlayerSelection

def player_selection():
    global CLICK
    CLICK = R("click")
    select = R("select")
    world = [
        O("Sun", C("DirectionalLight", intensity=1.0, ambient=[0.46, 0.47, 0.52], fogStart=90, fogEnd=260,
                   horizon="#d9e6f0", sunSize=2.6, clouds=0.45, cloudColor="#ffffff", hillColor="#7f93a8",
                   hillHeight=4), rotation=[38, -35, 0]),
        O("Yard", yard_model()),
        O("Turntable", turntable_model()),
        O("SpawnPoint", position=[0, 0.46, 0], rotation=[0, 0, 0], ident="spawn"),
        O("PreviewCamera", C("Camera", clearColor="#5b97d1", farClip=600, minHorizontalFieldOfView=50),
          C("FreeLookCameraRig", target=R("spawn"), distance=21, pivotHeight=1.8, yaw=-60, pitch=11,
            autoTurnSpeed=18)),
    ]
    ui = O("Canvas", canvas(), children=[
        O("ShadeTop", bleed(band(0, 130)), image(NIGHT + "d8")),
        O("ShadeBottom", bleed(turn(rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 420)),
                                    rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 150)))), image(NIGHT + "d8")),
        # Landscape: the arrows at the sides, select or buy under the left thumb, drive under the right.
        column(
            button("Menu", "MENU", cell(0, 0, 20, 90, first=0, last=0.3), GREY,
                   [call(R("menuLoader"), "OnScnLoad", "SceneLoader")], 28, glyph="icons/back", glyph_size=40),
            label("Title", "TRAINS", cell(0, 0, 20, 90, first=0.3, last=0.62), 44, ACCENT),
            O("CashPill", cell(0, 0, 20, 90, first=0.62, last=1), image(PANEL_DARK, BUTTON), children=[
                icon("icons/cash", rect((0, 0.5), pivot=(0, 0.5), pos=(12, -3), size=(50, 50))),
                label("Caption", "CASH", rect((0, 0), (1, 0), pivot=(0, 0), pos=(70, 6), size=(-78, 30)), 24, INK_DIM,
                      align=0),
                O("Value", rect((0, 0), (1, 0), pivot=(0, 0), pos=(70, 36), size=(-78, 44)),
                  text("0", 34, ACCENT, align=0), tint("cash"), ident="cash")]),
            button("Previous", None, rect((0, 1), pivot=(0, 1), pos=(8, -172), size=(116, 116)), ARROW,
                   [call(select, "NegativeIndex", "PlayerSelectManager")], sprite=ROUND, glyph="icons/back",
                   glyph_size=64),
            button("Next", None, rect((1, 1), pivot=(1, 1), pos=(-8, -172), size=(116, 116)), ARROW,
                   [call(select, "PositiveIndex", "PlayerSelectManager")], sprite=ROUND, glyph="icons/next",
                   glyph_size=64),
            # A plate keeps the name and top speed readable over the yard and the sky.
            O("InfoPlate", dict(turn(bottom(300, 600, 110), top(120, 700, 100)), raycastTarget=False),
              image(NIGHT + "c0", "ui/panel")),
            label("TrainInfo", "", turn(bottom(300, 600, 110), top(120, 700, 100)), 38, ACCENT, ident="trainInfo"),
            button("Buy", None, turn(bottom(170, 354, 120), corner(0, 1, 16, 16, 354, 112)), GREEN,
                   [call(select, "BuyPlayer", "PlayerSelectManager")], extra=[tint("forSale")],
                   ident="buy", children=[
                       # The price changes with the train: the coin keeps to the left.
                       O("PriceTag", fill(0, 0, 0, 6), children=[
                           icon("icons/coin", rect((0, 0.5), pivot=(0, 0.5), pos=(28, 0), size=(58, 58))),
                           O("Price", rect((0, 0), (1, 1), pivot=(0, 0), pos=(60, 0), size=(-60, 0)), text("BUY", 36),
                             ident="price")])]),
            button("Select", "SELECT", turn(bottom(170, 354, 120), corner(0, 1, 16, 16, 354, 112)), BLUE,
                   [call(R("menuLoader"), "OnScnLoad", "SceneLoader")], 46, ident="selectBtn", glyph="marks/check",
                   glyph_size=60, extra=[tint("owned")]),
            button("Drive", "DRIVE", turn(bottom(36, 460, 112), corner(1, 1, 16, 16, 400, 112)), ACCENT,
                   [call(select, "OnBackBtn", "PlayerSelectManager")], 44, "#1b1b1b", glyph="icons/play",
                   glyph_size=52, default=True),
        ),
        modal("OutOfCash", "outOfCash", "NOT ENOUGH CASH", "Earn cash by driving, or take a small gift.", [
            button("Coins", "+50 CASH", bottom(150, 420, 110), GREEN,
                   [call(select, "RewardCoins50", "PlayerSelectManager")], 40, glyph="icons/coin", glyph_size=60),
            button("Close", "CLOSE", bottom(36, 300, 96), GREY, [show(R("outOfCash"), False)], 34, key="back",
                   default=True),
        ], height=560, sound="audio/menu/denied.clip.json"),
    ])
    return {
        "comment": "Generated by tools/build_frontend.py. The train selection screen: one catalogue train at a time "
                   "on the turntable, bought with cash and chosen.",
        "objects": world + [
            click_sound(),
            O("MenuLoader", C("SceneLoader", scnName="MainMenu"), ident="menuLoader"),
            O("Select", C("PlayerSelectManager", playerSpawnLocation=R("spawn"), buyCarButton=R("buy"),
                          playerPrice=R("price"), selectButton=R("selectBtn"), currency=R("cash"),
                          outOfCash=R("outOfCash"), trainInfo=R("trainInfo")), ident="select"),
            ui,
        ],
    }


# ---------------------------------------------------------------- LevelSelection

STRIP_VIEW = 600            # viewport width
STRIP_LEFT = -1950          # content's left edge from the viewport's centre, at x = 0
STRIP_RIGHT = 1550          # content's right edge
STRIP_HEIGHT = 560
# Which levels each SetScroll position shows: (strip x, levels, columns, button size).
STRIP_GROUPS = [(1650, range(1, 5), 2, 200), (750, range(5, 9), 2, 200), (-420, range(9, 12), 3, 170),
                (-1250, range(12, 21), 3, 160)]
LINES = [("DESERT LINE", "Levels 16 to 20: sand, heat and long straights", "desert"),
         ("MOUNTAIN LINE", "Levels 11 to 15: passes, pines and bridges", "mountain"),
         ("URBAN LINE", "Levels 6 to 10: the fast trains of the city", "urban"),
         ("COUNTRY LINE", "Levels 1 to 5: your first job, village to village", "country"),
         ("TRIAL YARD", "Level 0: pass the trial to get the job", "trial")]


def chapter_of(level):
    return "country" if level <= 5 else "urban" if level <= 10 else "mountain" if level <= 15 else "desert"


def strip_positions():
    """Centre of each level button in content coordinates (from the content's centre)."""
    centre = (STRIP_LEFT + STRIP_RIGHT) / 2
    out = {}
    for strip_x, levels, cols, size in STRIP_GROUPS:
        spacing = size + (40 if cols == 2 else 20)
        levels = list(levels)
        rows = (len(levels) + cols - 1) // cols
        for i, level in enumerate(levels):
            r, c = divmod(i, cols)
            in_row = min(cols, len(levels) - r * cols)
            x = -strip_x + (c - (in_row - 1) / 2) * spacing
            y = (r - (rows - 1) / 2) * spacing
            out[level] = (x - centre, y, size)
            # In view at this group's strip position, also when highlighted (x 1.1).
            half = size * 1.1 / 2
            if abs(x + strip_x) + half > STRIP_VIEW / 2 or abs(y) + half > STRIP_HEIGHT / 2:
                sys.exit("level %d does not fit the strip's view at x = %d" % (level, strip_x))
        # The strip position must be one a drag can reach: no gap at either end.
        if not STRIP_VIEW / 2 - STRIP_RIGHT <= strip_x <= -STRIP_VIEW / 2 - STRIP_LEFT:
            sys.exit("strip x %d leaves a gap at an end of the strip" % strip_x)
    return out


def level_button(level, pos):
    # The lock mark must stay the button's first child: the screen hides it on open levels.
    # Locked tiles dim their number and carry a padlock badge in the corner.
    size = pos[2]
    badge = round(size * 0.36)
    lock = O("Lock", dict(fill(), raycastTarget=False), image("#0b122670", "ui/panel"), children=[
        icon("marks/lock_badge", rect((1, 0), pivot=(1, 0), pos=(-5, 5), size=(badge, badge)), name="Badge")])
    return O("Level%d" % level, mid(pos[0], pos[1], size, size),
             image(CHAPTER_COLOURS[chapter_of(level)], "ui/panel"),
             # Locked buttons keep their chapter's colour under the lock mark.
             C("Button", disabledColor=[0.7, 0.7, 0.7, 1],
               onClick=[call(R("click"), "Play", "AudioSource"), call(R("levels"), "OnLevelSelect", "LevelSelection", level)]),
             text(str(level), 64), children=[lock, level_stars(level, size)])


def level_stars(level, size):
    """The level's best stars along the button's foot (finished, no crash, every coin)."""
    star = round(size * 0.2)
    return O("Stars", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -8), size=(star * 3 + 8, star), raycast=False),
             C("LevelStarsRow", level=level),
             children=[icon("icons/star", rect((0.5, 0.5), pos=((i - 1) * (star + 4), 0), size=(star, star)),
                            colour="#0d132673", name="Star%d" % i) for i in range(3)])


def level_selection():
    global CLICK
    CLICK = R("click")
    positions = strip_positions()
    buttons = [level_button(n, positions[n]) for n in range(1, 21)]
    centre = (STRIP_LEFT + STRIP_RIGHT) / 2
    content = O("Content", mid(centre, 0, STRIP_RIGHT - STRIP_LEFT, STRIP_HEIGHT), image("#00000000"),
                C("SetScroll"), children=buttons, ident="content")

    # The lines' cards: one line of text in portrait, two in the narrower landscape list.
    line_cards = []
    for i, (title, body, chapter) in enumerate(LINES):
        card = rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 10 + i * 120), size=(-20, 110))
        line_cards.append(O(title.title().replace(" ", ""),
                            turn(card, dict(card, position=[0, 10 + i * 146], size=[-20, 136])),
                            image(CHAPTER_COLOURS[chapter]), children=[
                                label("Title", title, rect((0, 0), (1, 0), pivot=(0, 0), pos=(20, 10), size=(-40, 40)),
                                      32, INK, align=0),
                                label("Text", body, turn(rect((0, 0), (1, 0), pivot=(0, 0), pos=(20, 54), size=(-40, 44)),
                                                         rect((0, 0), (1, 0), pivot=(0, 0), pos=(20, 52), size=(-40, 76))),
                                      24, INK, align=0)]))
    lines_height, lines_height_landscape = 10 + len(LINES) * 120, 10 + len(LINES) * 146

    # Portrait: the strip, the lines under it and play at the bottom (the lines
    # take what height is left). Landscape: the strip on the left, the lines on the
    # right and play under the right thumb. The scrollbars show where the views
    # are; the views themselves are dragged.
    side = 480  # landscape: the right-hand column's width
    lines_content = rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, lines_height))
    ui = O("Canvas", canvas(), children=[
        backdrop(),
        column(
            button("Back", "MENU", turn(cell(0, 0, 16, 90, first=0, last=0.32), corner(0, 0, 16, 16, 220, 90)), GREY,
                   [call(R("levels"), "OnBackBtn", "LevelSelection")], 28, glyph="icons/back", glyph_size=40),
            label("Title", "SELECT LEVEL", turn(cell(0, 0, 16, 90, first=0.32, last=1), top(16, 600, 90)), 48, ACCENT),
            O("Strip", turn(top(124, STRIP_VIEW, STRIP_HEIGHT + 20), corner(0, 0, 16, 118, STRIP_VIEW, 530)),
              image(PANEL, "ui/panel"),
              C("ScrollRect", content=R("content"), horizontal=True, horizontalScrollbar=R("stripBar")),
              children=[content]),
            scrollbar("StripBar", turn(top(712, STRIP_VIEW, 20), corner(0, 0, 16, 654, STRIP_VIEW, 16)), 0, "stripBar",
                      interactable=False),
            label("LinesCaption", "THE LINES", turn(top(742, STRIP_VIEW, 40), corner(1, 0, 16, 118, side, 40)), 28,
                  INK_DIM, align=0),
            O("Lines", turn(rect((0.5, 0), (0.5, 1), pivot=(0.5, 0), pos=(-14, 786), size=(STRIP_VIEW - 28, -786 - 186)),
                            rect((1, 0), (1, 1), pivot=(1, 0), pos=(-36, 164), size=(side - 20, -164 - 150))),
              image(PANEL_DARK),
              C("ScrollRect", content=R("linesContent"), horizontal=False, vertical=True,
                verticalScrollbar=R("linesBar")),
              children=[O("Content", turn(lines_content, dict(lines_content, size=[0, lines_height_landscape])),
                          image("#00000000"), children=line_cards, ident="linesContent")]),
            scrollbar("LinesBar", turn(rect((0.5, 0), (0.5, 1), pivot=(0.5, 0), pos=(STRIP_VIEW / 2 - 10, 786),
                                            size=(20, -786 - 186)),
                                       rect((1, 0), (1, 1), pivot=(1, 0), pos=(-16, 164), size=(16, -164 - 150))),
                      1, "linesBar", extra=[C("ScrollViewPosition")], interactable=False),
            button("Play", "PLAY", turn(bottom(36, 440, 130), corner(1, 1, 16, 16, side, 120)), GREEN,
                   [call(R("levels"), "SelectScene", "LevelSelection")], 64, ident="play", glyph="icons/play",
                   glyph_size=70, default=True),
        ),
    ])
    return {
        "comment": "Generated by tools/build_frontend.py. The level selection screen: 20 level buttons on a "
                   "scrolling strip that opens at the player's level, the lines, and play.",
        "objects": [
            click_sound(),
            O("Levels", C("LevelSelection", playBtn=R("play"), levelParent=R("content")), ident="levels"),
            ui,
        ],
    }


# ---------------------------------------------------------------- sounds


def note_name(semitones_from_a4):
    names = ["A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#"]
    n = semitones_from_a4
    octave = 4 + (n + 9) // 12
    return names[n % 12] + str(octave)


NOTE_INDEX = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0,
              "A#": 1, "B": 2}


def semis(name):
    """Semitones from A4 of a note name such as "C5" or "F#3"."""
    pitch, octave = name[:-1], int(name[-1])
    return NOTE_INDEX[pitch] + (octave - 4) * 12


def tune(bpm, chords, melody, bass_octave=2, seed=1, lead="square", lead_gain=0.22, pad_gain=0.06, drums=True,
         gain=0.8, swing=0.0):
    """A looping tune: one chord per bar (root names, "m" for minor), a melody of
    (beat, note, beats) and a bass on the beats; drums are noise ticks."""
    beat = 60.0 / bpm
    bars = len(chords)
    seconds = round(bars * 4 * beat, 3)

    def t(b):
        whole, frac = divmod(b, 1)
        return round((whole + frac + (swing if frac == 0.5 else 0)) * beat, 4)

    layers = []
    bass, pad = [], []
    for bar, chord in enumerate(chords):
        minor = chord.endswith("m")
        root = semis(chord.rstrip("m") + str(bass_octave))
        third = 3 if minor else 4
        for b in (0, 2, 2.5, 3):
            n = root if b != 2.5 else root + 12
            bass.append({"t": t(bar * 4 + b), "note": note_name(n), "len": round(beat * (0.9 if b == 0 else 0.45), 4)})
        for k, interval in enumerate((12, 12 + third, 19)):
            pad.append({"t": t(bar * 4), "note": note_name(root + interval + 12), "len": round(4 * beat - 0.05, 4),
                        "gain": 1.0 - 0.15 * k})
    layers.append({"wave": "triangle", "gain": 0.5, "attack": 0.005, "decay": 0.1, "sustain": 0.7, "release": 0.05,
                   "notes": bass})
    layers.append({"wave": "saw", "gain": pad_gain, "attack": 0.2, "decay": 0.3, "sustain": 0.6, "release": 0.3,
                   "lowpass": 1400, "notes": pad})
    lead_notes = [{"t": t(b), "note": n, "len": round(d * beat * 0.92, 4)} for b, n, d in melody]
    layers.append({"wave": lead, "gain": lead_gain, "duty": 0.25, "attack": 0.005, "decay": 0.08, "sustain": 0.6,
                   "release": 0.06, "lowpass": 4200, "notes": lead_notes})
    if drums:
        hats = [{"t": t(b * 0.5), "len": 0.04, "gain": 1.0 if b % 2 else 0.6} for b in range(bars * 8)]
        kicks = [{"t": t(b), "freq": 55, "len": 0.12} for b in range(0, bars * 4, 2)]
        layers.append({"wave": "noise", "gain": 0.12, "attack": 0.001, "decay": 0.03, "sustain": 0, "release": 0.01,
                       "lowpass": 9000, "notes": hats})
        layers.append({"wave": "sine", "gain": 0.5, "attack": 0.001, "decay": 0.1, "sustain": 0, "release": 0.02,
                       "notes": kicks})
    return {"seconds": seconds, "sampleRate": 22050, "gain": gain, "seed": seed, "layers": layers}


def phrase(start_bar, notes):
    """Melody notes as (beat within the phrase, note, beats) from bar `start_bar`."""
    return [(start_bar * 4 + b, n, d) for b, n, d in notes]


def sounds():
    out = {}
    out["click"] = {"seconds": 0.09, "sampleRate": 22050, "layers": [
        {"wave": "sine", "freq": 1400, "freqEnd": 700, "gain": 0.5, "attack": 0.001, "decay": 0.06, "sustain": 0,
         "release": 0.01}]}
    out["line"] = {"seconds": 0.2, "sampleRate": 22050, "voice": {"wave": "triangle", "gain": 0.35, "attack": 0.003,
                                                                  "decay": 0.05, "sustain": 0.4, "release": 0.04},
                   "notes": [{"t": 0, "note": "E5", "len": 0.06}, {"t": 0.07, "note": "A5", "len": 0.1}]}
    out["purchase"] = {"seconds": 0.6, "sampleRate": 22050, "voice": {
        "wave": "square", "gain": 0.25, "duty": 0.25, "attack": 0.002, "decay": 0.08, "sustain": 0.5,
        "release": 0.08}, "notes": [{"t": 0, "note": "C6", "len": 0.08}, {"t": 0.08, "note": "E6", "len": 0.08},
                                    {"t": 0.16, "note": "G6", "len": 0.08}, {"t": 0.24, "note": "C7", "len": 0.3}]}
    out["denied"] = {"seconds": 0.45, "sampleRate": 22050, "voice": {
        "wave": "square", "gain": 0.25, "duty": 0.5, "attack": 0.002, "decay": 0.05, "sustain": 0.7, "release": 0.05,
        "lowpass": 1500}, "notes": [{"t": 0, "note": "D#3", "len": 0.15}, {"t": 0.2, "note": "A2", "len": 0.22}]}

    # The menu: easy-going, C major.
    menu_melody = (phrase(0, [(0, "E5", 1), (1, "G5", 1), (2, "C6", 1.5), (3.5, "B5", 0.5),
                              (4, "A5", 1), (5, "E5", 1), (6, "A5", 2),
                              (8, "F5", 1), (9, "A5", 1), (10, "C6", 1), (11, "A5", 1),
                              (12, "G5", 1.5), (13.5, "F5", 0.5), (14, "D5", 2)])
                   + phrase(4, [(0, "E5", 1), (1, "G5", 1), (2, "C6", 1.5), (3.5, "D6", 0.5),
                                (4, "E6", 1), (5, "C6", 1), (6, "A5", 2),
                                (8, "F5", 1), (9, "A5", 1), (10, "G5", 1), (11, "F5", 1),
                                (12, "E5", 1), (13, "D5", 1), (14, "C5", 2)]))
    out["menu_music"] = tune(104, ["C", "Am", "F", "G", "C", "Am", "F", "G"], menu_melody, drums=False,
                             lead="triangle", lead_gain=0.3, pad_gain=0.07)

    # Four driving tracks for the gameplay scene's music player.
    drive1 = (phrase(0, [(0, "A4", 0.5), (0.5, "C5", 0.5), (1, "E5", 1), (2, "D5", 0.5), (2.5, "C5", 0.5),
                         (3, "A4", 1), (4, "G4", 0.5), (4.5, "A4", 0.5), (5, "C5", 1), (6, "D5", 2),
                         (8, "F5", 0.5), (8.5, "E5", 0.5), (9, "D5", 1), (10, "C5", 1), (11, "D5", 1),
                         (12, "E5", 3), (15, "E5", 0.5), (15.5, "G5", 0.5)])
              + phrase(4, [(0, "A5", 1), (1, "G5", 0.5), (1.5, "E5", 0.5), (2, "D5", 1), (3, "C5", 1),
                           (4, "D5", 1), (5, "E5", 1), (6, "G5", 2), (8, "F5", 1), (9, "E5", 0.5),
                           (9.5, "D5", 0.5), (10, "C5", 1), (11, "B4", 1), (12, "A4", 4)]))
    out["drive_1"] = tune(132, ["Am", "G", "F", "E", "Am", "G", "F", "E"], drive1, seed=2)
    drive2 = (phrase(0, [(0, "D5", 1), (1, "F#5", 1), (2, "A5", 2), (4, "G5", 1), (5, "E5", 1), (6, "C#5", 2),
                         (8, "D5", 0.5), (8.5, "E5", 0.5), (9, "F#5", 1), (10, "B5", 1), (11, "A5", 1),
                         (12, "G5", 1), (13, "F#5", 1), (14, "E5", 2)])
              + phrase(4, [(0, "D5", 1), (1, "F#5", 1), (2, "A5", 1.5), (3.5, "B5", 0.5), (4, "C#6", 1),
                           (5, "A5", 1), (6, "E5", 2), (8, "G5", 1), (9, "F#5", 1), (10, "E5", 1), (11, "C#5", 1),
                           (12, "D5", 4)]))
    out["drive_2"] = tune(120, ["D", "A", "Bm", "G", "D", "A", "G", "D"], drive2, seed=3, swing=0.08)
    drive3 = (phrase(0, [(0, "E5", 0.5), (0.5, "E5", 0.5), (1, "G5", 1), (2, "B5", 1), (3, "A5", 1),
                         (4, "G5", 0.5), (4.5, "F#5", 0.5), (5, "E5", 1), (6, "D5", 2), (8, "C5", 1), (9, "E5", 1),
                         (10, "G5", 1), (11, "E5", 1), (12, "F#5", 2), (14, "D#5", 2)])
              + phrase(4, [(0, "E5", 1), (1, "G5", 1), (2, "B5", 1), (3, "E6", 1), (4, "D6", 1), (5, "B5", 1),
                           (6, "G5", 2), (8, "A5", 1), (9, "G5", 1), (10, "F#5", 1), (11, "D#5", 1),
                           (12, "E5", 4)]))
    out["drive_3"] = tune(144, ["Em", "D", "C", "B", "Em", "G", "Am", "B"], drive3, seed=4, lead_gain=0.2)
    drive4 = (phrase(0, [(0, "F5", 1.5), (1.5, "G5", 0.5), (2, "A5", 1), (3, "C6", 1), (4, "A#5", 1),
                         (5, "A5", 1), (6, "G5", 2), (8, "F5", 1), (9, "D5", 1), (10, "F5", 1), (11, "G5", 1),
                         (12, "A5", 2), (14, "C6", 2)])
              + phrase(4, [(0, "D6", 1.5), (1.5, "C6", 0.5), (2, "A#5", 1), (3, "A5", 1), (4, "G5", 1),
                           (5, "A5", 1), (6, "F5", 2), (8, "G5", 1), (9, "A5", 1), (10, "A#5", 1), (11, "G5", 1),
                           (12, "F5", 4)]))
    out["drive_4"] = tune(112, ["F", "Dm", "A#", "C", "F", "Dm", "A#", "C"], drive4, seed=5, lead="saw",
                          lead_gain=0.12)
    return out


# ---------------------------------------------------------------- writing

def resolve(doc, scene_name):
    """Replaces R(id) with paths and drops the ids."""
    paths = {}

    def collect(o, parent):
        path = parent + "/" + o["name"]
        if "_id" in o:
            if o["_id"] in paths:
                sys.exit("%s: id \"%s\" given twice" % (scene_name, o["_id"]))
            paths[o["_id"]] = path
        for k in o.get("children", []):
            collect(k, path)

    for o in doc["objects"]:
        collect(o, "")

    def sub(v):
        if isinstance(v, R):
            if v.ident not in paths:
                sys.exit("%s: no object with id \"%s\"" % (scene_name, v.ident))
            return paths[v.ident]
        if isinstance(v, dict):
            return {k: sub(x) for k, x in v.items() if k != "_id"}
        if isinstance(v, list):
            return [sub(x) for x in v]
        return v

    return sub(doc)


def dump(v, indent=0):
    """Objects one key a line, each component on one line."""
    pad = "  " * indent
    if isinstance(v, dict) and "name" in v and "type" not in v:
        lines = []
        for k, x in v.items():
            if k == "components":
                comps = [pad + "    " + json.dumps(c, ensure_ascii=False) for c in x]
                lines.append(pad + '  "components": [\n' + ",\n".join(comps) + "]")
            elif k == "children":
                kids = [dump(c, indent + 2) for c in x]
                lines.append(pad + '  "children": [\n' + ",\n".join(kids) + "]")
            else:
                lines.append(pad + "  " + json.dumps(k) + ": " + json.dumps(x, ensure_ascii=False))
        return pad + "{\n" + ",\n".join(lines) + "\n" + pad + "}"
    return pad + json.dumps(v, ensure_ascii=False)


def scene_text(doc, name):
    doc = resolve(doc, name)
    objs = [dump(o, 2) for o in doc["objects"]]
    return "{\n  \"comment\": " + json.dumps(doc["comment"]) + ",\n  \"objects\": [\n" + ",\n".join(objs) + "\n  ]\n}\n"


def clip_text(doc):
    head = {k: v for k, v in doc.items() if k not in ("layers", "notes", "voice")}
    parts = ["{ " + json.dumps(head)[1:-1]]
    if "voice" in doc:
        parts.append('  "voice": ' + json.dumps(doc["voice"]))
    if "notes" in doc:
        parts.append('  "notes": [\n' + ",\n".join("    " + json.dumps(n) for n in doc["notes"]) + "\n  ]")
    if "layers" in doc:
        layer_lines = []
        for layer in doc["layers"]:
            lh = {k: v for k, v in layer.items() if k != "notes"}
            if "notes" in layer:
                notes = ",\n".join("        " + json.dumps(n) for n in layer["notes"])
                layer_lines.append("    { " + json.dumps(lh)[1:-1] + ',\n      "notes": [\n' + notes + "\n      ] }")
            else:
                layer_lines.append("    " + json.dumps(lh))
        parts.append('  "layers": [\n' + ",\n".join(layer_lines) + "\n  ]")
    return ",\n".join(parts) + " }\n"


def options_panel():
    """The comfort and access options: one template, placed in the main menu (from
    its settings) and in the gameplay scene (from the pause panel). A canvas of its
    own drawn over everything; each button steps one option and shows its value.
    Portrait: one column 620 wide; landscape: two columns side by side."""
    global CLICK
    CLICK = None  # the template has no click source of its own
    panel = R("options")
    W, H, GAP = 620, MIN_TARGET, 8
    HALF = (W - GAP) // 2
    STEP = H + GAP

    def place(p, l, w, h=H, lw=None):
        """Top centre (x, y) in portrait, then in landscape."""
        return turn(top(p[1], w, h, x=p[0]), top(l[1], lw or w, h, x=l[0]))

    def option(name, op, ident, p, l, w, lw=None):
        b = button(name, "", place(p, l, w, H, lw), BLUE, [call(panel, op, "OptionsPanel")], 26)
        b["children"][0]["_id"] = ident
        return b

    left, right = -285, 285  # landscape column centres in a 1120-wide window
    y0 = ly0 = 96  # first row, below the title
    CAP = 40  # a caption over a slider or a row of keys
    effects_y, leffects_y = y0 + 6 * STEP, ly0 + 2 * STEP
    keys_y, lkeys_y = effects_y + CAP + STEP, leffects_y + CAP + STEP
    pair = (HALF + GAP) // 2
    rows = [
        option("Throttle", "CycleThrottleMode", "o/throttle", (0, y0), (left, ly0), W, 540),
        option("TextSize", "CycleTextSize", "o/text", (0, y0 + STEP), (left, ly0 + STEP), W, 540),
        option("Colours", "ToggleColourSafe", "o/colour", (-pair, y0 + 2 * STEP), (left - 137, ly0 + 2 * STEP),
               HALF, 266),
        option("Captions", "ToggleCaptions", "o/captions", (pair, y0 + 2 * STEP), (left + 137, ly0 + 2 * STEP),
               HALF, 266),
        option("StopBar", "ToggleStopBar", "o/stopbar", (-pair, y0 + 3 * STEP), (left - 137, ly0 + 3 * STEP),
               HALF, 266),
        option("StopTone", "ToggleStopTone", "o/stoptone", (pair, y0 + 3 * STEP), (left + 137, ly0 + 3 * STEP),
               HALF, 266),
        option("Motion", "ToggleReduceMotion", "o/motion", (-pair, y0 + 4 * STEP), (right - 137, ly0), HALF, 266),
        option("Vibration", "ToggleHaptics", "o/haptics", (pair, y0 + 4 * STEP), (right + 137, ly0), HALF, 266),
        option("Story", "ToggleStoryTap", "o/story", (0, y0 + 5 * STEP), (right, ly0 + STEP), W, 540),
        label("EffectsCaption", "SOUND EFFECTS", place((0, effects_y), (right, leffects_y), W, CAP, 540),
              26, INK_DIM, align=0),
        slider("Effects", place((0, effects_y + CAP), (right, leffects_y + CAP), W, H, 540), 0, 1, 1,
               [call(panel, "SetEffectsVolume", "OptionsPanel", pass_value=True)], "o/effects"),
        label("KeysCaption", "KEYS (DESKTOP)", place((0, keys_y), (right, lkeys_y), W, CAP, 540),
              26, INK_DIM, align=0),
    ]
    key_w = (W - 3 * GAP) // 4
    lkey_w = (540 - 3 * GAP) // 4
    for i, (name, op) in enumerate([("KeyThrottle", "RebindThrottle"), ("KeyBoost", "RebindBoost"),
                                     ("KeyShield", "RebindShield"), ("KeyPause", "RebindPause")]):
        px = -W // 2 + key_w // 2 + i * (key_w + GAP)
        lpx = right - 270 + lkey_w // 2 + i * (lkey_w + GAP)
        b = button(name, "", place((px, keys_y + CAP), (lpx, lkeys_y + CAP), key_w, H, lkey_w), GREY,
                   [call(panel, op, "OptionsPanel")], 24)
        b["children"][0]["_id"] = "o/" + name
        rows.append(b)
    done = button("Close", "DONE", turn(bottom(20, 320, 96), bottom(20, 320, 96, x=left)), GREEN,
                  [show(panel, False)], 40)
    done["components"][-1]["isDefault"] = True
    behaviour = C("OptionsPanel", throttleTxt=R("o/throttle"), textSizeTxt=R("o/text"), colourTxt=R("o/colour"),
                  captionsTxt=R("o/captions"), stopBarTxt=R("o/stopbar"), stopToneTxt=R("o/stoptone"),
                  motionTxt=R("o/motion"), hapticsTxt=R("o/haptics"), storyTxt=R("o/story"),
                  keyThrottleTxt=R("o/KeyThrottle"), keyBoostTxt=R("o/KeyBoost"), keyShieldTxt=R("o/KeyShield"),
                  keyPauseTxt=R("o/KeyPause"), effectsSlider=R("o/effects"))
    window = O("Window", turn(mid(0, 0, W + 40, 1060), mid(0, 0, 1120, 660)), image(PANEL, "ui/panel"), children=[
        label("Title", "OPTIONS", top(12, 500, 80), 50, ACCENT), *rows, done])
    return O("Options", canvas(sort=60), behaviour, children=[
        O("Shade", bleed(fill()), image(SHADE)), window], ident="options", active=False)


def template_text(root, name):
    """A template file: one object, its references relative to its own root."""
    doc = resolve({"comment": "", "objects": [root]}, name)
    obj = doc["objects"][0]
    prefix = "/" + obj["name"]

    def relative(v):
        if isinstance(v, str) and v.startswith(prefix + "/"):
            return v[len(prefix):]
        if isinstance(v, str) and v == prefix:
            return "/"
        if isinstance(v, dict):
            return {k: relative(x) for k, x in v.items()}
        if isinstance(v, list):
            return [relative(x) for x in v]
        return v

    obj = relative(obj)
    obj.pop("active", None)
    obj["comment"] = ("The comfort and access options (generated by tools/build_frontend.py): throttle mode, text "
                      "size, colours, captions, stop cues, calm motion, vibration, story pace, effects volume and "
                      "the desktop keys.")
    return dump(obj, 0) + "\n"


def outputs():
    files = {}
    for name, build in [("Startup", startup), ("MainMenu", main_menu), ("LoadingScn", loading_scn),
                        ("LoadingScene", loading_scene), ("PlayerSelection", player_selection),
                        ("LevelSelection", level_selection)]:
        files["assets/scenes/%s.json" % name] = scene_text(build(), name)
    files["assets/templates/ui/options_panel.json"] = template_text(options_panel(), "options_panel")
    for name, doc in sounds().items():
        files["assets/audio/menu/%s.clip.json" % name] = clip_text(doc)
    for path, recipe in sorted(MODELS.items()):
        files["assets/" + path] = dump_data(recipe) + "\n"
    return files


def main(argv):
    check = "--check" in argv
    stale = []
    for rel, content in outputs().items():
        path = os.path.join(ROOT, rel)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == content:
            continue
        if check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(content)
        print("wrote", rel)
    if stale:
        print("out of date (run tools/build_frontend.py):", ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
