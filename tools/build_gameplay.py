#!/usr/bin/env python3
# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""Builds the level-play content from its compact descriptions.

    python3 tools/build_gameplay.py            write every generated file
    python3 tools/build_gameplay.py --check    exit 1 when a generated file is out of date
    python3 tools/build_gameplay.py --quiet    write, without the per-level summary

Standard library only; the game never runs it. The output is committed and is
the same byte for byte on every run (every random choice comes from a seed).
The work is split into the modules of tools/gameplay/: data (checked reading),
rules (the game rules the content is built around), geometry and scene (curves,
the JSON writer, scene-data builders), roster (trains, vehicles, scenery), levels
(tracks, crossings, coins and the held-throttle runs), stations (passenger stops
and rider talk), riders, tutorial (the trial level's script), flock (the waypoint
circuit), hud, screens (result screens), music and scenarios.

Inputs
------
assets/levels/levels.json   one compact entry per level (format below)
assets/data/trains.json     the train roster, in catalogue order
assets/data/vehicles.json   the road vehicles
assets/data/scenery.json    the scenery kinds
assets/templates/loot/*.json  read for the coins' and the fare's values (hand-written)

Outputs
-------
assets/scenes/GamePlay.json          every level under its own inactive root, the
                                     run-state objects and the three screens
assets/data/PlayerBank.json          the train catalogue
assets/templates/trains/*.json       one template per train
assets/models/**/*.model.json        the shapes of the trains, vehicles and scenery (model recipes)
assets/templates/traffic/*.json      one template per road vehicle
assets/templates/scenery/*.json      one template per scenery kind
assets/templates/riders/*.json       the rider figures (boarding and getting off)
assets/templates/birds/bird.json     one bird of the flocks
assets/audio/gameplay/*.clip.json    the four gameplay music loops and the birds' call
tests/scenarios/gameplay_level0.json (the trial level's tutorial), gameplay_level1.json,
gameplay_crash_revive.json, gameplay_hud.json
                                     scenario scripts whose expected positions and
                                     timeouts come from the same geometry

Level description (assets/levels/levels.json)
---------------------------------------------
    { "chapters": { "<id>": chapter, ... },
      "levels": [ level, ... ] }                 one per level, in order 0, 1, 2, ...

    chapter: { "title": "Country Line",
               "bend": 40,       largest swing of the track's heading, degrees
               "wave": 800,      typical length of one swing, world units
               "vehicles": ["CarRed", ...],          names from vehicles.json, cycled
               "scenery": [ { "kind": "tree_round", "per100": 0.8, "near": 12, "far": 90 }, ... ],
                                 kinds from scenery.json: items per 100 units of track
                                 and their distance from the track
               "look": { "sky", "ground", "ballast", "sleeper", "rail", "road", "platform",
                         "station", "roof": colours "#rrggbb",
                         "sun": { "color": [r, g, b], "intensity", "ambient": [r, g, b],
                                  "fogStart", "fogEnd", "rotation": [x, y, z] } } }

    level:   { "level": 3, "chapter": "country",
               "length": 2600,       units from the spawn point to the finish line
               "seed": 31,           shapes the curves, the traffic sides and the scenery
               "bend": 45, "wave": 700,   optional, override the chapter's
               "stations":  [ { "at": 0.5, "name": "Millbrook", "approach": 40, "side": "right" } ],
               "crossings": [ { "at": 0.25, "vehicles": 3, "speed": 18, "spawnTime": 5,
                                "from": "left", "phase": 0.5 } ],
               "coins":     [ { "at": 0.1, "count": 6, "spacing": 8, "kind": "coin" } ],
               "lessons":   [ { "kind": "boost", "at": 0.33, "hold": 3 } ] }   trial level only

"at" is a fraction of "length". A station's train stops where its front meets
the stopper at "at"; its platform approach ("Plateform") lies "approach" units
before (default 40). A crossing's road runs square across the track; "vehicles" is
a count (kinds taken from the chapter's list) or a list of vehicle names; "speed"
(units/s) and "spawnTime" (whole seconds) go to its TrafficManager; "from" says
which side the vehicles come from (default: chosen by the seed). The vehicles
loop along their road, one every "spawnTime" seconds, so they cross the track on
a fixed beat; the road's length and start are chosen so that a train holding the
throttle from the start reaches the crossing between two vehicles ("phase" 0.5,
the default, is mid-way; for the trial level, played with any train, the beat is
chosen to suit every train of the roster). Coin rows lie on the track from "at",
"count" coins "spacing" units apart; "kind" names templates/loot/<kind>.json.
A lesson ("boost" or "shield") holds the trial level's train "hold" seconds at
"at" while the HUD teaches that button; the held-throttle runs include the holds.

Every station also gets a passenger stop just before its stopper (nine riders
board, five get off, the fare of templates/loot/fare.json is paid, the horn
sounds) and three rider-talk triggers along the track (a call 220 units before
the platform approach, the destination 30 units before it, a compliment 22 units
past the stopper). Every level gets a flock of birds lapping a waypoint circuit
beside the track near its middle.

Geometry: every level's finish line is at the world origin with the track
heading +z and 250 units of run-out beyond it, so the one finish-effect point of
the level setup serves every level (only the played level is active). The
track is flat and straight at the start, around stations and crossings and on
the final approach. The script refuses (naming the file and the JSON path) what
would not play: overlapping features, coins too near the start or the finish, a
road that meets the track a second time, a crossing that a held throttle cannot
pass.
"""

import argparse
import re
import sys

sys.dont_write_bytecode = True  # no caches in the source tree

from gameplay.data import ROOT, DataError  # noqa: E402
from gameplay.flock import BIRD, bird_template  # noqa: E402
from gameplay.hud import game_music, hud, options  # noqa: E402
from gameplay.levels import build_level, read_levels  # noqa: E402
from gameplay.models import MODELS  # noqa: E402
from gameplay.music import music_files  # noqa: E402
from gameplay.riders import rider_templates  # noqa: E402
from gameplay.roster import (read_scenery, read_trains, read_vehicles, scenery_template,  # noqa: E402
                             train_template, vehicle_template)
from gameplay.rules import CASH_POINT, CASH_TEMPLATE, DT, FIREWORK_TEMPLATE  # noqa: E402
from gameplay.scenarios import crash_scenario, hud_scenario, run_scenario, trial_scenario  # noqa: E402
from gameplay.scene import comp, dump, n3, obj  # noqa: E402
from gameplay.contrast import contrast_states  # noqa: E402
from gameplay.effects import firework_template  # noqa: E402
from gameplay.screens import screens  # noqa: E402
from gameplay.stations import check_riders_fit  # noqa: E402


def build_scene(levels, trains, vehicles, kinds):
    roots = [build_level(lv, trains, vehicles, kinds) for lv in levels]
    objects = [
        obj("LevelManager", components=[comp(
            "LevelManager", levels=[f"/Level_{lv['n']:02d}" for lv in levels],
            spawnLocation=[f"/Level_{lv['n']:02d}/Spawn_{lv['n']:02d}" for lv in levels],
            path=[f"/Level_{lv['n']:02d}/Track_{lv['n']:02d}" for lv in levels],
            cashSpawnPos="/CashSpawnPos", cashPrefeb=CASH_TEMPLATE, fireWork=FIREWORK_TEMPLATE)]),
        obj("GameManager", components=[comp("GameManager", onStartEvnt=[], gameplayCanvas="/HUD",
                                            gameCompleteCanvas="/LevelComplete", gameOverCanvas="/GameOver")]),
        obj("LootManager", components=[comp("LootManager", labelTotalMoney="/HUD/Money")]),
        obj("LootFXContainer"),
        obj("CashSpawnPos", position=CASH_POINT,
            comment="Every level's finish line is at the origin: the finish effects appear here, beside the line; "
                    "the fireworks' rockets go up from it far down the run-out, where the camera looks."),
        game_music(),
        *roots,
        hud([lv["n"] for lv in levels]),
        options(),
        *screens(),
    ]
    return {"comment": "Generated by tools/build_gameplay.py from assets/levels/levels.json; edit the description, "
                       "not this file.", "objects": objects}


# ---- output --------------------------------------------------------------------------------

def summary(levels, trains):
    lines = []
    for lv in levels:
        times = []
        for ti, (_, ev) in sorted(lv["runs"].items()):
            times.append(f"train {ti} {ev['finish'] * DT:.0f} s")
        margins = ", ".join(f"{c['road']['margin']:.1f}" for c in lv["crossings"])
        coins = sum(v for d, v in lv["coin_list"]) + lv["fare"] * len(lv["stations"])
        lines.append(f"level {lv['n']:2d} {lv['chapter']['id']:8s} {lv['finish_d']:6.0f} units  "
                     f"{len(lv['stations'])} stations  {len(lv['crossings'])} crossings (margins {margins} s)  "
                     f"cash {coins:4d}  held run: {', '.join(times[:3])}{' ...' if len(times) > 3 else ''}")
    return "\n".join(lines)


def vehicle_words(name):
    """ "CarRed" -> "red car", "CityBus" -> "city bus": how the tables name a vehicle."""
    words = [w.lower() for w in re.findall(r"[A-Z][a-z]*", name)] or [name]
    if len(words) == 2 and words[1] in COLOURS:
        words.reverse()
    return " ".join(words)


COLOURS = {"red", "blue", "white", "green", "yellow", "black", "grey", "orange"}


def difficulty_table(levels):
    """Per level, the crossings that ask for timing and what a held throttle meets there."""
    rows = ["| Level | Chapter | Crossings | Demand timing | Share | Tightest slack | A held throttle meets |",
            "|---|---|---|---|---|---|---|"]
    for lv in levels:
        timed = [c for c in lv["crossings"] if c["meets"]]
        share = len(timed) / len(lv["crossings"]) if lv["crossings"] else 0.0
        slack = min((c["road"]["slack"] for c in timed), default=None)
        meets = "; ".join(f"crossing {c['index'] + 1}: a {vehicle_words(c['road']['meet']['kind'])} at "
                          f"{c['road']['meet']['time']:.1f} s" for c in timed) or "nothing"
        rows.append(f"| {lv['n']} | {lv['chapter']['title']} | {len(lv['crossings'])} | "
                    f"{', '.join(str(c['index'] + 1) for c in timed) or '-'} | {share:.0%} | "
                    f"{'-' if slack is None else f'{slack:.1f} s'} | {meets} |")
    return "\n".join(rows)


README_TABLE = ("<!-- difficulty table: written by tools/build_gameplay.py -->",
                "<!-- end of difficulty table -->")


def readme_with_table(table):
    text = (ROOT / "assets/levels/README.md").read_text(encoding="utf-8")
    start, end = README_TABLE
    if start not in text or end not in text:
        raise DataError(f"assets/levels/README.md: the markers {start} and {end} are missing")
    head, rest = text.split(start, 1)
    _, tail = rest.split(end, 1)
    return head + start + "\n" + table + "\n" + end + tail


def generate():
    trains = read_trains()
    vehicles = read_vehicles()
    kinds = read_scenery()
    check_riders_fit(trains)
    levels = read_levels(trains, vehicles, kinds)
    files = {}

    def put(relative, data):
        files[relative] = dump(data) + "\n"

    for t in trains:
        put(f"assets/templates/trains/{t['file']}.json", train_template(t))
    put("assets/data/PlayerBank.json", {
        "comment": "Generated by tools/build_gameplay.py from assets/data/trains.json: the train catalogue, in train "
                   "index order.",
        "players": [{"playerObject": f"templates/trains/{t['file']}.json", "unlocked": t["unlocked"],
                     "maxHealth": n3(t["maxHealth"]), "price": t["price"]} for t in trains]})
    for v in vehicles.values():
        put(f"assets/templates/traffic/{v['file']}.json", vehicle_template(v))
    for name, kind in kinds.items():
        put(f"assets/templates/scenery/{name}.json", scenery_template(name, kind))
    for path, template in rider_templates().items():
        put(f"assets/{path}", template)
    put(f"assets/{BIRD}", bird_template())
    for path, recipe in music_files().items():
        put(f"assets/{path}", recipe)
    put("assets/scenes/GamePlay.json", build_scene(levels, trains, vehicles, kinds))
    for path, recipe in sorted(MODELS.items()):
        put(f"assets/{path}", recipe)
    put("tests/scenarios/gameplay_level0.json", trial_scenario(levels[0], trains))
    put("tests/scenarios/gameplay_level1.json", run_scenario(levels[1], trains))
    put("tests/scenarios/gameplay_crash_revive.json", crash_scenario(levels[1], trains))
    put("tests/scenarios/gameplay_hud.json", hud_scenario(levels[3], trains))
    put("tests/contrast/chapters.json", contrast_states(levels))
    put(f"assets/{FIREWORK_TEMPLATE}", firework_template())
    table = difficulty_table(levels)
    files["assets/levels/README.md"] = readme_with_table(table)
    return files, summary(levels, trains) + "\n\n" + table


def main():
    parser = argparse.ArgumentParser(description="Builds the level-play content from its descriptions.")
    parser.add_argument("--check", action="store_true", help="exit 1 when a generated file is out of date")
    parser.add_argument("--quiet", action="store_true", help="no per-level summary")
    args = parser.parse_args()
    try:
        files, text = generate()
    except DataError as e:
        print(f"build_gameplay: {e}", file=sys.stderr)
        return 1
    stale = []
    for relative, content in sorted(files.items()):
        path = ROOT / relative
        old = path.read_text(encoding="utf-8") if path.exists() else None
        if old == content:
            continue
        stale.append(relative)
        if not args.check:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(content, encoding="utf-8")
    if not args.quiet:
        print(text)
    if args.check:
        for s in stale:
            print(f"build_gameplay: {s} is out of date; run tools/build_gameplay.py", file=sys.stderr)
        return 1 if stale else 0
    print(f"build_gameplay: {len(files)} files, {len(stale)} rewritten")
    return 0


if __name__ == "__main__":
    sys.exit(main())
