# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""Scenario scripts whose expected positions and timeouts come from the level geometry."""

from .data import DataError
from .rules import *
from .scene import v3
from .stations import boarding_seconds

def expect(read, **cmp):
    e = {"read": read}
    e.update(cmp)
    return {"expect": e}


def player_field(field, component="PlayerControls"):
    return {"field": field, "object": {"tag": "Player"}, "component": component}


def canvas_drawing(path):
    return {"field": "drawing", "object": path, "component": "Canvas"}


def field(name, selector, component):
    return {"field": name, "object": selector, "component": component}


def hud_text(path):
    return {"text": f"/HUD/{path}"}


def store(key):
    return {"store": key}


def anim(selector, param="RingFill"):
    return {"anim": selector, "param": param}


def until(read, timeout, comment=None, **cmp):
    step = {"run_until": dict({"read": read}, **(cmp or {"equals": True})), "timeout": round(timeout, 1)}
    if comment:
        step["comment"] = comment
    return step


def coins_before(level, d):
    return sum(v for cd, v in level["coin_list"] if cd < d)


def stop_paths(level, k):
    station = f"/Level_{level['n']:02d}/Station_{level['n']:02d}_{k + 1}"
    return station, f"{station}/PassengerStop"


def talk_steps(level, k, timeout):
    """The rider talk before station `k`: the call, then the destination bubble."""
    s = level["stations"][k]
    following = level["stations"][k + 1]["name"] if k + 1 < len(level["stations"]) else "the end of the line"
    kind = (level["seed"] + k) % 2
    return [
        until({"active": "/HUD/RiderTalk/Call"}, timeout, "a rider calls before the station"),
        expect(field("sprite", "/HUD/RiderTalk/Call/Portrait", "Image"),
               contains=f"sprites/riders/{'male' if kind == 1 else 'female'}_",
               comment="a portrait of the calling rider's kind"),
        until({"active": "/HUD/RiderTalk/Destination"}, 12, "then names the stop"),
        expect({"active": "/HUD/RiderTalk/Call"}, equals=False, comment="one bubble at a time"),
        expect(hud_text("RiderTalk/Destination/Text"), equals=f"Drop me at {following}!"),
    ]


def board_wait():
    """Seconds from the train's arrival at the stopper until every boarding rider is on board: the longest walk
    (which starts a little before the arrival) and a margin, well inside the hold."""
    wait = round(boarding_seconds() + 0.5, 1)
    assert wait < STOPPER_HOLD - 1.0, "the riders must board before the train leaves"
    return wait


def stop_arrival_steps(level, k, cash_before):
    """At the stopper of station `k`: the stop has picked, dropped and paid, once."""
    _, stop = stop_paths(level, k)
    return [
        expect(field("enabled", stop, "BoxCollider"), equals=False, comment="the stop is spent"),
        expect({"field": "totalMoney", "object": {"type": "LootManager"}}, equals=cash_before + level["fare"],
               comment=f"the coins so far and the stop's fare ({level['fare']})"),
        expect({"anim": {"tag": "Rider"}, "param": "SetAnimInt"}, equals=1, comment="the boarding riders walk"),
        expect({"activeSelf": f"{stop}/ToDrop"}, equals=True),
        expect({"active": f"{stop}/Confetti"}, equals=True),
        expect({"active": f"{stop}/Sparkle"}, equals=True),
        {"run": board_wait()},
        expect({"count": {"tag": "Rider"}}, equals=0, comment="every boarding rider walked into the train"),
        expect({"count": {"tag": "RiderDest"}}, equals=5, comment="five riders got off"),
        expect({"anim": {"tag": "RiderDest"}, "param": "SetAnimInt"}, equals=1, comment="walking away since 2 s"),
        expect({"field": "totalMoney", "object": {"type": "LootManager"}}, equals=cash_before + level["fare"],
               comment="the fare is paid once"),
    ]


def run_scenario(level, trains):
    n = level["n"]
    ti = LEVEL_TRAIN.get(n, 0)
    train = trains[ti]
    _, ev = level["runs"][ti]
    spline = level["spline"]
    tag = f"{n:02d}"
    stop = ev["stops"][0]
    first = level["stations"][0]
    stop_pos = spline.point(stop["d"])
    finish_frame = ev["finish"]
    coins = sum(v for d, v in level["coin_list"])
    fares = level["fare"] * len(level["stations"])
    cash_before = coins_before(level, first["stop_d"])
    steps = [
        {"store": {"LevelUnlocked": n}},
        {"load": "GamePlay"},
        {"frames": 2},
        expect({"field": "levelNumber", "object": {"type": "LevelManager"}}, equals=n),
        expect({"field": "selectedPlayerIndex", "object": {"type": "LevelManager"}}, equals=ti),
        expect({"activeSelf": f"/Level_{tag}"}, equals=True),
        expect({"activeSelf": f"/Level_{(n + 1) % 21:02d}"}, equals=False, comment="the other levels stay inactive"),
        expect({"count": {"tag": "Player"}}, equals=1),
        expect({"position": {"tag": "Player"}}, near=v3(level["spawn"]), tolerance=0.05,
               comment="the train stands on the spawn point, the start of the level's track"),
        expect({"position": f"/{train['name']}(Clone)"}, near=v3(level["spawn"]), tolerance=0.05),
        expect(canvas_drawing("/HUD"), equals=True),
        expect(canvas_drawing("/LevelComplete"), equals=False),
        expect(canvas_drawing("/GameOver"), equals=False),
        expect({"text": "/HUD/Money"}, equals="0"),
        {"click": "/HUD/Throttle", "comment": "the on-screen throttle is there and takes the press"},
        {"axis": "Horizontal", "value": 1},
        {"run": 0.8},
        expect({"field": "gameStarted", "object": {"type": "GameManager"}}, equals=False),
        expect({"position": {"tag": "Player"}}, near=v3(level["spawn"]), tolerance=0.05,
               comment="holding the throttle before the run starts changes nothing"),
        {"run_until": {"read": {"field": "gameStarted", "object": {"type": "GameManager"}}, "equals": True},
         "timeout": 0.4, "comment": "the run starts 1 s after the scene"},
        {"run": 1.0},
        expect({"count": {"type": "TrafficVeh"}}, greater=0, comment="the crossings have released traffic"),
        expect({"count": {"tag": "Rider"}}, equals=9 * len(level["stations"]),
               comment="nine riders wait at each station of the level"),
        expect(player_field("currentSpeed", "PathFollower"), near=train["maxSpeed"], tolerance=1,
               comment="a second of full throttle reaches top speed"),
        *talk_steps(level, 0, (stop["frame"] - 2 * FPS) * DT),
        {"run_until": {"read": player_field("brake"), "equals": True},
         "timeout": round((stop["frame"] - 2 * FPS) * DT + 4, 1), "comment": "the train reaches the first stopper"},
        expect({"position": {"tag": "Player"}}, near=v3(stop_pos), tolerance=1.5,
               comment="its front at the stopper of the level's first station"),
        expect(player_field("currentSpeed", "PathFollower"), equals=0),
        expect(player_field("triggercheck"), equals=False),
        expect(field("value", "/HUD/TopBar/Progress", "Slider"), near=round(stop["d"] / spline.length, 3),
               tolerance=0.01, comment="the progress bar shows the way so far"),
        *stop_arrival_steps(level, 0, cash_before),
        expect({"activeSelf": f"/Level_{tag}/Flock/Birds/Call/Feathers"}, equals=True,
               comment="the flock has passed its low point and called"),
        expect(field("currentSpeed", f"/Level_{tag}/Flock/Birds", "BetterWaypointFollower"), greater=9, less=21,
               comment="at one of its per-stretch speeds, or easing between them"),
        {"run": round(STOPPER_HOLD - 0.2 - board_wait(), 1)},
        expect(player_field("brake"), equals=True),
        expect({"position": {"tag": "Player"}}, near=v3(stop_pos), tolerance=1.5, comment="held for 6 s"),
        {"run_until": {"read": player_field("brake"), "equals": False}, "timeout": 0.5},
        until({"active": "/HUD/RiderTalk/Compliment"}, 8, "the riders thank the driver on the way out"),
        expect(field("sprite", "/HUD/RiderTalk/Compliment/Picture", "Image"), contains="sprites/compliments/"),
        {"run_until": {"read": canvas_drawing("/LevelComplete"), "equals": True},
         "timeout": round((finish_frame + FINISH_HOLD * FPS - stop["release"]) * DT + 10, 1),
         "comment": "finish, then the level-complete screen 3 s later"},
        expect(canvas_drawing("/HUD"), equals=False),
        expect(canvas_drawing("/GameOver"), equals=False, comment="no crash on the way"),
        expect(player_field("enabled", "BoxCollider"), equals=True),
        expect({"store": "LevelUnlocked"}, equals=n + 1),
        expect({"timeScale": True}, equals=0),
        expect({"activeSelf": f"/Level_{tag}/Finish/FinishLine"}, equals=False, comment="the finish fires once"),
        expect({"count": {"tag": "RiderDest"}}, equals=0, comment="the riders who got off reached the door"),
        expect({"field": "totalMoney", "object": {"type": "LootManager"}}, equals=coins + fares + 100,
               comment=f"every coin on the track ({coins}), the fares ({fares}) and the finish cash (100)"),
        expect({"text": "/HUD/Money"}, equals=f"${coins + fares + 100}"),
        expect({"store": "Currency"}, equals=coins + fares + 100,
               comment="the finish cash is counted before the finish pays the run out"),
        expect({"text": "/LevelComplete/Panel/Banner"}, equals=f"Level {n} \nClear!"),
        expect({"text": "/LevelComplete/Panel/Levels/Current"}, equals=str(n)),
        expect({"text": "/LevelComplete/Panel/Levels/Next"}, equals=str(n + 1)),
        expect({"text": "/LevelComplete/Panel/CashEarned"}, equals=str(coins + fares + 100),
               comment="what the HUD showed"),
        expect({"count": {"name": "Firework(Clone)"}}, greater=0, comment="fireworks over the finish"),
        expect({"field": "earned", "object": "/LevelComplete", "component": "LevelStars"}, equals=7,
               comment="three stars: finished, no crash, every coin"),
        expect({"store": f"LevelStars{n}"}, equals=7, comment="kept as the level's best"),
        {"click": "/LevelComplete/Panel/DoubleCash"},
        expect({"store": "Currency"}, equals=2 * (coins + fares + 100), comment="the run's cash once more"),
        expect({"field": "interactable", "object": "/LevelComplete/Panel/DoubleCash", "component": "Button"},
               equals=False, comment="the double-cash control works once"),
        expect({"log": "did not load"}, equals=False),
    ]
    return {
        "comment": (f"Generated by tools/build_gameplay.py from assets/levels/levels.json. Level {n} played "
                    f"holding the throttle from the start with train {ti} ({train['name']}): it spawns on the level's "
                    "track, starts after 1 s, hears a rider call and name the stop, stops 6 s at the first station "
                    "where nine riders board, five get off and the fare is paid once, and reaches the "
                    "level-complete screen without meeting the traffic."),
        "fps": FPS, "steps": steps}


def crash_scenario(level, trains):
    """Level 1: a vehicle is put in the train's way and the train crashes; the player
    pauses at once, so the wreck stays where it hit; the game-over screen offers the
    revive, and the revive restores the train without a second crash; a second crash
    is declined, which freezes the game and pays the run's cash."""
    n = level["n"]
    ti = LEVEL_TRAIN.get(n, 0)
    train = trains[ti]
    trace, _ = level["runs"][ti]
    spline = level["spline"]
    step = train["maxSpeed"] * DT  # units a frame at full throttle
    seen_frame = 3 * FPS
    ahead = spline.point(trace[seen_frame] + train["length"] / 2 + 12.0)
    hit_frame = seen_frame + 1
    first = spline.point(trace[hit_frame] + 2.0)
    # The pause comes a frame after the contact; from then the train stands.
    stand = trace[hit_frame + 1]
    # After the revive the train drives on at the throttle it had (full): two frames.
    second_d = stand + 2 * step + 2.0
    # Unpaused, the train runs on for 0.5 s of real time after the contact, then every tween halts.
    halt = stand + (3 + FPS // 2) * step
    body = f"/{train['name']}(Clone)/Body"
    smoke = f"/{train['name']}(Clone)/Smoke"
    over = "/GameOver/Panel"
    steps = [
        {"store": {"LevelUnlocked": n, "Currency": 500}},
        {"load": "GamePlay"},
        {"axis": "Horizontal", "value": 1},
        {"run": 3.0},
        expect(player_field("isHorn"), equals=False),
        {"set": {"position": {"type": "TrafficVeh"}}, "value": v3(ahead),
         "comment": "a vehicle on the track 12 units ahead of the train"},
        {"frames": 1},
        expect(player_field("isHorn"), equals=True, comment="the look-ahead ray sees it: the traffic horn sounds"),
        {"set": {"position": {"type": "TrafficVeh"}}, "value": v3(first), "comment": "and now in the train's way"},
        {"frames": 1},
        expect({"anim": body, "param": "Crashed"}, greater=0, less=4, comment="one of the three crash animations"),
        expect(player_field("enabled", "BoxCollider"), equals=False, comment="no second contact meanwhile"),
        expect({"active": smoke}, equals=True),
        {"click": "/HUD/TopBar/Pause", "comment": "the player pauses at once: nothing moves, the wreck stays put"},
        expect({"timeScale": True}, equals=0),
        {"run": 2.2},
        expect(canvas_drawing("/GameOver"), equals=False),
        {"run_until": {"read": canvas_drawing("/GameOver"), "equals": True}, "timeout": 0.5,
         "comment": "the game-over screen 2.5 s of real time after the contact, paused or not"},
        expect({"text": f"{over}/Reason"}, contains="hit the train",
               comment="the screen says what hit the train (and at which crossing)"),
        expect({"text": f"{over}/Tip"}, equals="Ease off when the crossing lights flash",
               comment="with no shield in stock, the tip is to ease off"),
        expect({"active": f"{over}/ReviveBox"}, equals=True),
        expect({"text": f"{over}/Levels/Current"}, equals=str(n), comment="the run's level from the start"),
        expect({"text": f"{over}/Levels/Next"}, equals=str(n + 1)),
        expect({"text": f"{over}/CashEarned"}, equals="$0   CASH EARNED"),
        expect({"text": f"{over}/Balance"}, equals="500"),
        expect(canvas_drawing("/HUD"), equals=False),
        expect({"field": "gameStarted", "object": {"type": "GameManager"}}, equals=False),
        expect({"position": {"tag": "Player"}}, near=v3(spline.point(stand)), tolerance=1.5,
               comment="the train stands where the pause caught it"),
        {"click": f"{over}/ReviveBox/Revive"},
        expect({"timeScale": True}, equals=1, comment="a revive resumes the run, though the player had paused"),
        expect({"listener": "paused"}, equals=False),
        expect({"active": "/HUD/PausePanel"}, equals=False, comment="and closes the pause panel"),
        expect({"field": "paused", "object": "/HUD", "component": "GamePlayCanvas"}, equals=False),
        expect(canvas_drawing("/GameOver"), equals=False),
        expect(canvas_drawing("/HUD"), equals=True),
        expect({"field": "gameStarted", "object": {"type": "GameManager"}}, equals=True),
        {"frames": 2},
        expect(player_field("enabled", "BoxCollider"), equals=True,
               comment="the wreck went before it could touch the train again: no second crash"),
        expect({"anim": body, "param": "Crashed"}, equals=0),
        expect({"active": smoke}, equals=False),
        {"set": {"position": {"type": "TrafficVeh"}}, "value": v3(spline.point(second_d)),
         "comment": "a second vehicle in the way, where the train is"},
        {"frames": 1},
        expect(player_field("enabled", "BoxCollider"), equals=False, comment="the second crash"),
        {"run": 2.3},
        expect(canvas_drawing("/GameOver"), equals=False),
        {"run_until": {"read": canvas_drawing("/GameOver"), "equals": True}, "timeout": 0.5},
        expect({"position": {"tag": "Player"}}, near=v3(spline.point(halt)), tolerance=3,
               comment="unpaused, the train halted 0.5 s after the contact"),
        {"click": f"{over}/ReviveBox/NoThanks"},
        expect({"timeScale": True}, equals=0, comment="declining freezes the game"),
        expect({"listener": "paused"}, equals=True),
        expect({"active": f"{over}/ReviveBox"}, equals=False),
        expect({"store": "Currency"}, equals=500, comment="no coins were reached: nothing is paid"),
        expect({"text": f"{over}/CashEarned"}, equals="$0   CASH EARNED"),
        expect({"text": f"{over}/Balance"}, equals="500"),
        expect({"text": f"{over}/Levels/Current"}, equals=str(n)),
        {"click": f"{over}/MainMenu", "frames": 2},
        expect({"scene": True}, equals="MainMenu"),
    ]
    first_coin = min(d for d, v in level["coin_list"])
    if first_coin - 2 < halt + train["length"] / 2 + 5:
        raise DataError(f"level {n}: the crash scenario assumes no coin before {halt:.0f} units")
    return {
        "comment": (f"Generated by tools/build_gameplay.py from assets/levels/levels.json. Level {n}: a vehicle is put "
                    "in the train's way and the train crashes; the player pauses at once; the game-over screen "
                    "shows the run and offers the revive; the revive resumes the run without a second crash on the "
                    "wreck; a second crash is declined, which freezes the game and pays the run's cash; the "
                    "main-menu control leaves the level."),
        "fps": FPS, "steps": steps}


def trial_scenario(level, trains):
    """The trial level with train 0, through the real tutorial triggers: the hold
    hint, the welcome fade, the boost lesson (a boost through the trial button),
    the station, the shield lesson (a shield through the trial button) and the finish."""
    n = level["n"]
    train = trains[0]
    _, ev = level["runs"][0]
    spline = level["spline"]
    holds = ev["stops"]
    boost = next(h for h in holds if h["kind"] == "boost lesson")
    station = next(h for h in holds if h["kind"] == "station")
    shield = next(h for h in holds if h["kind"] == "shield lesson")
    first = level["stations"][0]
    coins = sum(v for d, v in level["coin_list"])
    fares = level["fare"] * len(level["stations"])
    top = train["maxSpeed"] + 50
    c = "/HUD/Controls"
    trial_boost, trial_shield = f"{c}/BoostTrial", f"{c}/ShieldTrial"
    steps = [
        {"store": {"LevelUnlocked": 0, "Booster": 1, "Shield": 1, "Currency": 0}},
        {"load": "GamePlay"},
        {"frames": 2},
        expect({"activeSelf": f"/Level_{n:02d}"}, equals=True, comment="the trial level is played"),
        expect({"active": f"{c}/Boost"}, equals=False, comment="the trial buttons stand in for the ordinary ones"),
        expect({"active": f"{c}/Shield"}, equals=False),
        expect({"active": trial_boost}, equals=True),
        expect({"active": trial_shield}, equals=True),
        expect(field("interactable", trial_boost, "Button"), equals=False, comment="usable from their lessons on"),
        expect(field("interactable", trial_shield, "Button"), equals=False),
        expect(hud_text("Controls/BoostTrial/Badge/Count"), equals="1"),
        expect(hud_text("Controls/ShieldTrial/Badge/Count"), equals="1"),
        expect({"active": "/HUD/HoldHint"}, equals=True),
        expect({"active": "/HUD/Tutorial/Welcome"}, equals=True),
        expect({"active": "/HUD/BuyDialog/Window/BuyTrial"}, equals=False, comment="inside the closed dialog"),
        expect({"activeSelf": "/HUD/BuyDialog/Window/BuyTrial"}, equals=True, comment="the trial purchase buttons"),
        expect({"activeSelf": "/HUD/BuyDialog/Window/Buy"}, equals=False),
        expect(hud_text("TopBar/Progress/Current/Label"), equals="0"),
        expect(hud_text("TopBar/Progress/Next/Label"), equals="1"),
        {"click": "/HUD/Throttle", "comment": "the hint over the throttle takes no presses"},
        {"axis": "Horizontal", "value": 1},
        {"frames": 1},
        expect({"active": "/HUD/HoldHint"}, equals=False, comment="the first push hides the hint"),
        expect({"field": "myInt", "object": "/Level_00/Tutorial", "component": "TrialLevel"}, equals=0),
        until({"field": "gameStarted", "object": {"type": "GameManager"}}, 1.2),
        until({"active": "/HUD/Tutorial/Welcome"}, 6, "the welcome trigger fades the card away", equals=False),
        expect(field("color", "/HUD/Fade", "Image"), near=[0, 0, 0, 1], tolerance=0.1,
               comment="the fade is at its darkest when the card goes"),
        {"run": 1.1},
        expect(field("color", "/HUD/Fade", "Image"), near=[0, 0, 0, 0], tolerance=0.05, comment="and clear again"),
        until(player_field("brake"), boost["frame"] * DT, "the boost lesson holds the train"),
        expect({"position": {"tag": "Player"}}, near=v3(spline.point(boost["d"])), tolerance=1.5),
        expect({"active": "/HUD/Tutorial/BoostTip"}, equals=True),
        expect(field("interactable", trial_boost, "Button"), equals=True),
        expect({"log": "Once for Booster"}, equals=True, comment="the held throttle ends the lesson at once"),
        expect(field("enabled", f"{trial_boost}/Ring", "Animator"), equals=True, comment="the lesson starts the ring"),
        expect({"active": "/HUD/HoldHint"}, equals=False),
        {"click": trial_boost},
        expect(player_field("booster"), equals=True),
        expect(store("Booster"), equals=0),
        expect(hud_text("Controls/BoostTrial/Badge/Count"), equals="0"),
        expect({"active": "/HUD/SpeedLines"}, equals=True),
        expect(field("interactable", trial_boost, "Button"), equals=False),
        expect(anim(f"{trial_boost}/Ring"), equals=1),
        {"run": 2.8},
        expect(player_field("brake"), equals=True),
        until(player_field("brake"), 0.5, "released after the lesson's hold", equals=False),
        {"run": 1.2},
        expect(player_field("currentSpeed", "PathFollower"), near=top, tolerance=2, comment="boosted top speed"),
        until(player_field("booster"), 1.5, f"the boost ends {BOOST_SECONDS:g} s after it started", equals=False),
        expect({"active": "/HUD/SpeedLines"}, equals=False),
        expect(field("interactable", trial_boost, "Button"), equals=True),
        expect(anim(f"{trial_boost}/Ring"), equals=1, comment="no stock left: the ring stays empty"),
        {"store": {"Currency": 300}},
        {"click": trial_boost, "comment": "no stock: the buy dialog with the trial purchase buttons"},
        expect({"active": "/HUD/BuyDialog/Window/BuyTrial"}, equals=True),
        {"click": "/HUD/BuyDialog/Window/BuyTrial/Shield"},
        expect(store("Shield"), equals=2),
        expect(hud_text("Controls/ShieldTrial/Badge/Count"), equals="2"),
        expect(field("interactable", trial_shield, "Button"), equals=False,
               comment="a purchase does not open the shield button before its lesson"),
        expect(player_field("shieldWorking"), equals=False),
        {"click": "/HUD/BuyDialog/Window/BuyTrial/Boost"},
        expect(store("Booster"), equals=1),
        expect(hud_text("Controls/BoostTrial/Badge/Count"), equals="1"),
        expect(player_field("booster"), equals=False, comment="nor starts a boost"),
        expect(store("Currency"), equals=100),
        {"click": "/HUD/BuyDialog/Window/Close"},
        until(player_field("brake"), (station["frame"] - boost["release"]) * DT + 4, "the station's stopper"),
        *stop_arrival_steps(level, 0, coins_before(level, first["stop_d"])),
        until(player_field("brake"), 3.5, equals=False),
        until(player_field("brake"), (shield["frame"] - station["release"]) * DT + 4, "the shield lesson"),
        expect({"position": {"tag": "Player"}}, near=v3(spline.point(shield["d"])), tolerance=1.5),
        expect({"active": "/HUD/Tutorial/ShieldTip"}, equals=True),
        expect(field("enabled", f"{trial_shield}/Ring", "Animator"), equals=True),
        {"click": trial_shield, "comment": "a shield for the crossing ahead"},
        expect(player_field("shieldWorking"), equals=True),
        expect(store("Shield"), equals=1),
        expect({"active": "/HUD/ShieldOverlay"}, equals=True),
        {"click": trial_boost, "comment": "the boost bought from the dialog, timed by its ring like the first"},
        expect(player_field("booster"), equals=True),
        expect(store("Booster"), equals=0),
        until(player_field("brake"), 3.5, equals=False),
        {"run": 4.6},
        expect(player_field("booster"), equals=False, comment=f"it ended after its {BOOST_SECONDS:g} s"),
        expect(player_field("shieldWorking"), equals=True),
        until(player_field("shieldWorking"), 0.6, f"the shield ends {SHIELD_SECONDS:g} s after it started",
              equals=False),
        expect({"log": "Shield End"}, equals=True),
        expect({"active": "/HUD/ShieldOverlay"}, equals=False),
        until(canvas_drawing("/LevelComplete"), (ev["finish"] - shield["release"]) * DT + 12,
              "the finish, then the level-complete screen"),
        expect(canvas_drawing("/GameOver"), equals=False, comment="no crash on the way"),
        expect(store("LevelUnlocked"), equals=1),
        expect({"field": "totalMoney", "object": {"type": "LootManager"}}, equals=coins + fares + 100),
        expect({"log": "did not load"}, equals=False),
    ]
    return {
        "comment": ("Generated by tools/build_gameplay.py from assets/levels/levels.json. The trial level with train "
                    "0 through its tutorial: the hold hint, the welcome fade, the boost lesson's hold and a boost "
                    "from the trial button, the station, the shield lesson and a shield over the crossing, and the "
                    "finish."),
        "fps": FPS, "steps": steps}


def hud_scenario(level, trains):
    """The HUD of an ordinary level, through its real controls, with the train standing at the spawn."""
    n = level["n"]
    c = "/HUD/Controls"
    buy = "/HUD/BuyDialog/Window"
    pause = "/HUD/PausePanel/Window"
    grey = [0.458, 0.458, 0.458, 1]
    steps = [
        {"store": {"LevelUnlocked": n, "Booster": 1, "Shield": 0, "Currency": 250, "RateUs": 0, "RateTime": 0}},
        {"load": "GamePlay"},
        {"frames": 2},
        expect({"active": "/HUD/RateUs"}, equals=True, comment="the rate prompt of level 3"),
        expect(store("RateTime"), equals=1),
        expect({"active": f"{c}/Boost"}, equals=True),
        expect({"active": f"{c}/BoostTrial"}, equals=False),
        expect({"active": "/HUD/HoldHint"}, equals=False),
        expect(hud_text("TopBar/Progress/Current/Label"), equals=str(n)),
        expect(hud_text("TopBar/Progress/Next/Label"), equals=str(n + 1)),
        expect(hud_text("Controls/Boost/Badge/Count"), equals="1"),
        expect(hud_text("Controls/Shield/Badge/Count"), equals="0"),
        expect(anim(f"{c}/Boost/Ring"), equals=0, comment="rings start ready"),
        {"click": "/HUD/RateUs/Window/Later"},
        expect({"active": "/HUD/RateUs"}, equals=False),
        expect(store("RateUs"), equals=0, comment="later keeps the level-10 offer"),
        {"run": 1.0},
        expect({"active": "/HUD/Banner"}, equals=True),
        expect(hud_text("Banner/Label"), equals=f"Level Number {n}"),
        {"run": 1.2},
        expect({"text": f"{pause}/Levels/Current"}, equals=str(n), comment="the pause panel's labels, filled at 2 s"),
        expect({"text": f"{pause}/Levels/Next"}, equals=str(n + 1)),
        {"click": f"{c}/Boost"},
        expect(player_field("booster"), equals=True),
        expect(store("Booster"), equals=0),
        expect(hud_text("Controls/Boost/Badge/Count"), equals="0"),
        expect({"active": "/HUD/SpeedLines"}, equals=True),
        expect(field("interactable", f"{c}/Boost", "Button"), equals=False),
        expect(anim(f"{c}/Boost/Ring"), equals=1),
        {"run": 1.0},
        {"click": f"{c}/Shield", "comment": "no shield in stock: the buy dialog, while the boost runs"},
        expect({"active": "/HUD/BuyDialog"}, equals=True),
        expect(player_field("shieldWorking"), equals=False),
        {"click": f"{buy}/Buy/Boost"},
        expect(store("Currency"), equals=150, comment="paid from the stored cash"),
        expect(store("Booster"), equals=1),
        expect(hud_text("Controls/Boost/Badge/Count"), equals="1"),
        expect(player_field("booster"), equals=True, comment="the running boost goes on"),
        expect({"active": "/HUD/SpeedLines"}, equals=True),
        expect(field("interactable", f"{c}/Boost", "Button"), equals=False),
        expect(field("fillAmount", f"{c}/Boost/Ring", "Image"), near=1 - 1.05 / BOOST_SECONDS, tolerance=0.02,
               comment="its ring still counts the boost down"),
        {"click": f"{buy}/Buy/Shield"},
        expect(store("Currency"), equals=50),
        expect(store("Shield"), equals=1),
        expect(hud_text("Controls/Shield/Badge/Count"), equals="1"),
        expect(anim(f"{c}/Shield/Ring"), equals=2, comment="ready again"),
        expect(player_field("shieldWorking"), equals=False, comment="a purchase does not start the shield"),
        {"click": f"{buy}/Close"},
        expect({"active": "/HUD/BuyDialog"}, equals=False),
        {"run": BOOST_SECONDS - 1.25},
        expect(player_field("booster"), equals=True),
        until(player_field("booster"), 0.4, f"the ring ends the boost after its full {BOOST_SECONDS:g} s",
              equals=False),
        expect({"active": "/HUD/SpeedLines"}, equals=False),
        expect(field("interactable", f"{c}/Boost", "Button"), equals=True),
        expect(anim(f"{c}/Boost/Ring"), equals=2, comment="a boost in stock: the ring refills"),
        {"run": 0.6},
        expect(field("fillAmount", f"{c}/Boost/Ring", "Image"), equals=1),
        expect({"active": "/HUD/Banner"}, equals=False, comment="the banner went after 3 s"),
        {"click": f"{c}/Shield"},
        expect(player_field("shieldWorking"), equals=True),
        expect(store("Shield"), equals=0),
        expect({"active": "/HUD/ShieldOverlay"}, equals=True),
        expect(field("interactable", f"{c}/Shield", "Button"), equals=False),
        expect(anim(f"{c}/Shield/Ring"), equals=1),
        {"set": {"position": {"type": "TrafficVeh"}}, "value": v3(level["spawn"]),
         "comment": "a vehicle meets the shielded train"},
        {"frames": 1},
        expect(player_field("enabled", "BoxCollider"), equals=True, comment="no crash"),
        {"run": 2.0},
        expect(canvas_drawing("/GameOver"), equals=False),
        {"click": "/HUD/TopBar/Pause"},
        expect({"active": "/HUD/PausePanel"}, equals=True),
        expect({"timeScale": True}, equals=0),
        expect({"listener": "paused"}, equals=True),
        expect({"field": "paused", "object": "/HUD", "component": "GamePlayCanvas"}, equals=True),
        {"run": 10},
        expect(player_field("shieldWorking"), equals=True, comment="paused, the shield's time stands still"),
        {"click": f"{pause}/Camera"},
        expect(store("CamValue"), near=sum(CAMERA_RANGE) / 2, tolerance=0.3,
               comment="the camera slider, pressed at its middle"),
        expect(field("distance", f"/Level_{n:02d}/Camera", "FollowCamera"), near=sum(CAMERA_RANGE) / 2, tolerance=0.3),
        expect(field("height", f"/Level_{n:02d}/Camera", "FollowCamera"), near=sum(CAMERA_RANGE) / 2, tolerance=0.3),
        {"click": f"{pause}/Music"},
        expect(field("volume", "/GameMusic", "AudioSource"), near=0.5, tolerance=0.03,
               comment="the music slider sets the gameplay music"),
        {"click": f"{pause}/Graphics/Medium", "frames": 2},
        expect(field("color", f"{pause}/Graphics/Medium", "Image"), near=grey, tolerance=0.01,
               comment="the quality in force is grey"),
        {"click": f"{pause}/Resume"},
        expect({"active": "/HUD/PausePanel"}, equals=False),
        expect({"timeScale": True}, equals=1),
        expect({"listener": "volume"}, equals=1),
        expect({"listener": "paused"}, equals=False),
        expect({"field": "paused", "object": "/HUD", "component": "GamePlayCanvas"}, equals=False),
        until(player_field("shieldWorking"), SHIELD_SECONDS - 1.5, f"the ring ends the shield after "
              f"{SHIELD_SECONDS:g} s of game time", equals=False),
        expect({"log": "Shield End"}, equals=True),
        expect({"active": "/HUD/ShieldOverlay"}, equals=False),
        expect(anim(f"{c}/Shield/Ring"), equals=1, comment="no stock left: the ring stays as it was"),
        expect(field("interactable", f"{c}/Shield", "Button"), equals=True),
        {"click": f"{c}/Boost", "comment": "the boost bought earlier"},
        expect(player_field("booster"), equals=True),
        expect(store("Booster"), equals=0),
        {"click": f"{c}/Shield", "comment": "no stock: the buy dialog"},
        expect({"active": "/HUD/BuyDialog"}, equals=True),
        expect(player_field("shieldWorking"), equals=False),
        {"set": {"field": "totalMoney", "object": {"type": "LootManager"}}, "value": 150},
        {"click": f"{buy}/Buy/Shield"},
        expect(store("Currency"), equals=50, comment="paid from the run's cash this time"),
        expect({"field": "totalMoney", "object": {"type": "LootManager"}}, equals=50),
        expect({"text": "/HUD/Money"}, equals="$50"),
        expect(store("Shield"), equals=1),
        expect(hud_text("Controls/Shield/Badge/Count"), equals="1"),
        expect(anim(f"{c}/Shield/Ring"), equals=2, comment="ready again"),
        expect(player_field("shieldWorking"), equals=False, comment="a purchase does not start the shield"),
        {"click": f"{buy}/Buy/Boost"},
        expect({"active": "/HUD/OutOfCash"}, equals=True, comment="neither cash holds $100"),
        expect(store("Booster"), equals=0),
        expect(player_field("booster"), equals=True, comment="and the running boost goes on"),
        expect({"field": "totalMoney", "object": {"type": "LootManager"}}, equals=50),
        {"click": "/HUD/OutOfCash/Window/Ok"},
        expect({"active": "/HUD/OutOfCash"}, equals=False),
        {"click": f"{buy}/Close"},
        expect({"active": "/HUD/BuyDialog"}, equals=False),
        {"click": "/HUD/TopBar/Pause"},
        {"click": f"{pause}/MainMenu", "frames": 2},
        expect({"scene": True}, equals="MainMenu"),
    ]
    return {
        "comment": (f"Generated by tools/build_gameplay.py. Level {n}'s HUD through its real controls, the train "
                    "standing at the spawn: the rate prompt, the level banner, a boost timed by its ring that purchases "
                    "made meanwhile do not cut short, the buy dialog paying from the stored cash and from the run's "
                    "cash, the out-of-cash panel, a shield "
                    "that a vehicle cannot break, the pause panel (time stands still; camera, music and graphics "
                    "settings), resume, and the main menu."),
        "fps": FPS, "steps": steps}
