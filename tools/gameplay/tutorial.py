# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""The trial level's tutorial, as trigger relays on its track.

Under `Level_00/Tutorial` (active only while the trial level is played):

    Tutorial       TrialLevel (the lesson steps) and an EventScript whose activation
                   shows the welcome card and swaps the buy dialog's buttons for the
                   trial ones (a trial purchase also rewrites the trial counters)
    Welcome        trigger a little way in: the view's edges dim and clear again
                   (OnEventCall.OnFadeIn), taking the welcome card away
    <Kind>Lesson   one per lesson of the description: holds the train
                   (TrialLevel.StopPlayer), shows the hold hint and the lesson's tip,
                   makes the trial button usable, sets the lesson step (2 boost, 3
                   shield) and starts its Hold timer
      Hold         an Animator whose one clip lasts the lesson's hold; its end
                   releases the train (TrialLevel.MovePlayer)

The lesson ends (TrialLevel) on the first throttle push past half: the hint hides
and the trial ring's Animator is switched on, so the ring times the effect from
then. The holds are part of every held-throttle run the generator simulates."""

from .data import DataError
from .rules import *
from .scene import collider_box, comp, obj, rot

LESSON_STEP = {"boost": 2, "shield": 3}
WELCOME_AT = 60.0  # units from the spawn point
TRIGGER_BOX = (7, 4, TRIGGER_DEPTH)
TRIGGER_CENTRE = (0, 4, 0)  # above the look-ahead ray, as the talk triggers

TUTORIAL = "/Level_00/Tutorial"
HUD_TUTORIAL = "/HUD/Tutorial"
HOLD_HINT = "/HUD/HoldHint"
TRIAL_BUTTON = {"boost": "/HUD/Controls/BoostTrial", "shield": "/HUD/Controls/ShieldTrial"}


def read_lessons(lv, level_number):
    """The `lessons` of a level description: [{"kind", "at", "hold"}], trial level only."""
    lessons = []
    if not lv.has("lessons"):
        return lessons
    if level_number != 0:
        lv.fail("only the trial level (0) has lessons: its HUD carries the trial buttons", "lessons")
    seen = set()
    for x in lv.items("lessons"):
        x.keys({"kind", "at", "hold"})
        kind = x.text("kind", choices=tuple(LESSON_STEP))
        if kind in seen:
            x.fail(f'a second "{kind}" lesson', "kind")
        seen.add(kind)
        lessons.append({"kind": kind, "at": x.num("at", lo=0, hi=1), "hold": x.num("hold", 3, 1, 10), "where": x})
    return lessons


def lesson_holds(level):
    """The places where the tutorial holds the train, for the held-throttle runs."""
    L = level["length"]
    scale = level["finish_d"] / L
    holds = []
    for x in level["lessons"]:
        d = x["at"] * L * scale
        if d < WELCOME_AT + 60.0 or d > level["finish_d"] - 200.0:
            x["where"].fail("a lesson must be at least 120 units after the start and 200 before the finish", "at")
        for s in level["stations"]:
            if s["platform_d"] - 60.0 <= d <= s["stop_d"] + 40.0:
                x["where"].fail(f'this lesson holds the train at station "{s["name"]}"', "at")
        x["d"] = d
        holds.append({"stop_d": d, "platform_d": None, "hold": x["hold"], "kind": f"{x['kind']} lesson"})
    return holds


def trigger(name, spline, d, calls, comment, children=None):
    return obj(name, position=spline.point(d), rotation=rot(spline.heading(d)), comment=comment, components=[
        collider_box(TRIGGER_BOX, TRIGGER_CENTRE, True),
        comp("TriggerEvent", otherTag="Player", onContact=calls),
    ], children=children)


def call(target, op, component=None, arg=None):
    c = {"target": target}
    if component:
        c["component"] = component
    c["op"] = op
    if arg is not None:
        c["arg"] = arg
    return c


def tutorial(level):
    """The Tutorial object of the trial level."""
    if level["n"] != 0:
        raise DataError("the tutorial belongs to the trial level")
    spline = level["spline"]
    children = [trigger("Welcome", spline, WELCOME_AT, [
        call(f"{HUD_TUTORIAL}/Welcome/Fader", "OnFadeIn", "OnEventCall")],
        "The view's edges dim and clear again, taking the welcome card away.")]
    for x in level["lessons"]:
        kind = x["kind"]
        name = kind.capitalize()
        lesson = f"{TUTORIAL}/{name}Lesson"
        children.append(trigger(f"{name}Lesson", spline, x["d"], [
            call(TUTORIAL, "StopPlayer", "TrialLevel"),
            call(HOLD_HINT, "SetActive", arg=True),
            call(f"{HUD_TUTORIAL}/{name}Tip", "SetActive", arg=True),
            call(TRIAL_BUTTON[kind], "SetInteractable", "Button", True),
            call(TUTORIAL, "SetIntSeq", "TrialLevel", LESSON_STEP[kind]),
            call(f"{lesson}/Hold", "SetActive", arg=True),
        ], f"The {kind} lesson: the train waits {x['hold']:g} s while the tip points at the {kind} button.", children=[
            obj("Hold", active=False, components=[comp("Animator", clips=[
                {"name": "Hold", "duration": x["hold"], "property": "none",
                 "onEnd": [call(TUTORIAL, "MovePlayer", "TrialLevel")]}])]),
        ]))
    return obj("Tutorial", comment=(
        "The trial level's tutorial: TrialLevel keeps the lesson step; activating this object (with the level) "
        "shows the welcome card and puts the trial purchase buttons in the buy dialog."), components=[
        comp("TrialLevel", holdPlay=HOLD_HINT, ringAnimBooster=f"{TRIAL_BUTTON['boost']}/Ring",
             ringAnimShield=f"{TRIAL_BUTTON['shield']}/Ring", myInt=1),
        comp("EventScript", onActivated=[
            call(f"{HUD_TUTORIAL}/Welcome", "SetActive", arg=True),
            call("/HUD/BuyDialog/Window/Buy", "SetActive", arg=False),
            call("/HUD/BuyDialog/Window/BuyTrial", "SetActive", arg=True),
        ], onDeactivated=[]),
    ], children=children)
