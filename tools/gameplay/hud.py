# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""The in-level HUD ("/HUD"), laid out for a phone held either way.

The canvas fits a 720 x 1120 reference turned to the screen (Canvas.fitShorterSide),
so a unit is about half a CSS pixel on a small phone in both orientations; each
part has a portrait rectangle and, where it differs, a landscape one (turn). The
throttle is the large lower right region both ways (the lower right quarter
upright; the lower right 42 % x 55 % turned), the boost and shield buttons sit at
the lower left under the other thumb, and what pops up (rider talk, the banner,
the trial cards) keeps clear of both. Dialogs that ask something (buy, out of
cash, rate, pause) dim the screen and take every press until answered; a thumb
already on the throttle keeps holding it. Controls are at least 88 units and
labels at least 24 units high.

    TopBar          pause button, route progress between the current and the next level
    Money           the run's cash (the loot totals write it)
    SpeedLines      while a boost runs: switches on the streaks rushing past the level's camera
    ShieldOverlay   a frame round the screen while a shield runs (the bubble is round the train)
    Fade            the trial's fades: a vignette that darkens the view's edges and
                    leaves the track in the middle in sight
    Throttle        the lower right quarter: hold to drive
    HoldHint        the trial level's "hold here" hint over the throttle
    Controls        boost and shield buttons (lower left) with their stock counters and
                    rings, and the trial variants in the same places
    CaptionStrip    the caption of the sound just heard (captions on)
    StopBar         how near the stopper is, from the platform's start (stop bar on)
    StopRing        the stopper's hold counting down (a ring and the seconds left)
    RiderTalk       the three rider talk bubbles (call, destination, compliment)
    Banner          the level banner, shown 1 s in, gone 3 s later
    Tutorial        the trial level's welcome card and lesson tips
    BuyDialog       buy a boost or a shield for $100 (the trial buttons also rewrite the trial counters)
    OutOfCash       when neither the stored cash nor the run's cash holds $100
    RateUs          the rate prompt (levels 3 and 10)
    PausePanel      resume, restart, main menu; music, camera and graphics settings, options, sound on/off

Rings: each ring's Animator starts at "RingFill" 0 (full, ready). The HUD sets 1 at
a start: the ring empties over the effect's period (BOOST_SECONDS, SHIELD_SECONDS)
and its end event calls the ring's AnimationEvent.AnimComplete, whose list calls the
matching end operation, once per start. 2 (stock ready again) refills it. The
running clip is uninterruptible: a purchase made while an effect runs sets 2, which
waits for the clip's end, so the effect runs its full length and the ring refills
after it. A purchase only refreshes labels and rings. Decorations take no presses,
so the throttle and the buttons under them stay usable."""

from .rules import BOOST_SECONDS, CAMERA_DISTANCE, CAMERA_RANGE, GAME_MUSIC, SHIELD_SECONDS, TALK_SECONDS
from .effects import STREAKS
from .scene import comp, obj

HUD = "/HUD"
REFERENCE = [720, 1120]
MIN_TARGET = 88
OPTIONS = "/Options"  # the options panel, a root of the scene
# The throttle's top left corner as fractions of the screen, upright and turned.
THROTTLE_PORTRAIT = (0.5, 0.5)
THROTTLE_LANDSCAPE = (0.58, 0.45)

NIGHT = "#0b132b"
PANEL = "#1c2541"
ACCENT = "#ffe066"
INK = "#ffffff"
INK_DIM = "#c9d6df"
DARK_INK = "#1b263b"
GREEN = "#2a9d8f"
ORANGE = "#f4a261"
BLUE = "#4ea8de"
GREY = "#6c757d"
RED = "#e76f51"
STEEL = "#577590"

CONTROLS_HEIGHT = 520      # the boost and shield column, up from the bottom left
BOOST_Y, SHIELD_Y = 130, 380  # button centres from the column's top


# ---- widget helpers ------------------------------------------------------------------

def rect(amin, amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0), hit=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin), "pivot": list(pivot),
         "position": list(pos), "size": list(size)}
    if hit is not None:
        r["raycastTarget"] = hit
    return r


def fill(hit=None):
    return rect((0, 0), (1, 1), hit=hit)


def turn(portrait, landscape):
    """A rectangle laid out as `portrait`, or as `landscape` on a landscape screen."""
    r = dict(portrait)
    r.update(landscape=True, landscapeAnchorMin=landscape["anchorMin"], landscapeAnchorMax=landscape["anchorMax"],
             landscapePivot=landscape["pivot"], landscapePosition=landscape["position"],
             landscapeSize=landscape["size"])
    return r


def bleed(r):
    """A rectangle right under the canvas that runs under the screen's insets."""
    return dict(r, bleed=True)


def shade(color=NIGHT + "d0"):
    """A modal's dimmed backdrop over the whole screen: it takes every press."""
    return [bleed(fill()), image(color)]


def at(x, y, w, h, hit=None):
    """A `w` x `h` rectangle centred `x`, `y` reference pixels from the parent's top left."""
    return rect((0, 0), pivot=(0.5, 0.5), pos=(x, y), size=(w, h), hit=hit)


def top(y, w, h, x=0, hit=None):
    """Top edge `y` below the parent's top, centred `x` from its middle."""
    return rect((0.5, 0), pivot=(0.5, 0), pos=(x, y), size=(w, h), hit=hit)


def image(color, sprite=None, **kw):
    c = comp("Image", color=color, **kw)
    if sprite:
        c = comp("Image", sprite=f"sprites/{sprite}.sprite.json", color=color, **kw)
    return c


def luminance(color):
    """WCAG relative luminance of "#rrggbb[aa]"."""
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


HALO_DARK, HALO_LIGHT = NIGHT + "f0", "#ffffffe6"


def halo(color):
    """The outline that sets a label apart from any world behind it: dark round light ink, light round dark."""
    return HALO_DARK if luminance(color) > 0.18 else HALO_LIGHT


def text(value, size, color=INK, align=1):
    t = comp("Text", text=value, fontSize=size, color=color, outline=halo(color))
    if align != 1:
        t["alignment"] = align
    return t


def label(name, value, r, size, color=INK, align=1, active=None):
    return obj(name, active=active, components=[r, text(value, size, color, align)])


def picture(name, sprite, r, color=INK, active=None, components=()):
    """A picture that takes no presses."""
    return obj(name, active=active, components=[dict(r, raycastTarget=False), image(color, sprite), *components])


def tint(role):
    """Paints its object in `role`'s colour of the player's palette (assets/data/palette.json)."""
    return comp("PaletteTint", role=role)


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


def hud_call(op):
    return call(HUD, op, "GamePlayCanvas")


def show(target, shown=True):
    return call(target, "SetActive", arg=shown)


def button(name, caption, r, color, on_click, size=34, sprite="ui/button", glyph=None, caption_color=INK,
           interactable=True, active=None, components=(), children=(), key=None, default=False):
    """`key` is the desktop action that presses it ("back": Escape and the pause key; "boost", "shield");
    `default` makes it the one Enter presses."""
    b = comp("Button", onClick=list(on_click))
    if not interactable:
        b["interactable"] = False
    if default:
        b["isDefault"] = True
    if key:
        b["shortcut"] = key
    kids = []
    if glyph:
        kids.append(picture("Glyph", glyph, rect((0, 0.5), pivot=(0, 0.5), pos=(24, 0), size=(64, 64))))
    if caption:
        inset = rect((0, 0), (1, 1), pos=(40 if glyph else 0, 0), size=(-100 if glyph else 0, 0), hit=False)
        kids.append(obj("Label", components=[inset, text(caption, size, caption_color)]))
    return obj(name, active=active, components=[r, image(color, sprite), b, *components], children=kids + list(children))


def slider(name, r, lo, hi, value, on_change, accent=ACCENT):
    # The rectangle that takes the presses is at least MIN_TARGET high; the bar is thinner.
    """A slider drawn as a bar with a round handle; the whole rectangle takes the presses."""
    return obj(name, components=[r, comp("Slider", minValue=lo, maxValue=hi, value=value, onValueChanged=on_change,
                                         fillRect="Fill", handleRect="Handle")], children=[
        picture("Track", "ui/progress_back", rect((0, 0.5), (1, 0.5), size=(0, 26))),
        picture("Fill", "ui/progress_fill", rect((0, 0.5), (1, 0.5), pivot=(0, 0.5), size=(0, 26)), accent),
        picture("Handle", "ui/button_round", rect((0.5, 0.5), size=(64, 64))),
    ])


# ---- the parts -------------------------------------------------------------------------

def top_bar():
    return obj("TopBar", components=[rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 150), hit=False),
                                     image(NIGHT + "60")], children=[
        button("Pause", None, rect((0, 0), pivot=(0, 0), pos=(18, 22), size=(108, 108)), STEEL,
               [hud_call("OnPauseBtn")], sprite="ui/button_round", key="back",
               children=[picture("Icon", "icons/pause", at(54, 54, 60, 60))]),
        obj("Progress", comment="The route so far, between the current level and the next.",
            components=[rect((0.5, 0), pivot=(0.5, 0), pos=(-22, 42), size=(300, 70)),
                        comp("Slider", minValue=0, maxValue=1, value=0, interactable=False, fillRect="Fill")],
            children=[
                picture("Track", "ui/progress_back", rect((0, 0.5), (1, 0.5), size=(0, 30))),
                picture("Fill", "ui/progress_fill", rect((0, 0.5), (1, 0.5), pivot=(0, 0.5), size=(0, 30)), ACCENT,
                        components=[tint("progress")]),
                obj("Current", components=[rect((0, 0.5), size=(78, 78), hit=False), image(ORANGE, "dots/dot_filled")],
                    children=[label("Label", "0", fill(False), 38)]),
                obj("Next", components=[rect((1, 0.5), size=(78, 78), hit=False), image(STEEL, "dots/dot_filled")],
                    children=[label("Label", "1", fill(False), 38)]),
            ]),
    ])


def money():
    # The loot totals write "0" at the start and "$<cash>" at every change.
    return obj("Money", components=[rect((1, 0), pivot=(1, 0), pos=(-18, 42), size=(170, 70), hit=False),
                                    text("0", 44, ACCENT, 2), tint("cash")])


def speed_lines(levels):
    """The boost's speed lines are streaks past the camera, in the world (effects.speed_streaks: a child of every
    level's camera); this object, which the HUD shows while a boost runs, switches them on and off."""
    streaks = [f"/Level_{n:02d}/Camera/{STREAKS}" for n in levels]
    return obj("SpeedLines", active=False, comment="Shown while a boost runs: the camera's speed streaks with it.",
               components=[bleed(fill(False)), comp("EventScript", onActivated=[show(p) for p in streaks],
                                                    onDeactivated=[show(p, False) for p in streaks])])


def shield_overlay():
    # A frame round the screen and a badge: the bubble round the train is the shield
    # itself, and a wash over the whole screen would cost a pass over every pixel.
    edge = "#90e0efe0"
    return obj("ShieldOverlay", active=False, comment="Shown while a shield runs.", components=[bleed(fill(False))],
               children=[
        picture("Top", None, rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 14)), edge),
        picture("Bottom", None, rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 14)), edge),
        picture("Left", None, rect((0, 0), (0, 1), pivot=(0, 0.5), size=(14, 0)), edge),
        picture("Right", None, rect((1, 0), (1, 1), pivot=(1, 0.5), size=(14, 0)), edge),
        picture("Badge", "icons/shield", rect((1, 0), pivot=(1, 0), pos=(-24, 160), size=(84, 84)), "#ffffffd0"),
    ])


def throttle_rect(hit=None):
    return turn(rect(THROTTLE_PORTRAIT, (1, 1), hit=hit), rect(THROTTLE_LANDSCAPE, (1, 1), hit=hit))


def throttle():
    # The gauge: the speed and the top speed (raised by a boost) over a lever whose
    # knob rides up with the throttle level and back down when it is let go.
    t = f"{HUD}/Throttle"
    return obj("Throttle", comment="Hold the lower right region to drive.", components=[
        throttle_rect(), image("#ffffff00"), comp("AxisHoldButton", axis="Horizontal", value=1),
        comp("DriveGauge", speedText=f"{t}/Speed", topText=f"{t}/Top", knob=f"{t}/Lever/Knob",
             released=[0, 62], full=[0, -62])],
        children=[
            # Upright, a little way down the region: at a station stop the name board hangs just
            # above where the readout would otherwise stand.
            label("Speed", "0", turn(rect((0.5, 0), pivot=(0.5, 0), pos=(0, 110), size=(240, 66), hit=False),
                                     rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(240, 66), hit=False)), 56, INK),
            label("Top", "TOP 0", turn(rect((0.5, 0), pivot=(0.5, 0), pos=(0, 174), size=(240, 34), hit=False),
                                       rect((0.5, 0), pivot=(0.5, 0), pos=(0, 88), size=(240, 34), hit=False)), 24,
                  INK_DIM),
            obj("Lever", components=[rect((0.5, 0.55), size=(40, 180), hit=False), image("#0b1226a0", "ui/panel")],
                children=[picture("Knob", "ui/button_round", rect((0.5, 0.5), pos=(0, 62), size=(92, 44), hit=False),
                                  ACCENT)]),
            label("Label", "HOLD TO DRIVE", rect((0.5, 1), pivot=(0.5, 1), pos=(0, -40), size=(320, 60),
                                                 hit=False), 28, "#ffffffb0")])


def hold_hint():
    # The ring pulses in the throttle region; the words stand just outside it (above
    # upright, to its left turned), so they cover no control.
    return obj("HoldHint", active=False, comment="The trial level's hint: hold the throttle.",
               components=[throttle_rect(hit=False)], children=[
        picture("Pulse", "rings/ring_full", rect((0.5, 0.45), size=(220, 220)), "#ffffffd0", components=[
            comp("Animator", clips=[{"name": "Pulse", "duration": 0.9, "loop": True, "property": "scale",
                                     "from": [0.75, 0.75, 1], "to": [1.15, 1.15, 1]}])]),
        picture("Dot", "dots/dot_filled", rect((0.5, 0.45), size=(96, 96)), "#ffffffb0"),
        label("Text", "HOLD HERE\nTO DRIVE", turn(rect((0.5, 0), pivot=(0.5, 1), pos=(0, -6), size=(340, 100), hit=False),
                                                 rect((0, 0.45), pivot=(1, 0.5), pos=(-10, 0), size=(260, 100), hit=False)),
              40),
    ])


def ring_clips(seconds, end_op):
    return [
        comp("Animator", parameters={"RingFill": 0}, clips=[
            {"name": "Ready", "parameter": "RingFill", "value": 0, "duration": 0.2, "property": "fill",
             "from": 1, "to": 1},
            {"name": "Running", "parameter": "RingFill", "value": 1, "duration": seconds, "uninterruptible": True,
             "property": "fill", "from": 1, "to": 0, "onEnd": [call(".", "AnimComplete", "AnimationEvent")]},
            {"name": "Refill", "parameter": "RingFill", "value": 2, "duration": 0.5, "property": "fill",
             "from": 0, "to": 1},
        ]),
        comp("AnimationEvent", onActivated=[], OnAnimComplete=[hud_call(end_op)]),
    ]


def effect_button(name, kind, x, y, start_op, end_op, trial):
    """A round boost or shield button with its ring, its stock counter and its caption."""
    color, ring_color = (ORANGE, "#ffd166") if kind == "boost" else (BLUE, "#90e0ef")
    seconds = BOOST_SECONDS if kind == "boost" else SHIELD_SECONDS
    ring = obj("Ring", components=[rect((0.5, 0.5), size=(198, 198), hit=False),
                                   image(ring_color, "rings/ring_full", fillMethod=2, fillAmount=1),
                                   *ring_clips(seconds, end_op)])
    if trial:
        ring["components"][2]["enabled"] = False  # the lesson switches it on
    return button(name, None, at(x, y, 150, 150), color, [hud_call(start_op)], sprite="ui/button_round",
                  interactable=not trial, active=False if trial else None, key=kind, components=[tint(kind)],
                  children=[
        picture("RingBack", "rings/ring_back", rect((0.5, 0.5), size=(198, 198))),
        ring,
        picture("Icon", f"icons/{kind}", rect((0.5, 0.5), size=(96, 96))),
        obj("Badge", components=[rect((1, 0), pos=(-8, 10), size=(66, 66), hit=False), image("#d62828", "dots/dot_filled")],
            children=[label("Count", "0", fill(False), 38)]),
        label("Caption", kind.upper(), rect((1, 0.5), pivot=(0, 0.5), pos=(30, 0), size=(120, 40), hit=False), 26,
              INK, 0),
    ])


def controls():
    # Lower left, clear of the throttle quarter, within reach of the left thumb.
    return obj("Controls", components=[rect((0, 1), pivot=(0, 1), size=(360, CONTROLS_HEIGHT), hit=False)], children=[
        effect_button("Boost", "boost", 130, BOOST_Y, "OnBoostStart", "OnBoostEnd", False),
        effect_button("Shield", "shield", 130, SHIELD_Y, "OnShieldStart", "OnShieldEnd", False),
        effect_button("BoostTrial", "boost", 130, BOOST_Y, "OnBoostStartTrial", "OnBoostEndForTrail", True),
        effect_button("ShieldTrial", "shield", 130, SHIELD_Y, "OnShieldStartForTrial", "OnShieldEndForTrail", True),
    ])


def caption_strip():
    # Near the bottom and clear of every control: upright over the boost and shield
    # column (the throttle holds the right half), turned between that column and the
    # throttle region.
    strip = f"{HUD}/CaptionStrip"
    r = turn(rect((0, 1), (0.5, 1), pivot=(0.5, 1), pos=(4, -(CONTROLS_HEIGHT + 8)), size=(-24, 110), hit=False),
             rect((0, 1), (THROTTLE_LANDSCAPE[0], 1), pivot=(0.5, 1), pos=(180, -24), size=(-380, 110), hit=False))
    return obj("CaptionStrip", comment="The sounds that matter as text, on a dark plate (captions on).",
               components=[r, comp("CaptionStrip", plate=f"{strip}/Plate", label=f"{strip}/Plate/Text")], children=[
        obj("Plate", active=False, components=[fill(False), image(NIGHT + "e0", "ui/panel")], children=[
            label("Text", "", rect((0, 0), (1, 1), size=(-24, -8), hit=False), 30)]),
    ])


def stop_bar():
    # Right over the caption strip, clear of the controls and of the rider talk at the
    # top: the bar fills from the platform's start to the stopper.
    bar = f"{HUD}/StopBar"
    r = turn(rect((0, 1), (0.5, 1), pivot=(0.5, 1), pos=(4, -(CONTROLS_HEIGHT + 8 + 110 + 8)), size=(-24, 80),
                  hit=False),
             rect((0, 1), (THROTTLE_LANDSCAPE[0], 1), pivot=(0.5, 1), pos=(180, -(24 + 110 + 8)), size=(-380, 80),
                  hit=False))
    return obj("StopBar", comment="Distance to the stopper while approaching a station (stop bar / stop tone on).",
               components=[r,
                           comp("StopDistanceBar", bar=f"{bar}/Plate", slider=f"{bar}/Plate/Meter",
                                tone=bar),
                           comp("AudioSource", clip="audio/stop_tone.clip.json", volume=0.7, spatialBlend=0,
                                playOnActivate=False)], children=[
        obj("Plate", active=False, components=[fill(False), image(NIGHT + "e0", "ui/panel")], children=[
            label("Caption", "STOP", rect((0, 0.5), pivot=(0, 0.5), pos=(16, 0), size=(100, 44), hit=False), 28,
                  INK, 0),
            obj("Meter", components=[rect((0, 0.5), (1, 0.5), pivot=(0, 0.5), pos=(120, 0), size=(-140, 40), hit=False),
                                     comp("Slider", minValue=0, maxValue=1, value=0, interactable=False,
                                          fillRect="Fill")], children=[
                picture("Track", "ui/progress_back", rect((0, 0.5), (1, 0.5), size=(0, 26))),
                picture("Fill", "ui/progress_fill", rect((0, 0.5), (1, 0.5), pivot=(0, 0.5), size=(0, 26)), GREEN,
                        components=[tint("stopBar")]),
            ]),
        ]),
    ])


def stop_ring():
    # Just above the throttle and the train upright; turned, left of the train, clear of the
    # station's name board ahead, under the rider talk band, clear of a right-hand platform's fare. Shown only while the train is held at a stopper.
    ring = f"{HUD}/StopRing"
    r = turn(rect((0.5, 0.5), pivot=(0.5, 1), pos=(0, -30), size=(180, 180), hit=False),
             rect((0.5, THROTTLE_LANDSCAPE[1]), pivot=(1, 0), pos=(-150, 10), size=(160, 160), hit=False))
    return obj("StopRing", comment="The stopper's hold counting down: the ring empties over the 6 s stop.",
               components=[r, comp("StopHoldRing", plate=f"{ring}/Plate", ring=f"{ring}/Plate/Ring",
                                   seconds=f"{ring}/Plate/Seconds")], children=[
        obj("Plate", active=False, components=[fill(False), image(NIGHT + "d8", "dots/dot_filled")], children=[
            picture("RingBack", "rings/ring_back", fill(False)),
            obj("Ring", components=[fill(False), image("#6fe3c1", "rings/ring_full", fillMethod=2, fillAmount=1)]),
            label("Seconds", "6", rect((0.5, 0.42), size=(110, 70), hit=False), 60, INK),
            label("Caption", "BOARDING", rect((0.5, 0.72), size=(130, 28), hit=False), 24, INK_DIM),
        ]),
    ])


RIDERS = [f"sprites/riders/male_{i}.sprite.json" for i in range(5)]
RIDERS_FEMALE = [f"sprites/riders/female_{i}.sprite.json" for i in range(5)]
COMPLIMENTS = {field: f"sprites/compliments/{file}.sprite.json" for field, file in [
    ("coolCar", "cool_car"), ("amazingThank", "amazing_thank"), ("bestDrive", "best_drive"), ("uMade", "u_made"),
    ("awesomeDrive", "awesome_drive"), ("superNice", "super_nice"), ("amazingSinger", "amazing_singer"),
    ("greatService", "great_service")]}


def rider_talk():
    talk = f"{HUD}/RiderTalk"
    return obj("RiderTalk", comment="Rider talk: child 0 the call, 1 the destination, 2 the compliment.",
               # Under the top bar and clear of the throttle: a band across the top half
               # upright; right of the boost and shield column and above the throttle turned.
               components=[turn(rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 160), size=(0, 260), hit=False),
                                rect((0, 0), (1, 0), pivot=(0, 0), pos=(380, 140), size=(-396, 160), hit=False)),
                           comp("MissionStatments", falseTime=TALK_SECONDS, CallSt=f"{talk}/Call/Bubble/Text",
                                destinationSt=f"{talk}/Destination/Text", complementSt=f"{talk}/Compliment/Bubble/Text",
                                maleRider=RIDERS, femaleRider=RIDERS_FEMALE, riderImage=f"{talk}/Call/Portrait",
                                complementImag=f"{talk}/Compliment/Picture", **COMPLIMENTS)], children=[
        obj("Call", active=False, components=[fill(False)], children=[
            picture("Portrait", "riders/male_0", turn(rect((0, 0), pivot=(0, 0), pos=(16, 118), size=(136, 136)),
                                                      rect((0, 0), pivot=(0, 0), pos=(0, 12), size=(136, 136)))),
            picture("Bubble", "dialogue/bubble_left", turn(rect((0, 0), pivot=(0, 0), pos=(150, 0), size=(440, 200)),
                                                           rect((0, 0), pivot=(0, 0), pos=(136, 0), size=(460, 160))))
            | {"children": [label("Text", "", rect((0.06, 0.06), (0.94, 0.72), hit=False), 36,
                                                         DARK_INK)]},
        ]),
        obj("Destination", active=False, components=[turn(top(60, 620, 156, hit=False), top(0, 560, 156, hit=False)),
                                                     image(INK, "dialogue/box")],
            children=[
                label("Caption", "NEXT STOP", rect((0.04, 0.0), (0.96, 0.28), hit=False), 24, DARK_INK),
                label("Text", "", rect((0.04, 0.32), (0.96, 0.96), hit=False), 36, DARK_INK),
            ]),
        obj("Compliment", active=False, components=[fill(False)], children=[
            picture("Picture", "compliments/cool_car", turn(rect((1, 0), pivot=(1, 0), pos=(-16, 118), size=(136, 136)),
                                                            rect((1, 0), pivot=(1, 0), pos=(0, 12), size=(136, 136)))),
            picture("Bubble", "dialogue/bubble_right", turn(rect((1, 0), pivot=(1, 0), pos=(-150, 0), size=(440, 200)),
                                                            rect((1, 0), pivot=(1, 0), pos=(-136, 0), size=(460, 160))))
            | {"children": [label("Text", "", rect((0.06, 0.06), (0.94, 0.72), hit=False), 44, "#c1121f")]},
        ]),
    ])


def banner():
    return obj("Banner", active=False, comment="The level banner: the HUD writes its first child's label.",
               components=[turn(top(180, 560, 130, hit=False), top(150, 560, 120, hit=False)), image(PANEL, "ui/button"),
                           comp("SetFalseMe", time=3)],
               children=[label("Label", "Level Number 0", fill(False), 48, ACCENT)])


def tutorial_cards():
    fade = f"{HUD}/Fade"

    # Upright the tips stand over the boost and shield column (the throttle fills the
    # lower right); turned, each beside its button with an arrow at it.
    def tip(name, title, body, color, y, role):
        return obj(name, active=False, components=[
            turn(rect((0, 1), pivot=(0, 1), pos=(16, -(CONTROLS_HEIGHT + 10)), size=(340, 170), hit=False),
                 rect((0, 1), pivot=(0, 0.5), pos=(390, y), size=(250, 170), hit=False)),
            image(color, "ui/panel"), comp("SetFalseMe", time=7), tint(role)], children=[
            picture("Arrow", "icons/back", turn(rect((0, 0.5), pivot=(1, 0.5), pos=(6, 0), size=(0, 0)),
                                                rect((0, 0.5), pivot=(1, 0.5), pos=(6, 0), size=(60, 60))), color),
            label("Title", title, rect((0, 0), (1, 0.45), hit=False), 40, DARK_INK),
            label("Body", body, rect((0, 0.45), (1, 1), hit=False), 30, DARK_INK),
        ])

    return obj("Tutorial", comment="The trial level's cards; the tutorial's triggers show and hide them.",
               components=[fill(False)], children=[
        obj("Welcome", active=False, components=[
                turn(top(160, 640, 250, hit=False),
                     rect((0, 0), (1, 0), pivot=(0, 0), pos=(380, 130), size=(-396, 170), hit=False)),
                image(PANEL, "ui/panel")],
            children=[
                label("Title", "TRIAL RUN", turn(rect((0, 0), (1, 0.3), hit=False), rect((0, 0), (1, 0.42), hit=False)),
                      56, ACCENT),
                label("Body", "Hold the lower right of the screen to drive. Boost and shield lessons wait along the "
                              "line.", turn(rect((0.05, 0.3), (0.95, 0.95), hit=False),
                                            rect((0.04, 0.4), (0.96, 0.95), hit=False)), 30, INK),
                # Only where there is a keyboard (the desktop).
                # In landscape it spans only the card's left part: the speed readout stands under its right end.
                obj("Keys", components=[turn(rect((0, 1), (1, 1), pivot=(0.5, 0), pos=(0, 8), size=(0, 64), hit=False),
                                             rect((0, 1), (0.6, 1), pivot=(0.5, 0), pos=(0, 8), size=(0, 64),
                                                  hit=False)),
                                        image(PANEL + "f0"), comp("KeyboardOnly")], children=[
                    # The keys in force: a rebinding on the options panel shows here.
                    obj("Text", components=[fill(False), text("SPACE drive   B boost   S shield   ESC pause", 26, ACCENT),
                                            comp("KeyHintLabel")])]),
                obj("Fader", components=[comp("OnEventCall", blckScreen=fade)]),
            ]),
        tip("BoostTip", "TAP BOOST", "for a burst of speed", ORANGE, BOOST_Y - CONTROLS_HEIGHT, "boost"),
        tip("ShieldTip", "TAP SHIELD", "to pass traffic safely", BLUE, SHIELD_Y - CONTROLS_HEIGHT, "shield"),
    ])


def buy_dialog():
    def buy_buttons(name, boost_calls, shield_calls, active=None):
        return obj(name, active=active, components=[fill(False)], children=[
            button("Boost", "BOOST\n$100", rect((0.27, 0.56), size=(270, 150)), ORANGE, boost_calls, 34,
                   glyph="icons/boost", components=[tint("boost")]),
            button("Shield", "SHIELD\n$100", rect((0.73, 0.56), size=(270, 150)), BLUE, shield_calls, 34,
                   glyph="icons/shield", components=[tint("shield")]),
        ])

    return obj("BuyDialog", active=False, comment=(
        "Opened by a boost or shield button without stock. A purchase neither starts nor ends an effect; the "
        "trial buttons also rewrite the trial counters."), components=shade(), children=[
        obj("Window", components=[rect((0.5, 0.5), size=(660, 480)), image(PANEL, "ui/panel")], children=[
            label("Title", "NEED MORE?", rect((0, 0), (1, 0.2), hit=False), 50, ACCENT),
            label("Body", "Boosts and shields cost $100 each", rect((0, 0.18), (1, 0.32), hit=False), 28, INK_DIM),
            buy_buttons("Buy", [hud_call("BuyBoost")], [hud_call("BuyShield")]),
            buy_buttons("BuyTrial", [hud_call("BuyBoost"), hud_call("CheckAmountsTrail")],
                        [hud_call("BuyShield"), hud_call("CheckAmountsTrail")], active=False),
            button("Close", "CLOSE", rect((0.5, 0.88), size=(300, MIN_TARGET)), GREY, [show(f"{HUD}/BuyDialog", False)],
                   32, key="back", default=True),
        ]),
    ])


def out_of_cash():
    return obj("OutOfCash", active=False, comment="Neither the stored cash nor the run's cash holds $100.",
               components=shade(), children=[
        obj("Window", components=[rect((0.5, 0.5), size=(620, 380)), image("#3d1f1f", "ui/panel")], children=[
            obj("Title", components=[rect((0, 0), (1, 0.3), hit=False), text("NOT ENOUGH CASH", 46, "#ff8fa3"),
                                     tint("danger")]),
            label("Body", "A boost or a shield costs $100.\nCollect coins on the line!",
                  rect((0, 0.28), (1, 0.62), hit=False), 30, INK),
            button("Ok", "OK", rect((0.5, 0.8), size=(260, 90)), GREEN, [show(f"{HUD}/OutOfCash", False)], 36,
                   key="back", default=True),
        ]),
    ])


def rate_prompt():
    return obj("RateUs", active=False, comment="Offered at level 3 and again at level 10 after \"later\".",
               components=shade(NIGHT + "cc"), children=[
        # Upright a column; turned, the star beside the words and the three answers in a row.
        obj("Window", components=[turn(rect((0.5, 0.5), size=(620, 720)), rect((0.5, 0.5), size=(980, 520))),
                                  image(PANEL, "ui/panel")], children=[
            picture("Star", "icons/star", turn(top(30, 150, 150), top(40, 150, 150, x=-360))),
            label("Title", "ENJOYING THE RIDE?", turn(top(190, 580, 60), top(60, 640, 60, x=80)), 42, ACCENT),
            label("Body", "Rate the game and help\nother drivers find it.", turn(top(256, 580, 90), top(130, 640, 90, x=80)),
                  30, INK_DIM),
            button("Rate", "RATE NOW", turn(top(370, 440, 100), top(300, 300, 100, x=-320)), GREEN, [hud_call("OnRateUs")],
                   38),
            button("Later", "LATER", turn(top(486, 440, 90), top(305, 290, 90, x=0)), STEEL, [hud_call("RateLater")], 34,
                   key="back"),
            button("NoThanks", "NO THANKS", turn(top(592, 440, 90), top(305, 290, 90, x=315)), GREY,
                   [hud_call("NoThanks")], 30),
        ]),
    ])


def pause_panel():
    panel = f"{HUD}/PausePanel"
    quality = []
    for i, (level_name, caption) in enumerate([("Low", "LOW"), ("Medium", "MEDIUM"), ("High", "HIGH")]):
        here = f"{panel}/Window/Graphics/{level_name}"
        # The level in force is grey and ticked, so it does not rest on colour alone.
        quality.append(button(level_name, caption, rect((i / 3, 0), ((i + 1) / 3, 1), size=(-16, 0)), BLUE,
                              [call(here, "OnClick", "GraphicsLevel")], 28,
                              components=[comp("GraphicsLevel", _graphicsLevel=level_name, currentMark=f"{here}/Tick"),
                                          tint("quality")],
                              children=[picture("Tick", "marks/check", rect((1, 0), pivot=(1, 0), pos=(-4, 4),
                                                                            size=(30, 30)), active=False)]))

    # Upright one column (640 x 850); turned the run's controls on the left and the
    # settings on the right (1040 x 600). Positions: (x, top) upright, then turned.
    def place(p, l, w, h, lw=None, hit=None):
        return turn(top(p[1], w, h, x=p[0], hit=hit), top(l[1], lw or w, h, x=l[0], hit=hit))

    left, right = -260, 260
    return obj("PausePanel", active=False, comment=(
        "The pause screen: the pause button opens it and freezes the game; resume unfreezes and closes it. Its "
        "camera slider sets the follow camera (%g to %g), its music slider the gameplay music." % CAMERA_RANGE),
               components=[*shade(NIGHT + "e0"),
                           comp("CamSetter", onDeactivated=[], slider="Window/Camera"),
                           comp("BGMusicHandler", onDeactivated=[], slider="Window/Music")], children=[
        obj("Window", components=[turn(rect((0.5, 0.5), size=(640, 850)), rect((0.5, 0.5), size=(1040, 600))),
                                  image(PANEL, "ui/panel")], children=[
            label("Title", "PAUSED", place((0, 18), (left, 24), 560, 70, 440), 60, ACCENT),
            obj("Levels", components=[place((0, 88), (left, 100), 400, 50, hit=False)], children=[
                label("Caption", "LEVEL", rect((0.5, 0.5), size=(160, 50), hit=False), 26, INK_DIM),
                label("Current", "0", rect((0.12, 0.5), size=(110, 50), hit=False), 40),
                label("Next", "1", rect((0.88, 0.5), size=(110, 50), hit=False), 40, "#8d99ae"),
            ]),
            button("Resume", "RESUME", place((0, 148), (left, 170), 480, 100, 440), GREEN,
                   [hud_call("OnPausedScrn"), hud_call("OnResumeScrn")], 46, key="back", default=True),
            button("Restart", "RESTART", place((-123, 262), (left - 112, 290), 234, 90, 212), ORANGE,
                   [hud_call("OnRestart")], 32),
            button("MainMenu", "MAIN MENU", place((123, 262), (left + 112, 290), 234, 90, 212), STEEL,
                   [hud_call("OnMainMenu")], 30),
            label("MusicCaption", "MUSIC", place((0, 382), (right, 40), 560, 56, 440), 28, INK_DIM, 0),
            slider("Music", place((90, 366), (right, 92), 380, MIN_TARGET, 440), 0, 1, 0.6,
                   [call(panel, "SetMusicVolume", "BGMusicHandler")]),
            label("CameraCaption", "CAMERA", place((0, 482), (right, 196), 560, 56, 440), 28, INK_DIM, 0),
            slider("Camera", place((90, 466), (right, 248), 380, MIN_TARGET, 440), *CAMERA_RANGE, CAMERA_DISTANCE,
                   [call(panel, "SetCam", "CamSetter")]),
            label("GraphicsCaption", "GRAPHICS", place((0, 570), (right, 352), 560, 40, 440), 28, INK_DIM, 0),
            obj("Graphics", components=[place((0, 614), (right, 398), 580, 96, 456, hit=False)], children=quality),
            button("Options", "OPTIONS", place((-70, 730), (left - 70, 400), 420, 90, 300), BLUE,
                   [show(OPTIONS)], 32),
            button("Mute", None, place((220, 730), (left + 155, 400), 130, 90), STEEL,
                   [call(f"{panel}/Window/Mute", "ToggleMute", "MuteButton")],
                   components=[comp("MuteButton", soundOn=f"{panel}/Window/Mute/SoundOn",
                                    soundOff=f"{panel}/Window/Mute/SoundOff")],
                   children=[picture("SoundOn", "icons/sound_on", rect((0.5, 0.5), size=(64, 64))),
                             picture("SoundOff", "icons/sound_off", rect((0.5, 0.5), size=(64, 64)), active=False)]),
        ]),
    ])


def options():
    """The comfort and access options, opened from the pause panel: the main menu's
    template, a canvas of its own drawn over the HUD."""
    return obj(OPTIONS[1:], template="templates/ui/options_panel.json", active=False)


def hud(levels):
    """`levels`: the level numbers, whose cameras carry the speed streaks."""
    h = HUD
    canvas = comp("GamePlayCanvas",
                  pausePanel=f"{h}/PausePanel", missionInfo=f"{h}/Banner", rateUs=f"{h}/RateUs",
                  sliderValue=f"{h}/TopBar/Progress", currentMission=f"{h}/TopBar/Progress/Current/Label",
                  targetMission=f"{h}/TopBar/Progress/Next/Label", speedLines=f"{h}/SpeedLines",
                  boostAmountTxt=f"{h}/Controls/Boost/Badge/Count", boosterRing=f"{h}/Controls/Boost/Ring",
                  boostBtn=f"{h}/Controls/Boost", overlay=f"{h}/ShieldOverlay",
                  shieldAmountTxt=f"{h}/Controls/Shield/Badge/Count", shieldRing=f"{h}/Controls/Shield/Ring",
                  shieldBtn=f"{h}/Controls/Shield", shieldBtnTrial=f"{h}/Controls/ShieldTrial",
                  shieldAmountTxtTrial=f"{h}/Controls/ShieldTrial/Badge/Count",
                  boostBtnTrial=f"{h}/Controls/BoostTrial", boostAmountTxtTrial=f"{h}/Controls/BoostTrial/Badge/Count",
                  holdImageTrial=f"{h}/HoldHint", boosterRingTrial=f"{h}/Controls/BoostTrial/Ring",
                  shieldRingTrail=f"{h}/Controls/ShieldTrial/Ring", buyDialog=f"{h}/BuyDialog",
                  outOfCash=f"{h}/OutOfCash")
    return obj("HUD", comment=(
        "Generated by tools/build_gameplay.py: the in-level display. Boost rings run "
        f"{BOOST_SECONDS:g} s, shield rings {SHIELD_SECONDS:g} s; each ring's end calls the matching end operation."),
        components=[comp("Canvas", referenceSize=REFERENCE, fitShorterSide=True, drawing=True, sortOrder=0), canvas,
                    comp("ProgressHandler", currentMission=f"{h}/PausePanel/Window/Levels/Current",
                         targetMission=f"{h}/PausePanel/Window/Levels/Next")],
        children=[
            # Overlays first: every panel opened over them is drawn above them.
            speed_lines(levels), shield_overlay(), fade(), throttle(), hold_hint(), top_bar(), money(), controls(),
            caption_strip(), stop_bar(), stop_ring(),
            rider_talk(), banner(), tutorial_cards(), buy_dialog(), out_of_cash(), rate_prompt(), pause_panel(),
            # The chosen camera distance is in force from the start (the level set-up's
            # first frame, which activates the level's camera, runs before this one).
            obj("StoredCamera", components=[comp("BrachAnimController", OnStartEvent=[
                call(f"{h}/PausePanel", "ApplyStoredCam", "CamSetter")])]),
        ])


def fade():
    return obj("Fade", comment="Clear until a fade (OnEventCall) tweens its alpha; at full alpha a dark vignette.",
               components=[bleed(fill(False)), image("#00000000", "ui/vignette")])


def game_music():
    """The gameplay music: one of four loops, drawn at the first frame."""
    return obj("GameMusic", tag="BGMusic", comment="Plays one of the four gameplay loops, drawn at random.",
               components=[comp("AudioSource", volume=0.6, loop=True, spatialBlend=0, playOnActivate=False),
                           comp("GamePlayMusicHandler", adClips=GAME_MUSIC)])
