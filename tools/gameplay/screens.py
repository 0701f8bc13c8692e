# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""The gameplay scene's result screens (the HUD is in hud.py)."""

from .scene import *

def rect(anchor_min, anchor_max=None, size=(0, 0), position=(0, 0), pivot=(0.5, 0.5), hit=None):
    c = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
         "pivot": list(pivot), "position": list(position), "size": list(size)}
    if hit is not None:
        c["raycastTarget"] = hit
    return c


def label(name, anchor, size, text, font_size, color="#ffffff", align=1):
    return obj(name, components=[rect(anchor, size=size),
                                 comp("Text", text=text, fontSize=font_size, color=color, alignment=align)])


def button(name, anchor, size, caption, color, on_click, font_size=30):
    return obj(name, components=[rect(anchor, size=size), comp("Image", color=color), comp("Button", onClick=on_click)],
               children=[obj("Label", components=[comp("Text", text=caption, fontSize=font_size, color="#ffffff")])])


def level_rows(y):
    return obj("Levels", components=[rect((0.5, y), size=(520, 70))], children=[
        label("Caption", (0.5, 0.5), (200, 60), "LEVEL", 26, "#c9d6df"),
        label("Current", (0.15, 0.5), (140, 60), "0", 44),
        label("Next", (0.85, 0.5), (140, 60), "1", 44, "#8d99ae"),
    ])


# The run's three stars: finished, no crash, every coin.
STARS = [("Finished", "FINISHED"), ("NoCrash", "NO CRASH"), ("EveryCoin", "EVERY COIN")]


def star_row(y):
    return obj("Stars", components=[rect((0.5, y), size=(540, 96))], children=[
        obj(name, components=[rect((0.5, 0.5), size=(64, 64), position=((i - 1) * 170, 12)),
                              comp("Image", sprite="sprites/icons/star.sprite.json", color="#ffffff38")],
            children=[obj("Caption", components=[rect((0.5, 0.5), size=(170, 30), position=(0, -50)),
                                                 comp("Text", text=caption, fontSize=18, color="#c9d6df")])])
        for i, (name, caption) in enumerate(STARS)])


def screens():
    """The level-complete and game-over screens."""
    done = "/LevelComplete/Panel"
    complete = obj("LevelComplete", comment="Shown 3 s after the finish; pays the run's cash at the finish.",
                   components=[
        comp("Canvas", referenceSize=[720, 1280], drawing=False, sortOrder=10),
        comp("LevelCompleteCanvas", levelNum=f"{done}/Banner", TotalcashTxt=f"{done}/Balance",
             levelCash=f"{done}/CashEarned", currentLevel=f"{done}/Levels/Current", targetLevel=f"{done}/Levels/Next"),
        comp("LevelStars", stars=[f"{done}/Stars/{name}" for name, _ in STARS]),
    ], children=[
        obj("Backdrop", components=[rect((0, 0), (1, 1)), comp("Image", color="#0b132bcc")]),
        obj("Panel", components=[rect((0.08, 0.05), (0.92, 0.95)), comp("Image", color="#1c2541")], children=[
            label("Banner", (0.5, 0.12), (580, 150), "Level \nClear!", 56, "#ffe066"),
            star_row(0.215),
            level_rows(0.29),
            label("CashCaption", (0.5, 0.39), (420, 40), "CASH EARNED", 26, "#c9d6df"),
            label("CashEarned", (0.5, 0.46), (420, 60), "0", 48, "#ffe066"),
            label("BalanceCaption", (0.5, 0.55), (420, 40), "BALANCE", 26, "#c9d6df"),
            label("Balance", (0.5, 0.62), (420, 60), "0", 40),
            button("DoubleCash", (0.5, 0.73), (420, 64), "DOUBLE CASH", "#f4a261", [
                {"target": "/LevelComplete", "component": "LevelCompleteCanvas", "op": "GetDoubleXCash"},
                {"target": f"{done}/DoubleCash", "component": "Button", "op": "SetInteractable", "arg": False}]),
            button("NextLevel", (0.5, 0.84), (420, 64), "NEXT LEVEL", "#2a9d8f", [
                {"target": "/LevelComplete", "component": "LevelCompleteCanvas", "op": "OnNextLevel"}]),
            button("MainMenu", (0.5, 0.94), (420, 56), "MAIN MENU", "#577590", [
                {"target": "/LevelComplete", "component": "LevelCompleteCanvas", "op": "OnMainMenu"}], 26),
        ]),
    ])
    over = "/GameOver/Panel"
    # Why the run ended, filled at the crash: what hit the train where, and a tip.
    game_over = obj("GameOver", comment="Shown 2.5 s after a crash with the revive offer; declining freezes the game.",
                    components=[
        comp("Canvas", referenceSize=[720, 1280], drawing=False, sortOrder=11),
        comp("LevelFailCanvas", reviveBox=f"{over}/ReviveBox", TotalcashTxt=f"{over}/Balance",
             levelCash=f"{over}/CashEarned", currentLevel=f"{over}/Levels/Current", targetLevel=f"{over}/Levels/Next"),
        comp("CrashReport", reason=f"{over}/Reason", tip=f"{over}/Tip"),
    ], children=[
        obj("Backdrop", components=[rect((0, 0), (1, 1)), comp("Image", color="#2b0a0acc")]),
        obj("Panel", components=[rect((0.08, 0.05), (0.92, 0.95)), comp("Image", color="#3d1f1f")], children=[
            label("Title", (0.5, 0.08), (580, 80), "TRAIN CRASHED", 52, "#ff6b6b"),
            label("Reason", (0.5, 0.135), (600, 40), "", 27),
            label("Tip", (0.5, 0.168), (600, 36), "", 23, "#ffd8a8"),
            level_rows(0.218),
            label("CashEarned", (0.5, 0.29), (560, 50), "", 34, "#ffe066"),
            label("Balance", (0.5, 0.37), (420, 50), "", 34),
            obj("ReviveBox", active=False, components=[rect((0.1, 0.44), (0.9, 0.76)), comp("Image", color="#5a2e2e")],
                children=[
                label("Question", (0.5, 0.2), (440, 50), "REVIVE AND CARRY ON?", 30),
                # A pause taken during the crash ends with the revive: the resume button
                # of an open pause panel is pressed too (a closed panel's button does nothing).
                button("Revive", (0.5, 0.5), (360, 64), "REVIVE", "#2a9d8f", [
                    {"target": "/GameManager", "component": "GameManager", "op": "PlayerRevive"},
                    {"target": "/HUD/PausePanel/Window/Resume", "component": "Button", "op": "Press"}]),
                button("NoThanks", (0.5, 0.8), (360, 56), "NO THANKS", "#6c757d", [
                    {"target": "/GameOver", "component": "LevelFailCanvas", "op": "NoReward"}], 26),
            ]),
            button("Restart", (0.5, 0.84), (420, 64), "RESTART", "#e76f51", [
                {"target": "/GameOver", "component": "LevelFailCanvas", "op": "OnRestart"}]),
            button("MainMenu", (0.5, 0.94), (420, 56), "MAIN MENU", "#577590", [
                {"target": "/GameOver", "component": "LevelFailCanvas", "op": "OnMainMenu"}], 26),
        ]),
    ])
    return [complete, game_over]
