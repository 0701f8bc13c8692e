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
Every screen is laid out for a 720 x 1280 portrait phone. Canvases match the
screen's height, so a landscape window shows the same column, centred, and
the controls sit in a centred column 620 wide (narrow phones lose at most the
outer margins). Full-screen backdrops stretch to any shape.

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

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# ---------------------------------------------------------------- look

INK = "#f4f1e8"        # text on dark
INK_DIM = "#b8c0d0"
NIGHT = "#14213d"      # backdrops
PANEL = "#1f3057"      # panels
PANEL_DARK = "#16254a"
ACCENT = "#fca311"     # cash, highlights
GREEN = "#2e9e5b"
GREEN_DARK = "#22804a"
BLUE = "#3a7bd5"
RED = "#c94343"
GREY = "#56627a"
SHADE = "#0b1226c8"

CHAPTER_COLOURS = {"trial": "#7d8aa3", "country": "#43a047", "urban": "#2f7fd8",
                   "mountain": "#8a63c7", "desert": "#d9952b"}

REFERENCE = [720, 1280]
COLUMN = 620

# ---------------------------------------------------------------- data helpers


class R:
    """A reference to the object given `id`; written as its path."""

    def __init__(self, ident):
        self.ident = ident


def O(name, *components, children=(), ident=None, active=True, tag=None, position=None, rotation=None,
      scale=None):
    o = {"name": name}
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
    c = C("Canvas", referenceSize=REFERENCE, matchWidthOrHeight=1)
    if sort:
        c["sortOrder"] = sort
    if not drawing:
        c["drawing"] = False
    return c


def image(colour, **kw):
    return C("Image", color=colour, **kw)


def text(value, size=32, colour=INK, align=1):
    t = C("Text", text=value, fontSize=size, color=colour)
    if align != 1:
        t["alignment"] = align
    return t


def label(name, value, rt, size=32, colour=INK, align=1, ident=None, active=True):
    return O(name, rt, text(value, size, colour, align), ident=ident, active=active)


CLICK = None  # the scene's click sound, set per scene


def button(name, caption, rt, colour, on_click, size=36, caption_colour=INK, ident=None, active=True,
           extra=(), children=(), interactable=True, sound=True):
    calls = ([call(CLICK, "Play", "AudioSource")] if (sound and CLICK) else []) + list(on_click)
    b = C("Button", onClick=calls)
    if not interactable:
        b["interactable"] = False
    kids = list(children)
    if caption is not None:
        kids.append(O("Label", text(caption, size, caption_colour)))
    return O(name, rt, image(colour), b, *extra, children=kids, ident=ident, active=active)


def click_sound():
    return O("UiSound", C("AudioSource", clip="audio/menu/click.clip.json", volume=0.7, spatialBlend=0),
             ident="click")


def backdrop(colour=NIGHT):
    return O("Backdrop", fill(), image(colour))


def slider(name, rt, lo, hi, value, on_change, ident):
    return O(name, rt, image("#0d1833"),
             C("Slider", minValue=lo, maxValue=hi, value=value, onValueChanged=on_change,
               fillRect=R(ident + "/fill"), handleRect=R(ident + "/handle")),
             children=[
                 O("Fill", rect((0, 0), (1, 1), pivot=(0, 0.5), size=(0, 0)), image(ACCENT), ident=ident + "/fill"),
                 O("Handle", rect((0.5, 0.5), pivot=(0.5, 0.5), size=(44, 72)), image(INK), ident=ident + "/handle"),
             ], ident=ident)


def scrollbar(name, rt, direction, ident, extra=()):
    handle_rect = rect((0, 0), (0.2, 1) if direction == 0 else (1, 0.2), pivot=(0, 0), size=(0, 0))
    return O(name, rt, image("#0d1833"),
             C("Scrollbar", direction=direction, size=0.2, handleRect=R(ident + "/handle")), *extra,
             children=[O("Handle", handle_rect, image(INK_DIM), ident=ident + "/handle")], ident=ident)


def modal(name, ident, title, body, buttons, height=520, extra=(), window_children=(), sound=None):
    """A full-screen notice: a dimmed backdrop that takes every press, and a window."""
    kids = [label("Title", title, top(36, COLUMN - 80, 70), 50, ACCENT)]
    if body:
        kids.append(label("Body", body, top(120, COLUMN - 100, 120), 32, INK))
    kids += list(window_children)
    kids += buttons
    comps = [fill(), image(SHADE)] + list(extra)
    if sound:
        comps.append(C("AudioSource", clip=sound, volume=0.8, spatialBlend=0, playOnActivate=True))
    return O(name, *comps, children=[
        O("Window", mid(0, 0, COLUMN, height), image(PANEL), children=kids)], ident=ident, active=False)


def column(*children, name="Column"):
    """The centred column that holds a screen's controls."""
    return O(name, rect((0.5, 0), (0.5, 1), pivot=(0.5, 0), size=(COLUMN, 0)), children=list(children))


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
                emblem(top(300, 360, 200)),
                label("Title", "MAINLINE", top(540, 680, 130), 112, ACCENT),
                label("Subtitle", "keep the line running", top(670, 680, 50), 36, INK_DIM),
                O("Bar", bottom(180, 420, 18), image("#0d1833"), children=[
                    O("Fill", fill(), image(ACCENT, fillMethod=1, fillAmount=0),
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
        O("Wheel1", rect((0, 0), pivot=(0, 0), pos=(50, 150), size=(44, 44)), image("#3b3b3b")),
        O("Wheel2", rect((0, 0), pivot=(0, 0), pos=(130, 150), size=(44, 44)), image("#3b3b3b")),
        O("Wheel3", rect((0, 0), pivot=(0, 0), pos=(260, 150), size=(44, 44)), image("#3b3b3b")),
        O("Rail", rect((0, 0), pivot=(0, 0), pos=(0, 194), size=(360, 6)), image(INK_DIM)),
    ])


# ---------------------------------------------------------------- MainMenu

TIPS = [
    ("HOLD TO DRIVE", "Hold the throttle to speed up; let go and the train slows down."),
    ("MIND THE CROSSINGS", "Road traffic crosses the line. A shield keeps you safe for a while."),
    ("SERVE THE STATIONS", "Stop at the platforms: riders pay for the ride, coins on the track add up."),
]


def main_menu():
    global CLICK
    CLICK = R("click")
    trains = build_index("PlayerSelection")
    levels = build_index("LevelSelection")
    menu = R("menu")

    def stat(name, caption, ident, rt, colour, buy=None):
        kids = [label("Caption", caption, rect((0, 0), (1, 0), pivot=(0, 0), pos=(18, 8), size=(-36, 28)), 22,
                      INK_DIM, align=0),
                label("Value", "0", rect((0, 0), (1, 1), pivot=(0, 0), pos=(18, 34), size=(-36, -40)), 40, colour,
                      align=0, ident=ident)]
        if buy:
            op, buy_name = buy
            kids.append(button(buy_name, "+ $100", rect((1, 0.5), pivot=(1, 0.5), pos=(-10, 0), size=(130, 64)),
                               GREEN, [call(menu, op, "MainMenuManager")], 28))
        return O(name, rt, image(PANEL_DARK + "e6"), children=kids)

    tip_pages = []
    for i, (head, body) in enumerate(TIPS):
        tip_pages.append(O("Page%d" % (i + 1), rect((i, 0), (i + 1, 1), pivot=(0, 0), size=(0, 0)),
                           image("#00000000"), children=[
                               O("Card", mid(0, 0, COLUMN, 120), image(PANEL + "e6"), children=[
                                   label("Head", head, top(10, COLUMN - 40, 36), 28, ACCENT),
                                   label("Text", body, top(46, COLUMN - 60, 66), 26, INK)])]))

    def claim_panel(name, ident, title, timed):
        screen = C("RewardClaimScreen", claimButton=R(ident + "/claim"), rewardText=R(ident + "/reward"),
                   statusText=R(ident + "/status"), onClaimed=[show(R(ident), False)])
        if timed:
            screen["timed"] = True
        return modal(name, ident, title, None, [
            button("Claim", "CLAIM", bottom(150, 400, 110), GREEN, [call(R(ident), "Claim", "RewardClaimScreen")],
                   44, ident=ident + "/claim"),
            button("Close", "CLOSE", bottom(30, 300, 90), GREY, [show(R(ident), False)], 34),
        ], height=560, extra=[screen], window_children=[
            label("Reward", "", top(130, COLUMN - 80, 80), 48, INK, ident=ident + "/reward"),
            label("Status", "", top(220, COLUMN - 80, 60), 30, INK_DIM, ident=ident + "/status"),
        ])

    quality_row = []
    for i, (level_name, caption) in enumerate([("Low", "LOW"), ("Medium", "MEDIUM"), ("High", "HIGH")]):
        quality_row.append(button(level_name, caption, cell(i, 3, 430, 90, pad=10), BLUE,
                                  [call(R("q" + level_name), "OnClick", "GraphicsLevel")], 30, ident="q" + level_name,
                                  extra=[C("GraphicsLevel", _graphicsLevel=level_name)]))

    settings = O("SettingsPanel", fill(), image(SHADE),
                 C("BGMusicHandler", slider=R("musicSlider")),
                 C("CamSetter", slider=R("camSlider")),
                 children=[O("Window", mid(0, 0, COLUMN, 900), image(PANEL), children=[
                     label("Title", "SETTINGS", top(30, 500, 70), 54, ACCENT),
                     label("VolumeCaption", "MASTER VOLUME", top(120, 540, 40), 28, INK_DIM, align=0),
                     slider("Volume", top(166, 540, 56), 0, 1, 1,
                            [call(R("audioRelay"), "SetVolume", "AudioSettingsRelay", pass_value=True)], "volumeSlider"),
                     label("MusicCaption", "MUSIC", top(250, 540, 40), 28, INK_DIM, align=0),
                     slider("Music", top(296, 540, 56), 0, 1, 0.6,
                            [call(R("settings"), "SetMusicVolume", "BGMusicHandler"),
                             call(R("audioRelay"), "SetMusicVolume", "AudioSettingsRelay", pass_value=True)],
                            "musicSlider"),
                     label("QualityCaption", "GRAPHICS", top(384, 540, 40), 28, INK_DIM, align=0),
                     O("Quality", rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 0), size=(-60, 0)),
                       children=quality_row),
                     label("CameraCaption", "CAMERA DISTANCE", top(554, 540, 40), 28, INK_DIM, align=0),
                     slider("Camera", top(600, 540, 56), 6, 20, 6,
                            [call(R("settings"), "SetCam", "CamSetter")], "camSlider"),
                     label("Near", "NEAR", top(660, 540, 36), 24, INK_DIM, align=0),
                     label("Far", "FAR", top(660, 540, 36), 24, INK_DIM, align=2),
                     button("Close", "DONE", bottom(36, 320, 100), GREEN, [show(R("settings"), False)], 40),
                 ])], ident="settings", active=False)

    column_children = [
        # Stock and cash.
        stat("Cash", "CASH", "cash", cell(0, 0, 16, 86, first=0, last=0.46), ACCENT),
        stat("Level", "LEVEL", "level", cell(0, 0, 16, 86, first=0.46, last=0.7), INK),
        button("Settings", "SETTINGS", cell(0, 0, 16, 86, first=0.7, last=1), GREY, [show(R("settings"))], 28),
        stat("Boosts", "BOOSTS", "boosts", cell(0, 2, 112, 86), INK, buy=("BuyBooster", "BuyBoost")),
        stat("Shields", "SHIELDS", "shields", cell(1, 2, 112, 86), INK, buy=("BuyShield", "BuyShield")),
        # Title.
        label("Title", "MAINLINE", top(222, 680, 120), 108, ACCENT),
        label("Subtitle", "keep the line running", top(338, 680, 44), 32, INK),
        # The way into a level, and the other screens.
        button("Play", "PLAY", top(830, 440, 130), GREEN, [call(menu, "OnPlayBtn", "MainMenuManager")], 72),
        button("Trains", "TRAINS", cell(0, 2, 984, 110), BLUE, [call(menu, "SelectScene", "MainMenuManager", trains)],
               40),
        button("Levels", "LEVELS", cell(1, 2, 984, 110), BLUE, [call(menu, "SelectScene", "MainMenuManager", levels)],
               40),
        button("Daily", "DAILY REWARD", cell(0, 3, 1110, 84), "#7a5bc4", [show(R("daily"))], 26),
        button("Gift", "FREE GIFT", cell(1, 3, 1110, 84), "#7a5bc4", [show(R("gift"))], 26),
        button("RateUs", "RATE US", cell(2, 3, 1110, 84), GREY, [call(menu, "OnRateUsBtn", "MainMenuManager")], 26),
        button("MoreGames", "MORE GAMES", cell(0, 2, 1206, 62), PANEL_DARK,
               [call(menu, "OnMoreGamesBtn", "MainMenuManager")], 24, INK_DIM),
        button("Quit", "QUIT", cell(1, 2, 1206, 62), PANEL_DARK, [call(menu, "OnCloseBtn", "MainMenuManager")], 24,
               INK_DIM),
    ]

    ui = O("Canvas", canvas(), children=[
        # The train runs in the view between the stock and the tips.
        O("ShadeTop", band(0, 210), image(NIGHT + "c0")),
        O("ShadeBottom", rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 470)), image(NIGHT + "d8")),
        column(*column_children),
        O("Tips", band(650, 120), children=[
            O("Strip", fill(), C("PageSwiper", totalPages=3, easing=1.2, swipeDot_1=R("dot1"), swipeDot_2=R("dot2"),
                                 swipeDot_3=R("dot3")), children=tip_pages, ident="tips"),
        ]),
        O("Dots", top(778, 100, 28), image("#7a8699"), children=[
            O("Dot1", mid(-30, 0, 18, 18), image("#000000"), ident="dot1"),
            O("Dot2", mid(0, 0, 18, 18), image("#ffffff"), ident="dot2"),
            O("Dot3", mid(30, 0, 18, 18), image("#ffffff"), ident="dot3"),
        ]),
        # Notices: a purchase toast that closes itself, and the out-of-cash window.
        O("Purchased", top(700, 460, 96), image(GREEN), C("Button", onClick=[show(R("purchased"), False)]),
          C("SetFalseMe", time=1.5),
          C("AudioSource", clip="audio/menu/purchase.clip.json", volume=0.8, spatialBlend=0, playOnActivate=True),
          children=[O("Label", text("PURCHASED!", 44))], ident="purchased", active=False),
        modal("OutOfCash", "outOfCash", "NOT ENOUGH CASH", "A boost or a shield costs $100.", [
            button("Bonus", "TAKE $1000", bottom(150, 400, 110), GREEN,
                   [call(menu, "BonusReward", "MainMenuManager"), show(R("outOfCash"), False)], 40),
            button("Close", "CLOSE", bottom(30, 300, 90), GREY, [show(R("outOfCash"), False)], 34),
        ], sound="audio/menu/denied.clip.json"),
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
                        currency=R("cash"), boost=R("boosts"), shields=R("shields"), level=R("level")),
              ident="menu"),
            ui,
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
          C("FollowCamera", target=R("train"), distance=24, height=10), position=[0, 6, -80]),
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
    return O(name, canvas(sort=5), manager, children=[
        backdrop(),
        emblem(top(330, 360, 200)),
        O("Runner", top(560, 420, 8), image(INK_DIM + "60"), children=[
            O("Dot", rect((0, 0.5), pivot=(0.5, 0.5), size=(24, 24)), image(ACCENT),
              C("Animator", clips=[{"name": "Run", "duration": 1.6, "loop": True, "property": "position",
                                    "from": [0, 0, 0, 0], "to": [420, 0, 0, 0]}]))]),
        label("Title", title, top(620, 680, 90), 72, ACCENT),
        label("Tip", LOADING_TIPS, top(730, 560, 100), 30, INK_DIM),
        O("Bar", bottom(200, 560, 40), image("#33456e"), children=[
            O("Fill", fill(), image(ACCENT, fillMethod=1, fillAmount=0), ident=ident + "/fill")]),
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

    def speaker(box_name, who, colour, y, portrait_left):
        px = 20 if portrait_left else COLUMN - 150
        tx = 170 if portrait_left else 20
        return O(box_name, top(y, COLUMN, 280), image(PANEL),
                 C("AudioSource", clip="audio/menu/line.clip.json", volume=0.6, spatialBlend=0, playOnActivate=True),
                 children=[
                     O("Portrait", rect((0, 0), pivot=(0, 0), pos=(px, 24), size=(130, 150)), image(colour), children=[
                         O("Face", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 26), size=(70, 70)), image("#f1c9a5")),
                         O("Cap", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 14), size=(84, 24)), image("#1c2541"))]),
                     label("Name", who, rect((0, 0), pivot=(0, 0), pos=(px, 180), size=(130, 40)), 26, ACCENT),
                     label("Text", "", rect((0, 0), pivot=(0, 0), pos=(tx, 24), size=(COLUMN - 190, 232)), 34, INK,
                           align=0, ident=ident + "/" + box_name + "/text"),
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
                 O("Header", band(0, 120), image(NIGHT + "d0"), children=[
                     label("Chapter", chapter, fill(30, 0, 150, 0), 34, ACCENT, align=0)]),
                 button("Skip", "SKIP", rect((1, 0), pivot=(1, 0), pos=(-20, 20), size=(120, 80)), GREY, go_on, 28),
                 column(
                     speaker("BoxB", "CHIEF", "#2f5d8a", 160, True),
                     speaker("BoxA", "YOU", "#8a2f2f", 470, False),
                     button("Next", "CONTINUE", bottom(60, 440, 120), GREEN, go_on, 48, ident=ident + "/next",
                            active=False)),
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
    manager = C("LoadingManager", filler=R("loading/fill"),
                onActivateEvent=[call(R("loading"), "OnLoadEnvScene", "LoadingManager")])
    return {
        "comment": "Generated by tools/build_frontend.py. The way into a level: the chapter's story when one is due "
                   "(\"LevelUnlocked\" 0, 1, 6, 11, 16), then the loading panel, which loads \"GamePlay\".",
        "objects": [click_sound(), story, loading_panel("Loading", "loading", manager, active=False)],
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
        O("Sun", C("DirectionalLight", fogStart=150, fogEnd=500), rotation=[40, -35, 0]),
        O("Ground", C("MeshRenderer", primitive="plane", color="#8c8f86"), scale=[600, 1, 600]),
        O("Stage", children=[
            box("Turntable", [0, 0.15, 0], [20, 0.3, 20], "#5b5f66", "cylinder"),
            box("Ring", [0, 0.32, 0], [18, 0.05, 18], "#7d6b3a", "cylinder"),
            box("RailLeft", [-0.75, 0.38, 0], [0.12, 0.16, 18], "#b0bec5"),
            box("RailRight", [0.75, 0.38, 0], [0.12, 0.16, 18], "#b0bec5")]),
        O("SpawnPoint", position=[0, 0.46, 0], rotation=[0, 0, 0], ident="spawn"),
        O("Shed", position=[0, 0, 48], children=[
            box("Back", [0, 7, 6], [46, 14, 1], "#6d4c41"),
            box("Roof", [0, 14.5, -4], [48, 1, 22], "#4e342e"),
            box("PillarL", [-22, 7, -12], [1.2, 14, 1.2], "#5d4037"),
            box("PillarR", [22, 7, -12], [1.2, 14, 1.2], "#5d4037")]),
        O("PreviewCamera", C("Camera", clearColor="#c9d6e3", farClip=600),
          C("FreeLookCameraRig", target=R("spawn"), distance=30, pivotHeight=2.2, yaw=-60, pitch=14,
            autoTurnSpeed=14)),
    ]
    ui = O("Canvas", canvas(), children=[
        O("ShadeTop", band(0, 130), image(NIGHT + "d8")),
        O("ShadeBottom", rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 330)), image(NIGHT + "d8")),
        column(
            button("Menu", "< MENU", cell(0, 0, 22, 86, first=0, last=0.3), GREY,
                   [call(R("menuLoader"), "OnScnLoad", "SceneLoader")], 30),
            label("Title", "TRAINS", cell(0, 0, 22, 86, first=0.3, last=0.62), 44, ACCENT),
            O("CashPill", cell(0, 0, 22, 86, first=0.62, last=1), image(PANEL_DARK), children=[
                label("Caption", "CASH", rect((0, 0), (1, 0), pivot=(0, 0), pos=(14, 6), size=(-28, 26)), 20, INK_DIM,
                      align=0),
                label("Value", "0", rect((0, 0), (1, 1), pivot=(0, 0), pos=(14, 30), size=(-28, -34)), 36, ACCENT,
                      align=0, ident="cash")]),
            button("Previous", "<", rect((0, 1), pivot=(0, 1), pos=(0, -170), size=(110, 120)), PANEL,
                   [call(select, "NegativeIndex", "PlayerSelectManager")], 72),
            button("Next", ">", rect((1, 1), pivot=(1, 1), pos=(0, -170), size=(110, 120)), PANEL,
                   [call(select, "PositiveIndex", "PlayerSelectManager")], 72),
            button("Buy", None, bottom(170, 380, 120), GREEN, [call(select, "BuyPlayer", "PlayerSelectManager")],
                   ident="buy", children=[
                       O("PriceTag", fill(10, 10, 10, 10), image(GREEN_DARK), children=[
                           O("Price", text("BUY", 44), ident="price")])]),
            button("Select", "SELECT", bottom(170, 380, 120), BLUE,
                   [call(R("menuLoader"), "OnScnLoad", "SceneLoader")], 48, ident="selectBtn"),
            button("Drive", "DRIVE  >", bottom(40, COLUMN, 100), ACCENT,
                   [call(select, "OnBackBtn", "PlayerSelectManager")], 42, "#1b1b1b"),
        ),
        modal("OutOfCash", "outOfCash", "NOT ENOUGH CASH", "Earn cash by driving, or take a small gift.", [
            button("Coins", "+50 CASH", bottom(150, 400, 110), GREEN,
                   [call(select, "RewardCoins50", "PlayerSelectManager")], 40),
            button("Close", "CLOSE", bottom(30, 300, 90), GREY, [show(R("outOfCash"), False)], 34),
        ], sound="audio/menu/denied.clip.json"),
    ])
    return {
        "comment": "Generated by tools/build_frontend.py. The train selection screen: one catalogue train at a time "
                   "on the turntable, bought with cash and chosen.",
        "objects": world + [
            click_sound(),
            O("MenuLoader", C("SceneLoader", scnName="MainMenu"), ident="menuLoader"),
            O("Select", C("PlayerSelectManager", playerSpawnLocation=R("spawn"), buyCarButton=R("buy"),
                          playerPrice=R("price"), selectButton=R("selectBtn"), currency=R("cash"),
                          outOfCash=R("outOfCash")), ident="select"),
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
    lock = O("Lock", fill(), image("#0b122698"), children=[
        O("Shackle", mid(0, -22, 44, 40), image("#cfd8dc"), children=[
            O("Hole", mid(0, 6, 24, 30), image("#0b1226"))]),
        O("Body", mid(0, 12, 64, 50), image("#cfd8dc"))])
    return O("Level%d" % level, mid(pos[0], pos[1], pos[2], pos[2]), image(CHAPTER_COLOURS[chapter_of(level)]),
             # Locked buttons keep their chapter's colour under the lock mark.
             C("Button", disabledColor=[0.7, 0.7, 0.7, 1],
               onClick=[call(R("click"), "Play", "AudioSource"), call(R("levels"), "OnLevelSelect", "LevelSelection", level)]),
             text(str(level), 64), children=[lock])


def level_selection():
    global CLICK
    CLICK = R("click")
    positions = strip_positions()
    buttons = [level_button(n, positions[n]) for n in range(1, 21)]
    centre = (STRIP_LEFT + STRIP_RIGHT) / 2
    content = O("Content", mid(centre, 0, STRIP_RIGHT - STRIP_LEFT, STRIP_HEIGHT), image("#00000000"),
                C("SetScroll"), children=buttons, ident="content")

    line_cards = []
    for i, (title, body, chapter) in enumerate(LINES):
        line_cards.append(O(title.title().replace(" ", ""), top(10 + i * 120, COLUMN - 60, 110),
                            image(CHAPTER_COLOURS[chapter]), children=[
                                label("Title", title, rect((0, 0), (1, 0), pivot=(0, 0), pos=(20, 10), size=(-40, 40)),
                                      32, INK, align=0),
                                label("Text", body, rect((0, 0), (1, 0), pivot=(0, 0), pos=(20, 54), size=(-40, 44)),
                                      24, INK, align=0)]))
    lines_height = 10 + len(LINES) * 120

    ui = O("Canvas", canvas(), children=[
        backdrop(),
        column(
            button("Back", "< MENU", cell(0, 0, 22, 86, first=0, last=0.32), GREY,
                   [call(R("levels"), "OnBackBtn", "LevelSelection")], 30),
            label("Title", "SELECT LEVEL", cell(0, 0, 22, 86, first=0.32, last=1), 48, ACCENT),
            O("Strip", top(130, STRIP_VIEW, STRIP_HEIGHT + 20), image(PANEL),
              C("ScrollRect", content=R("content"), horizontal=True, horizontalScrollbar=R("stripBar")),
              children=[content]),
            scrollbar("StripBar", top(718, STRIP_VIEW, 28), 0, "stripBar"),
            label("LinesCaption", "THE LINES", top(758, STRIP_VIEW, 40), 28, INK_DIM, align=0),
            O("Lines", top(800, STRIP_VIEW - 40, 270, x=-20), image(PANEL_DARK),
              C("ScrollRect", content=R("linesContent"), horizontal=False, vertical=True,
                verticalScrollbar=R("linesBar")),
              children=[O("Content", rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, lines_height)),
                          image("#00000000"), children=line_cards, ident="linesContent")]),
            scrollbar("LinesBar", top(800, 28, 270, x=STRIP_VIEW / 2 - 14), 1, "linesBar",
                      extra=[C("ScrollViewPosition")]),
            button("Play", "PLAY", bottom(36, 440, 130), GREEN, [call(R("levels"), "SelectScene", "LevelSelection")],
                   64, ident="play"),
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


def outputs():
    files = {}
    for name, build in [("Startup", startup), ("MainMenu", main_menu), ("LoadingScn", loading_scn),
                        ("LoadingScene", loading_scene), ("PlayerSelection", player_selection),
                        ("LevelSelection", level_selection)]:
        files["assets/scenes/%s.json" % name] = scene_text(build(), name)
    for name, doc in sounds().items():
        files["assets/audio/menu/%s.clip.json" % name] = clip_text(doc)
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
