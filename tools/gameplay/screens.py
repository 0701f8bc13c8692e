# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""The gameplay scene's result screens (the HUD is in hud.py), drawn like the front
end: a rounded panel over a dimmed view, raised buttons with their icons, captions
in the dim ink over values in the accent.

Upright each screen is one column on a 640 x 1000 panel; turned, a 1060 x 620 panel
with the result on the left and the choices on the right. Under the title: the
run's stars, or why the train crashed and a tip. Buttons are at least 88 units
high (44 CSS px on the smallest phone)."""

from .hud import (ACCENT, BLUE, GREEN, GREY, INK, INK_DIM, NIGHT, ORANGE, PANEL, RED, REFERENCE, STEEL, bleed,
                  button, fill, image, label, rect, text, tint, top, turn)
from .scene import comp, obj

COMPLETE_JINGLE = "audio/level_complete.clip.json"
COUNT_UP_SECONDS = 1.0
PORTRAIT_PANEL, LANDSCAPE_PANEL = (640, 1000), (1060, 620)
LEFT, RIGHT = -265, 265  # turned: the centres of the panel's two columns


def place(p, l, w, h, lw=None, hit=None):
    """`w` x `h` with its top centre at `p` (x, top) upright and at `l` turned."""
    return turn(top(p[1], w, h, x=p[0], hit=hit), top(l[1], lw or w, h, x=l[0], hit=hit))


def canvas(sort):
    return comp("Canvas", referenceSize=REFERENCE, fitShorterSide=True, drawing=False, sortOrder=sort)


def panel(color, children):
    return obj("Panel", components=[turn(rect((0.5, 0.5), size=PORTRAIT_PANEL), rect((0.5, 0.5), size=LANDSCAPE_PANEL)),
                                    image(color, "ui/panel")], children=children)


def level_rows(p, l):
    return obj("Levels", components=[place(p, l, 520, 70, 440, hit=False)], children=[
        label("Caption", "LEVEL", rect((0.5, 0.5), size=(200, 60), hit=False), 28, INK_DIM),
        label("Current", "0", rect((0.12, 0.5), size=(120, 60), hit=False), 48),
        label("Next", "1", rect((0.88, 0.5), size=(120, 60), hit=False), 48, "#8d99ae"),
    ])


# The run's three stars: finished, no crash, every coin.
STARS = [("Finished", "FINISHED"), ("NoCrash", "NO CRASH"), ("EveryCoin", "EVERY COIN")]


def star_row(p, l):
    return obj("Stars", components=[place(p, l, 540, 100, 480, hit=False)], children=[
        obj(name, components=[rect((0.5, 0.5), size=(64, 64), pos=((i - 1) * 160, 16), hit=False),
                              image("#ffffff38", "icons/star")],
            children=[label("Caption", caption, rect((0.5, 0.5), size=(160, 30), pos=(0, -50), hit=False), 24, INK_DIM)])
        for i, (name, caption) in enumerate(STARS)])


def op(target, name, component, arg=None):
    c = {"target": target, "component": component, "op": name}
    if arg is not None:
        c["arg"] = arg
    return c


def screens():
    """The level-complete and game-over screens."""
    done = "/LevelComplete/Panel"
    complete = obj("LevelComplete", comment="Shown 3 s after the finish; pays the run's cash at the finish.",
                   components=[
        canvas(10),
        comp("LevelCompleteCanvas", levelNum=f"{done}/Banner", TotalcashTxt=f"{done}/Balance",
             levelCash=f"{done}/CashEarned", currentLevel=f"{done}/Levels/Current", targetLevel=f"{done}/Levels/Next"),
        comp("LevelStars", stars=[f"{done}/Stars/{name}" for name, _ in STARS]),
        # The celebration: a jingle heard through the frozen game's muted listener, and
        # the run's cash counted up over a second (a press shows it at once).
        comp("AudioSource", clip=COMPLETE_JINGLE, volume=0.8, spatialBlend=0, ignoreListenerPause=True),
        comp("PlayOnShow", screen="/LevelComplete", sound="/LevelComplete"),
        comp("CashCountUp", screen="/LevelComplete", label=f"{done}/CashEarned", seconds=COUNT_UP_SECONDS),
    ], children=[
        obj("Backdrop", components=[bleed(fill()), image(NIGHT + "cc")]),
        panel(PANEL, [
            label("Banner", "Level \nClear!", place((0, 28), (LEFT, 28), 580, 140, 480), 56, ACCENT),
            star_row((0, 172), (LEFT, 172)),
            level_rows((0, 280), (LEFT, 280)),
            label("CashCaption", "CASH EARNED", place((0, 364), (LEFT, 358), 440, 40), 28, INK_DIM),
            label("CashEarned", "0", place((0, 402), (LEFT, 396), 440, 64), 48, ACCENT),
            label("BalanceCaption", "BALANCE", place((0, 480), (LEFT, 462), 440, 40), 28, INK_DIM),
            label("Balance", "0", place((0, 518), (LEFT, 500), 440, 60), 40),
            button("DoubleCash", "DOUBLE CASH", place((0, 616), (RIGHT, 150), 440, 100), ORANGE, [
                op("/LevelComplete", "GetDoubleXCash", "LevelCompleteCanvas"),
                op(f"{done}/DoubleCash", "SetInteractable", "Button", False)], 36, glyph="icons/cash"),
            button("NextLevel", "NEXT LEVEL", place((0, 734), (RIGHT, 268), 440, 110), GREEN, [
                op("/LevelComplete", "ShowFinal", "CashCountUp"),
                op("/LevelComplete", "OnNextLevel", "LevelCompleteCanvas")], 40, glyph="icons/next", default=True),
            button("MainMenu", "MAIN MENU", place((0, 862), (RIGHT, 396), 440, 96), STEEL, [
                op("/LevelComplete", "OnMainMenu", "LevelCompleteCanvas")], 34, glyph="icons/back"),
        ]),
    ])
    over = "/GameOver/Panel"
    # Why the run ended, filled at the crash: what hit the train where, and a tip.
    game_over = obj("GameOver", comment="Shown 2.5 s after a crash with the revive offer; declining freezes the game.",
                    components=[
        canvas(11),
        comp("LevelFailCanvas", reviveBox=f"{over}/ReviveBox", TotalcashTxt=f"{over}/Balance",
             levelCash=f"{over}/CashEarned", currentLevel=f"{over}/Levels/Current", targetLevel=f"{over}/Levels/Next"),
        comp("CrashReport", reason=f"{over}/Reason", tip=f"{over}/Tip"),
    ], children=[
        obj("Backdrop", components=[bleed(fill()), image("#2b0a0acc")]),
        panel("#4a2323", [
            obj("Title", components=[place((0, 24), (LEFT, 28), 580, 76, 480), text("TRAIN CRASHED", 56, "#ff8f8f"),
                                     tint("danger")]),
            # Why: what hit the train where (up to two lines), and a tip.
            label("Reason", "", place((0, 104), (LEFT, 106), 600, 64, 480), 27),
            label("Tip", "", place((0, 170), (LEFT, 174), 600, 36, 480), 24, "#ffd8a8"),
            level_rows((0, 214), (LEFT, 232)),
            label("CashEarned", "", place((0, 296), (LEFT, 318), 560, 50, 480), 34, ACCENT),
            label("Balance", "", place((0, 350), (LEFT, 374), 560, 50, 480), 34, INK),
            obj("ReviveBox", active=False, components=[place((0, 414), (RIGHT, 30), 560, 320, 480),
                                                       image("#6b3434", "ui/panel")], children=[
                label("Question", "REVIVE AND CARRY ON?", top(20, 500, 50), 32, INK),
                # A pause taken during the crash ends with the revive: the resume button
                # of an open pause panel is pressed too (a closed panel's button does nothing).
                button("Revive", "REVIVE", top(88, 380, 110), GREEN, [
                    op("/GameManager", "PlayerRevive", "GameManager"),
                    op("/HUD/PausePanel/Window/Resume", "Press", "Button")], 40, glyph="icons/play", default=True),
                button("NoThanks", "NO THANKS", top(214, 380, 90), GREY, [
                    op("/GameOver", "NoReward", "LevelFailCanvas")], 32),
            ]),
            button("Restart", "RESTART", place((0, 756), (RIGHT, 374), 440, 100), RED, [
                op("/GameOver", "OnRestart", "LevelFailCanvas")], 38, glyph="icons/back"),
            button("MainMenu", "MAIN MENU", place((0, 874), (RIGHT, 494), 440, 96), STEEL, [
                op("/GameOver", "OnMainMenu", "LevelFailCanvas")], 34, glyph="icons/quit"),
        ]),
    ])
    return [complete, game_over]
