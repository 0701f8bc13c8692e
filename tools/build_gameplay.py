#!/usr/bin/env python3
# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""Builds the level-play content from its compact descriptions.

    python3 tools/build_gameplay.py            write every generated file
    python3 tools/build_gameplay.py --check    exit 1 when a generated file is out of date
    python3 tools/build_gameplay.py --quiet    write, without the per-level summary

Standard library only; the game never runs it. The output is committed and is
the same byte for byte on every run (every random choice comes from a seed).

Inputs
------
assets/levels/levels.json   one compact entry per level (format below)
assets/data/trains.json     the train roster, in catalogue order
assets/data/vehicles.json   the road vehicles
assets/data/scenery.json    the scenery kinds
assets/templates/loot/*.json  read for the coins' values (hand-written)

Outputs
-------
assets/scenes/GamePlay.json          every level under its own inactive root, the
                                     run-state objects and the three screens
assets/data/PlayerBank.json          the train catalogue
assets/templates/trains/*.json       one template per train
assets/templates/traffic/*.json      one template per road vehicle
assets/templates/scenery/*.json      one template per scenery kind
tests/scenarios/gameplay_level0.json, gameplay_level1.json, gameplay_crash_revive.json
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
               "coins":     [ { "at": 0.1, "count": 6, "spacing": 8, "kind": "coin" } ] }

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
import bisect
import json
import math
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
SCENARIOS = ROOT / "tests" / "scenarios"

# ---- fixed game rules the content is built around --------------------------------

FPS = 60
DT = 1.0 / FPS
START_FRAME = 61          # the run starts (and traffic is set up) 1 s after the first frame
STOPPER_HOLD = 6.0        # seconds of game time at a stopper
PLATFORM_SPEED = 5.0      # a platform approach slows the train to this
PLATFORM_DRAG = 1.3       # throttle lost per second on the approach
THROTTLE_RELEASE = 2.0    # throttle lost per second while held or released
FINISH_HOLD = 3.0         # seconds from the finish to the level-complete screen
RUN_OUT = 250.0           # track beyond the finish line
TRIGGER_DEPTH = 2.0       # depth of the station and finish triggers along the track
CONTROL_SPACING = 20.0    # track control points
FIRST_COIN = 60.0         # no coin nearer the spawn point (the train would start on it)
LAST_COIN_GAP = 40.0      # nor this near the finish (the payout happens at the finish)
ROAD_LEAD = 90.0          # road before and after the track, at least
ROAD_CLEARANCE = 14.0     # a road keeps this far from the track away from its crossing
MIN_MARGIN = 0.4          # seconds between a held-throttle train and any vehicle at a crossing
PAD = 0.5                 # added round both boxes when timing a crossing

# The level-to-train table of the level setup; other levels play the chosen train.
LEVEL_TRAIN = {1: 0, 2: 0, 3: 0, 4: 0, 5: 2, 6: 6, 7: 6, 8: 6, 9: 6, 10: 7, 11: 9, 12: 9, 13: 9, 14: 9,
               15: 8, 16: 10, 17: 10, 18: 10, 19: 10, 20: 3}

HORN = "audio/horn.clip.json"
CRASH = ["audio/crash_0.clip.json", "audio/crash_1.clip.json", "audio/crash_2.clip.json", "audio/crash_3.clip.json"]
SKID = "audio/skid.clip.json"
ENGINE = "audio/engine_loop.clip.json"
FINISH_SOUND = "audio/finish.clip.json"
CASH_TEMPLATE = "templates/loot/finish_cash.json"
FIREWORK_TEMPLATE = "templates/effects/firework.json"
CAMERA_DISTANCE = 20.0    # the follow camera, behind and above the train (portrait screens)
CAMERA_HEIGHT = 8.0
CASH_POINT = (6.0, 8.0, 12.0)  # where the finish effects appear, beside the line past the finish


class DataError(Exception):
    pass


# ---- reading the descriptions -------------------------------------------------------

class Reader:
    """A JSON value with the file and JSON path it came from, for checked reads."""

    def __init__(self, file, value, path=""):
        self.file, self.value, self.path = file, value, path

    def fail(self, message, key=None):
        where = self.path + ("/" + str(key) if key is not None else "")
        raise DataError(f"{self.file}: {where or '/'}: {message}")

    def keys(self, allowed):
        if not isinstance(self.value, dict):
            self.fail("expected an object")
        for k in self.value:
            if k not in allowed and k != "comment":
                self.fail(f"unknown key (expected one of {', '.join(sorted(allowed))})", k)

    def has(self, key):
        return isinstance(self.value, dict) and key in self.value

    def at(self, key):
        if not self.has(key):
            self.fail("missing", key)
        return Reader(self.file, self.value[key], f"{self.path}/{key}")

    def num(self, key, default=None, lo=None, hi=None, integer=False):
        if not self.has(key):
            if default is None:
                self.fail("missing (a number)", key)
            return default
        v = self.value[key]
        if isinstance(v, bool) or not isinstance(v, (int, float)) or (integer and not isinstance(v, int)):
            self.fail("expected " + ("a whole number" if integer else "a number"), key)
        if (lo is not None and v < lo) or (hi is not None and v > hi):
            self.fail(f"expected {lo} to {hi}, found {v}", key)
        return v

    def text(self, key, default=None, choices=None):
        if not self.has(key):
            if default is None:
                self.fail("missing (a string)", key)
            return default
        v = self.value[key]
        if not isinstance(v, str) or (choices and v not in choices):
            self.fail("expected " + (" or ".join(f'"{c}"' for c in choices) if choices else "a string"), key)
        return v

    def flag(self, key, default):
        if not self.has(key):
            return default
        if not isinstance(self.value[key], bool):
            self.fail("expected true or false", key)
        return self.value[key]

    def color(self, key, default=None):
        v = self.text(key, default)
        if not (len(v) in (7, 9) and v[0] == "#" and all(c in "0123456789abcdefABCDEF" for c in v[1:])):
            self.fail('expected a colour "#rrggbb"', key)
        return v

    def vec(self, key, n, default=None):
        if not self.has(key):
            if default is None:
                self.fail(f"missing (an array of {n} numbers)", key)
            return default
        v = self.value[key]
        if not (isinstance(v, list) and len(v) == n and all(isinstance(x, (int, float)) for x in v)):
            self.fail(f"expected an array of {n} numbers", key)
        return list(v)

    def items(self, key, default=None):
        if not self.has(key):
            if default is None:
                self.fail("missing (an array)", key)
            return [Reader(self.file, x, f"{self.path}/{key}/{i}") for i, x in enumerate(default)]
        v = self.value[key]
        if not isinstance(v, list):
            self.fail("expected an array", key)
        return [Reader(self.file, x, f"{self.path}/{key}/{i}") for i, x in enumerate(v)]

    def entries(self, key):
        v = self.at(key)
        if not isinstance(v.value, dict):
            v.fail("expected an object")
        return [(k, Reader(self.file, x, f"{v.path}/{k}")) for k, x in v.value.items()]


def load_json(relative):
    path = ROOT / relative
    try:
        return Reader(relative, json.loads(path.read_text(encoding="utf-8")))
    except OSError as e:
        raise DataError(f"{relative}: cannot be read ({e.strerror})")
    except json.JSONDecodeError as e:
        raise DataError(f"{relative}: line {e.lineno} column {e.colno}: {e.msg}")


# ---- small vector helpers (x, y, z tuples) --------------------------------------------

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def length(a):
    return math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])


def heading_of(v):
    """Heading in radians about +y of a direction: 0 is +z, pi/2 is +x."""
    return math.atan2(v[0], v[2])


def forward(h):
    return (math.sin(h), 0.0, math.cos(h))


def right(h):
    return (math.cos(h), 0.0, -math.sin(h))


def rotate_y(p, a):
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def deg(h):
    """Heading in degrees, in (-180, 180]."""
    d = math.degrees(h) % 360.0
    return d - 360.0 if d > 180.0 else d


def seg_distance_2d(p, a, b):
    ax, az, bx, bz, px, pz = a[0], a[2], b[0], b[2], p[0], p[2]
    dx, dz = bx - ax, bz - az
    l2 = dx * dx + dz * dz
    t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / l2))
    qx, qz = ax + t * dx - px, az + t * dz - pz
    return math.sqrt(qx * qx + qz * qz)


# ---- the engine's path curve: centripetal Catmull-Rom, measured by arc length -----------

class Spline:
    """The same curve the engine builds from a Path's points, so that things placed
    at a distance along it land where the train will be."""

    def __init__(self, points):
        pts = []
        for p in points:
            if not pts or length(sub(p, pts[-1])) >= 1e-4:
                pts.append(p)
        self.spans = []
        n = len(pts)
        for i in range(n - 1):
            p1, p2 = pts[i], pts[i + 1]
            p0 = pts[i - 1] if i > 0 else sub(mul(p1, 2), p2)
            p3 = pts[i + 2] if i + 2 < n else sub(mul(p2, 2), p1)
            t01 = max(math.sqrt(length(sub(p1, p0))), 1e-4)
            t12 = max(math.sqrt(length(sub(p2, p1))), 1e-4)
            t23 = max(math.sqrt(length(sub(p3, p2))), 1e-4)
            m1 = mul(add(sub(mul(sub(p1, p0), 1 / t01), mul(sub(p2, p0), 1 / (t01 + t12))), mul(sub(p2, p1), 1 / t12)), t12)
            m2 = mul(add(sub(mul(sub(p2, p1), 1 / t12), mul(sub(p3, p1), 1 / (t12 + t23))), mul(sub(p3, p2), 1 / t23)), t12)
            a = add(add(sub(mul(p1, 2), mul(p2, 2)), m1), m2)
            b = sub(sub(add(mul(p1, -3), mul(p2, 3)), mul(m1, 2)), m2)
            self.spans.append((a, b, m1, p1))
        self.dist = [0.0]
        self.entry = []  # (span, u0, u1) per table interval
        self.span_start = []
        total = 0.0
        for i, s in enumerate(self.spans):
            chord = length(sub(self._pos(s, 1.0), s[3]))
            samples = min(max(math.ceil(chord * 0.5), 16), 512)
            self.span_start.append(total)
            for k in range(samples):
                u0, u1 = k / samples, (k + 1) / samples
                total += self._arc(s, u0, u1)
                self.dist.append(total)
                self.entry.append((i, u0, u1))
        self.span_start.append(total)
        self.length = total

    @staticmethod
    def _pos(s, u):
        a, b, c, d = s
        return tuple(((a[j] * u + b[j]) * u + c[j]) * u + d[j] for j in range(3))

    @staticmethod
    def _vel(s, u):
        a, b, c, _ = s
        return tuple((3 * a[j] * u + 2 * b[j]) * u + c[j] for j in range(3))

    def _arc(self, s, u0, u1):
        node = 0.7745966692
        half, mid = 0.5 * (u1 - u0), 0.5 * (u0 + u1)
        return half * (5 * length(self._vel(s, mid - half * node)) + 8 * length(self._vel(s, mid))
                       + 5 * length(self._vel(s, mid + half * node))) / 9

    def _locate(self, d):
        d = max(0.0, min(self.length, d))
        k = min(max(bisect.bisect_right(self.dist, d) - 1, 0), len(self.entry) - 1)
        span, u0, u1 = self.entry[k]
        s0, s1 = self.dist[k], self.dist[k + 1]
        t = (d - s0) / (s1 - s0) if s1 > s0 else 0.0
        u = u0 + t * (u1 - u0)
        s = self.spans[span]
        for _ in range(3):
            v = length(self._vel(s, u))
            if v <= 1e-9:
                break
            u = max(u0, min(u1, u - (s0 + self._arc(s, u0, u) - d) / v))
        return s, u

    def point(self, d):
        s, u = self._locate(d)
        return self._pos(s, u)

    def tangent(self, d):
        s, u = self._locate(d)
        v = self._vel(s, u)
        n = length(v)
        return (0.0, 0.0, 1.0) if n <= 1e-9 else mul(v, 1 / n)

    def heading(self, d):
        return heading_of(self.tangent(d))

    def distance_of_point(self, index):
        """Arc length at control point `index` (the start of span `index`)."""
        return self.span_start[index]


# ---- number formatting and the JSON writer -------------------------------------------

def n3(x):
    r = round(float(x), 3)
    if r == 0:
        return 0
    return int(r) if r == int(r) else r


def v3(p):
    return [n3(p[0]), n3(p[1]), n3(p[2])]


def rot(h):
    return [0, n3(round(deg(h), 2)), 0]


def dump(value, indent=0, width=118):
    flat = json.dumps(value, separators=(", ", ": "), ensure_ascii=False)
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        def flat_value(v):
            return not isinstance(v, (dict, list)) or (isinstance(v, list) and all(
                not isinstance(x, (dict, list)) for x in v) and len(json.dumps(v)) < width // 2)
        if all(flat_value(v) for v in value.values()):
            # A record of plain values: its pairs packed onto as few lines as fit.
            lines, line = [], "{"
            for k, v in value.items():
                piece = json.dumps(k, ensure_ascii=False) + ": " + json.dumps(v, separators=(", ", ": "),
                                                                              ensure_ascii=False)
                if line != "{" and indent + len(line) + len(piece) + 3 > width:
                    lines.append(line + ",")
                    line = " " * (indent + 1) + piece
                else:
                    line = line + piece if line == "{" else line + ", " + piece
            lines.append(line + "}")
            return "\n".join(lines)
        lines = [pad + json.dumps(k, ensure_ascii=False) + ": " + dump(v, indent + 2, width) for k, v in value.items()]
        return "{\n" + ",\n".join(lines) + "\n" + " " * indent + "}"
    small = all(not isinstance(v, (dict, list)) or (isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v))
                for v in value)
    if small:  # numbers and points: as many to a line as fit
        lines, line = [], ""
        for v in value:
            piece = json.dumps(v, separators=(", ", ": "), ensure_ascii=False)
            if line and len(pad) + len(line) + len(piece) + 2 > width:
                lines.append(line + ",")
                line = piece
            else:
                line = piece if not line else line + ", " + piece
        lines.append(line)
        return "[\n" + "\n".join(pad + ln for ln in lines) + "\n" + " " * indent + "]"
    return "[\n" + ",\n".join(pad + dump(v, indent + 2, width) for v in value) + "\n" + " " * indent + "]"


# ---- scene data builders ---------------------------------------------------------------

def obj(name, position=None, rotation=None, scale=None, tag=None, active=None, components=None, children=None,
        template=None, comment=None):
    o = {}
    if template:
        o["template"] = template
    if name is not None:
        o["name"] = name
    if comment:
        o["comment"] = comment
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = v3(position)
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, **fields):
    c = {"type": type_name}
    c.update(fields)
    return c


def mesh(shape, size, offset=(0, 0, 0), color="#ffffff"):
    c = {"type": "MeshRenderer", "primitive": shape, "size": v3(size)}
    if any(offset):
        c["offset"] = v3(offset)
    c["color"] = color
    return c


def wheels(xs, zs, y, diameter, width, color="#1c1c1c"):
    """A child turned so that cylinders (round y) lie along x: wheels on both sides."""
    parts = []
    for z in zs:
        for x in xs:
            # In the turned frame local x is world up and local y is world -x.
            parts.append(mesh("cylinder", (diameter, width, diameter), (y, -x, z), color))
    return obj("Wheels", rotation=[0, 0, 90], components=parts)


def collider_box(size, center, trigger):
    return comp("BoxCollider", isTrigger=trigger, center=v3(center), size=v3(size))


# ---- trains ----------------------------------------------------------------------------

TRAIN_STYLES = ("railcar", "hood", "metro", "bullet", "mountain")


def read_trains():
    r = load_json("assets/data/trains.json")
    r.keys({"defaults", "trains"})
    d = r.at("defaults") if r.has("defaults") else Reader(r.file, {}, "/defaults")
    trains, names, files = [], set(), set()
    for t in r.items("trains"):
        t.keys({"name", "file", "price", "unlocked", "style", "length", "width", "height", "maxSpeed", "maxHealth",
                "colors"})
        row = {
            "name": t.text("name"), "file": t.text("file"), "price": t.num("price", integer=True),
            "unlocked": t.flag("unlocked", d.flag("unlocked", False)), "style": t.text("style", choices=TRAIN_STYLES),
            "length": t.num("length", d.num("length", 14), 6, 30), "width": t.num("width", d.num("width", 3.2), 2, 5),
            "height": t.num("height", d.num("height", 4.2), 2.5, 6),
            "maxSpeed": t.num("maxSpeed", d.num("maxSpeed", 50), 1, 200),
            "maxHealth": t.num("maxHealth", d.num("maxHealth", 180)), "path": t.path,
        }
        c = t.at("colors")
        c.keys({"body", "trim", "roof"})
        row["colors"] = {k: c.color(k) for k in ("body", "trim", "roof")}
        if row["name"] in names:
            t.fail(f'the name "{row["name"]}" is used twice (clones are named after it)', "name")
        if row["file"] in files:
            t.fail(f'the file "{row["file"]}" is used twice', "file")
        names.add(row["name"])
        files.add(row["file"])
        trains.append(row)
    if len(trains) < 11:
        r.fail(f"the levels use trains 0 to 10; the roster holds {len(trains)}", "trains")
    if trains[0]["price"] > 0 and not trains[0]["unlocked"]:
        r.fail("train 0 is the one a new player drives: make it free or unlocked", "trains/0")
    return trains


def train_body(t):
    L, W, H = t["length"], t["width"], t["height"]
    body, trim, roof = t["colors"]["body"], t["colors"]["trim"], t["colors"]["roof"]
    glass, dark, light = "#1b263b", "#2b2b2b", "#fff3b0"
    floor = 1.35
    hull_h = H - floor
    parts = [
        mesh("box", (W - 0.6, 0.5, L - 1.2), (0, 1.1, 0), dark),
        mesh("box", (W - 0.9, 0.6, 2.6), (0, 0.75, L / 2 - 2.4), "#1f1f1f"),
        mesh("box", (W - 0.9, 0.6, 2.6), (0, 0.75, -(L / 2 - 2.4)), "#1f1f1f"),
    ]
    style = t["style"]
    if style in ("railcar", "metro"):
        parts += [
            mesh("box", (W, hull_h, L), (0, floor + hull_h / 2, 0), body),
            mesh("box", (W - 0.4, 0.35, L - 0.8), (0, H + 0.17, 0), roof),
            mesh("box", (W + 0.04, 0.85, L - 2.6), (0, floor + hull_h * 0.62, 0), glass),
            mesh("box", (W + 0.05, 0.22, L + 0.02), (0, floor + hull_h * 0.3, 0), trim),
            mesh("box", (W - 0.7, 0.9, 0.06), (0, floor + hull_h * 0.62, L / 2 + 0.02), glass),
            mesh("box", (W - 0.7, 0.9, 0.06), (0, floor + hull_h * 0.62, -L / 2 - 0.02), glass),
        ]
        doors = (-L / 4, L / 4) if style == "railcar" else (-L / 3, 0, L / 3)
        for z in doors:
            for x in (-1, 1):
                parts.append(mesh("box", (0.06, hull_h - 0.5, 1.3), (x * (W / 2 + 0.02), floor + (hull_h - 0.5) / 2, z),
                                  trim))
    elif style in ("hood", "mountain"):
        cab = 3.6
        hood_h = hull_h * 0.62
        parts += [
            mesh("box", (W, hull_h, cab), (0, floor + hull_h / 2, L / 2 - cab / 2), body),
            mesh("box", (W - 0.3, 0.3, cab + 0.3), (0, H + 0.15, L / 2 - cab / 2), roof),
            mesh("box", (W - 0.8, hood_h, L - cab - 0.4), (0, floor + hood_h / 2, -cab / 2 - 0.2), body),
            mesh("box", (W - 0.7, 0.2, L - cab - 0.6), (0, floor + hood_h + 0.1, -cab / 2 - 0.2), roof),
            mesh("box", (W + 0.04, 0.9, cab - 1.2), (0, floor + hull_h * 0.66, L / 2 - cab / 2), glass),
            mesh("box", (W - 0.6, 0.9, 0.06), (0, floor + hull_h * 0.66, L / 2 + 0.02), glass),
            mesh("box", (W + 0.05, 0.25, cab + 0.02), (0, floor + 0.3, L / 2 - cab / 2), trim),
            mesh("box", (W - 0.75, 0.25, L - cab - 0.38), (0, floor + 0.3, -cab / 2 - 0.2), trim),
            mesh("box", (W - 1.0, 0.5, 0.3), (0, floor + hood_h - 0.4, -L / 2 + 0.2), trim),
        ]
        if style == "mountain":  # a snow plough and a roof light
            parts += [
                mesh("box", (W - 0.2, 0.7, 0.6), (0, 0.65, L / 2 + 0.3), trim),
                mesh("box", (W - 1.0, 0.45, 0.5), (0, 0.55, L / 2 + 0.75), trim),
                mesh("box", (0.6, 0.3, 0.4), (0, H + 0.45, L / 2 - 0.8), light),
            ]
    else:  # bullet: a long low hull and a stepped nose
        nose = 3.2
        parts += [
            mesh("box", (W, hull_h - 0.3, L - nose), (0, floor + (hull_h - 0.3) / 2, -nose / 2), body),
            mesh("box", (W - 0.3, hull_h - 0.9, nose * 0.55), (0, floor + (hull_h - 0.9) / 2, L / 2 - nose * 0.725), body),
            mesh("box", (W - 0.9, hull_h - 1.7, nose * 0.45), (0, floor + (hull_h - 1.7) / 2, L / 2 - nose * 0.225), body),
            mesh("box", (W - 0.5, 0.6, 0.9), (0, floor + hull_h - 1.05, L / 2 - nose + 0.1), glass),
            mesh("box", (W + 0.04, 0.7, L - nose - 1.5), (0, floor + hull_h * 0.6, -nose / 2), glass),
            mesh("box", (W + 0.05, 0.3, L - 0.56), (0, floor + 0.35, -0.3), trim),
            mesh("box", (W - 0.5, 0.25, L - nose - 0.6), (0, H - 0.15, -nose / 2), roof),
        ]
    for x in (-1, 1):
        parts.append(mesh("box", (0.4, 0.28, 0.08), (x * (W / 2 - 0.55), floor + 0.35, L / 2 + 0.05), light))
    return parts


def train_template(t):
    L, W, H = t["length"], t["width"], t["height"]
    axle_z = [L / 2 - 3.0, L / 2 - 1.8, -(L / 2 - 1.8), -(L / 2 - 3.0)]
    body = obj("Body", components=[
        comp("Animator", parameters={"Crashed": 0}, clips=[
            {"name": "Running", "parameter": "Crashed", "value": 0, "duration": 0.2, "property": "rotation",
             "from": [0, 0, 0], "to": [0, 0, 0]},
            {"name": "CrashTipLeft", "parameter": "Crashed", "value": 1, "duration": 0.5, "property": "rotation",
             "from": [0, 0, 0], "to": [0, 0, 14]},
            {"name": "CrashTipRight", "parameter": "Crashed", "value": 2, "duration": 0.5, "property": "rotation",
             "from": [0, 0, 0], "to": [0, 0, -14]},
            {"name": "CrashJackknife", "parameter": "Crashed", "value": 3, "duration": 0.6, "property": "rotation",
             "from": [0, 0, 0], "to": [4, 16, 0]},
        ]),
        *train_body(t),
    ], children=[wheels((-0.75, 0.75), axle_z, 0.72, 0.9, 0.22)])
    # Just ahead of the box, so the look-ahead ray starts outside the train, and low
    # enough that the ray meets a car (the lowest vehicle is 1.5 units tall).
    smoke_z, smoke_y = L / 2 + 0.8, 1.0
    return obj(t["name"], tag="Player", comment=(
        "Generated by tools/build_gameplay.py from assets/data/trains.json. The train's root: driving behaviour, "
        "path follower (speed 0 until the run starts), engine sound and its solid box; Body carries the crash "
        "animations; Smoke (shown after a crash) also aims the traffic look-ahead ray."),
        components=[
            comp("PlayerControls", protectionShield=["/Shield", "/ShieldSparkle"], hornClip=HORN, crashClip=CRASH,
                 skidClip_2=SKID, smokeParticles="/Smoke", maxSpeed=n3(t["maxSpeed"])),
            comp("PathFollower", speed=0, loopMode="none", orientToPath=True, heightOffset=0),
            comp("AudioSource", clip=ENGINE, volume=0.35, pitch=1.5, loop=True, spatialBlend=0,
                 playOnActivate=True),
            collider_box((W, H, L), (0, H / 2, 0), False),
        ],
        children=[
            body,
            obj("Shield", active=False, components=[
                mesh("sphere", (W + 2.6, H + 2.4, L + 3.0), (0, H / 2, 0), "#5ec8f055")]),
            obj("ShieldSparkle", active=False, position=(0, H / 2, 0), components=[
                comp("ParticleSystem", loop=True, duration=1, rate=30, lifetime=0.8, speed=1.5, size=0.25, spread=180,
                     color="#a0e9ffcc", endColor="#ffffff00", maxParticles=40)]),
            obj("Smoke", active=False, position=(0, smoke_y, smoke_z), components=[
                comp("ParticleSystem", loop=True, duration=1, rate=24, lifetime=1.8, speed=1.2, size=1.4, spread=35,
                     color="#5c5c5ccc", endColor="#bdbdbd00", gravity=-2.5, maxParticles=60)]),
        ])


# ---- road vehicles ---------------------------------------------------------------------

VEHICLE_STYLES = ("car", "van", "bus", "truck", "pickup", "tractor")


def read_vehicles():
    r = load_json("assets/data/vehicles.json")
    r.keys({"vehicles"})
    out = {}
    for v in r.items("vehicles"):
        v.keys({"name", "file", "style", "length", "width", "height", "color"})
        row = {"name": v.text("name"), "file": v.text("file"), "style": v.text("style", choices=VEHICLE_STYLES),
               "length": v.num("length", lo=1, hi=20), "width": v.num("width", lo=1, hi=4),
               "height": v.num("height", lo=1, hi=5), "color": v.color("color")}
        if row["name"] in out:
            v.fail(f'the name "{row["name"]}" is used twice', "name")
        out[row["name"]] = row
    return out


def vehicle_template(v):
    L, W, H, c = v["length"], v["width"], v["height"], v["color"]
    glass, dark = "#22333b", "#2b2b2b"
    style = v["style"]
    wheel_d = 0.7 if style in ("car", "van", "pickup") else 1.0
    lift = wheel_d * 0.55
    if style == "car":
        parts = [mesh("box", (W, 0.6, L), (0, lift + 0.3, 0), c),
                 mesh("box", (W - 0.2, H - lift - 0.6, L * 0.5), (0, lift + 0.6 + (H - lift - 0.6) / 2, -L * 0.05), glass),
                 mesh("box", (W - 0.3, 0.08, L * 0.48), (0, H - 0.02, -L * 0.05), c)]
    elif style == "van":
        parts = [mesh("box", (W, H - lift, L - 0.8), (0, lift + (H - lift) / 2, -0.4), c),
                 mesh("box", (W, (H - lift) * 0.55, 0.9), (0, lift + (H - lift) * 0.275, L / 2 - 0.45), c),
                 mesh("box", (W - 0.2, 0.7, 0.06), (0, H - 0.8, L / 2 - 0.78), glass)]
    elif style == "bus":
        parts = [mesh("box", (W, H - lift, L), (0, lift + (H - lift) / 2, 0), c),
                 mesh("box", (W + 0.04, 0.8, L - 1.6), (0, H - 0.9, -0.4), glass),
                 mesh("box", (W - 0.3, 1.0, 0.06), (0, H - 1.0, L / 2 + 0.02), glass),
                 mesh("box", (W - 0.2, 0.12, L - 0.4), (0, H + 0.06, 0), "#e9ecef")]
    elif style == "truck":
        cab = 2.4
        parts = [mesh("box", (W, H - lift - 0.5, cab), (0, lift + (H - lift - 0.5) / 2, L / 2 - cab / 2), c),
                 mesh("box", (W - 0.2, 0.7, 0.06), (0, H - 1.2, L / 2 + 0.02), glass),
                 mesh("box", (W, H - lift, L - cab - 0.3), (0, lift + (H - lift) / 2, -cab / 2 - 0.15), "#dee2e6")]
    elif style == "pickup":
        cab = L * 0.45
        parts = [mesh("box", (W, 0.7, L), (0, lift + 0.35, 0), c),
                 mesh("box", (W - 0.1, H - lift - 0.7, cab), (0, lift + 0.7 + (H - lift - 0.7) / 2, L * 0.1), c),
                 mesh("box", (W + 0.02, 0.5, cab - 0.4), (0, H - 0.35, L * 0.1), glass),
                 mesh("box", (W - 0.3, 0.3, L - cab - 0.4), (0, lift + 0.85, -L / 2 + (L - cab) / 2), dark)]
    else:  # tractor
        parts = [mesh("box", (W - 0.8, 1.0, L), (0, lift + 0.3, 0), c),
                 mesh("box", (W - 0.4, H - lift - 1.0, L * 0.4), (0, lift + 0.8 + (H - lift - 1.0) / 2, -L * 0.2), glass),
                 mesh("box", (W - 0.3, 0.1, L * 0.45), (0, H, -L * 0.2), c)]
    parts.append(mesh("box", (W - 0.4, 0.2, 0.06), (0, lift + 0.35, L / 2 + 0.02), "#fff3b0"))
    axles = (L / 2 - 0.9 - wheel_d / 2, -(L / 2 - 0.9 - wheel_d / 2))
    body = obj("Collision", tag="Traffic", components=[
        collider_box((W, H, L), (0, H / 2, 0), True),
        comp("TrafficVeh"),
        comp("Animator", parameters={"Crashed": 0}, clips=[
            {"name": "Driving", "parameter": "Crashed", "value": 0, "duration": 0.1, "property": "rotation",
             "from": [0, 0, 0], "to": [0, 0, 0]},
            {"name": "CrashRoll", "parameter": "Crashed", "value": 1, "duration": 0.6, "property": "rotation",
             "from": [0, 0, 0], "to": [0, 0, 70]},
            {"name": "CrashSpin", "parameter": "Crashed", "value": 2, "duration": 0.8, "property": "rotation",
             "from": [0, 0, 0], "to": [0, 150, 0]},
        ]),
        *parts,
    ], children=[wheels((-(W / 2 - 0.1), W / 2 - 0.1), axles, wheel_d / 2, wheel_d, 0.3)])
    return obj(v["name"], comment=(
        "Generated by tools/build_gameplay.py from assets/data/vehicles.json. A road vehicle: the root follows its "
        "road (looping) and carries the figure state; Collision is what the train meets."),
        components=[
            comp("PathFollower", speed=0, loopMode="loop", orientToPath=True, heightOffset=0),
            comp("Animator", parameters={"SetAnimInt": 0}, clips=[
                {"name": "Drive", "parameter": "SetAnimInt", "value": 0, "duration": 1, "loop": True, "property": "none"},
                {"name": "Crawl", "parameter": "SetAnimInt", "value": 1, "duration": 1, "loop": True, "property": "none"},
            ]),
        ], children=[body])


# ---- scenery -----------------------------------------------------------------------------

def read_scenery():
    r = load_json("assets/data/scenery.json")
    r.keys({"kinds"})
    kinds = {}
    for name, k in r.entries("kinds"):
        k.keys({"radius", "parts"})
        parts = []
        for p in k.items("parts"):
            p.keys({"shape", "size", "offset", "color"})
            parts.append(mesh(p.text("shape", choices=("box", "cylinder", "sphere")), p.vec("size", 3),
                              p.vec("offset", 3, [0, 0, 0]), p.color("color")))
        kinds[name] = {"radius": k.num("radius", lo=0), "parts": parts}
    return kinds


def scenery_template(name, kind):
    return obj(name, comment="Generated by tools/build_gameplay.py from assets/data/scenery.json.",
               components=kind["parts"])


# ---- levels ------------------------------------------------------------------------------

def read_loot_value(kind, where):
    r = load_json(f"assets/templates/loot/{kind}.json")
    for c in r.value.get("components", []):
        if c.get("type") == "LootObject":
            return int(c.get("lootValueMin", 0))
    where.fail(f'templates/loot/{kind}.json has no LootObject')


def read_levels(trains, vehicles, scenery):
    r = load_json("assets/levels/levels.json")
    r.keys({"chapters", "levels"})
    chapters = {}
    for cid, c in r.entries("chapters"):
        c.keys({"title", "bend", "wave", "vehicles", "scenery", "look"})
        look = c.at("look")
        look.keys({"sky", "ground", "ballast", "sleeper", "rail", "road", "platform", "station", "roof", "sun"})
        sun = look.at("sun")
        sun.keys({"color", "intensity", "ambient", "fogStart", "fogEnd", "rotation"})
        ch = {
            "id": cid, "title": c.text("title"), "bend": c.num("bend", lo=0, hi=80), "wave": c.num("wave", lo=100),
            "vehicles": [], "scenery": [],
            "look": {k: look.color(k) for k in ("sky", "ground", "ballast", "sleeper", "rail", "road", "platform",
                                                 "station", "roof")},
            "sun": {"color": sun.vec("color", 3), "intensity": sun.num("intensity", lo=0),
                    "ambient": sun.vec("ambient", 3), "fogStart": sun.num("fogStart", lo=0),
                    "fogEnd": sun.num("fogEnd", lo=0), "rotation": sun.vec("rotation", 3)},
        }
        vs = c.at("vehicles")
        if not isinstance(vs.value, list) or not vs.value:
            vs.fail("expected a list of vehicle names")
        for i, v in enumerate(vs.value):
            if v not in vehicles:
                vs.fail(f'no vehicle "{v}" in assets/data/vehicles.json', i)
            ch["vehicles"].append(v)
        for s in c.items("scenery", []):
            s.keys({"kind", "per100", "near", "far"})
            kind = s.text("kind")
            if kind not in scenery:
                s.fail(f'no scenery kind "{kind}" in assets/data/scenery.json', "kind")
            near = s.num("near", lo=0)
            ch["scenery"].append({"kind": kind, "per100": s.num("per100", lo=0), "near": near,
                                  "far": s.num("far", lo=near)})
        chapters[cid] = ch

    levels = []
    loot_values = {}
    for i, lv in enumerate(r.items("levels")):
        lv.keys({"level", "chapter", "length", "seed", "bend", "wave", "stations", "crossings", "coins"})
        if lv.num("level", integer=True) != i:
            lv.fail(f"levels are listed in order: expected level {i}", "level")
        cid = lv.text("chapter")
        if cid not in chapters:
            lv.fail(f'no chapter "{cid}"', "chapter")
        ch = chapters[cid]
        L = lv.num("length", lo=600, hi=20000)
        level = {"n": i, "path": lv.path, "chapter": ch, "length": L, "seed": lv.num("seed", integer=True),
                 "bend": lv.num("bend", ch["bend"], 0, 80), "wave": lv.num("wave", ch["wave"], 100),
                 "stations": [], "crossings": [], "coins": []}
        for s in lv.items("stations", []):
            s.keys({"at", "name", "approach", "side"})
            level["stations"].append({"at": s.num("at", lo=0, hi=1), "name": s.text("name"),
                                      "approach": s.num("approach", 40, 15, 120),
                                      "side": s.text("side", "right", ("left", "right")), "where": s})
        for c in lv.items("crossings", []):
            c.keys({"at", "vehicles", "speed", "spawnTime", "from", "phase"})
            kinds = []
            vv = c.at("vehicles")
            if isinstance(vv.value, int) and not isinstance(vv.value, bool) and vv.value > 0:
                kinds = None
                count = vv.value
            elif isinstance(vv.value, list) and vv.value:
                for j, name in enumerate(vv.value):
                    if name not in vehicles:
                        vv.fail(f'no vehicle "{name}" in assets/data/vehicles.json', j)
                    kinds.append(name)
                count = len(kinds)
            else:
                c.fail("expected a count (1 or more) or a list of vehicle names", "vehicles")
            level["crossings"].append({
                "at": c.num("at", lo=0, hi=1), "count": count, "kinds": kinds,
                "speed": c.num("speed", 20, 4, 60), "spawnTime": c.num("spawnTime", 5, 2, 30, integer=True),
                "from": c.text("from", "", ("left", "right")) or None,
                "phase": c.num("phase", -1, 0.05, 0.95) if c.has("phase") else None, "where": c})
        for c in lv.items("coins", []):
            c.keys({"at", "count", "spacing", "kind"})
            kind = c.text("kind", "coin")
            if kind not in loot_values:
                if not (ROOT / f"assets/templates/loot/{kind}.json").exists():
                    c.fail(f"no template templates/loot/{kind}.json", "kind")
                loot_values[kind] = read_loot_value(kind, c)
            level["coins"].append({"at": c.num("at", lo=0, hi=1), "count": c.num("count", lo=1, hi=100, integer=True),
                                   "spacing": c.num("spacing", 8, 2, 100), "kind": kind, "value": loot_values[kind],
                                   "where": c})
        levels.append(level)
    if len(levels) < 21:
        r.fail(f"the game has levels 0 to 20; {len(levels)} are described", "levels")
    return levels


def level_trains(n, trains):
    """The trains a level can be played with: the table's, or any for the trial level."""
    if n in LEVEL_TRAIN:
        return [LEVEL_TRAIN[n]]
    seen, out = set(), []
    for i, t in enumerate(trains):
        key = (t["length"], t["width"], t["maxSpeed"])
        if key not in seen:
            seen.add(key)
            out.append(i)
    return out


def smooth01(x):
    x = max(0.0, min(1.0, x))
    return x * x * (3 - 2 * x)


def make_track(level):
    """Control points of the level's track, finish at the origin heading +z."""
    L = level["length"]
    total = L + RUN_OUT
    zones = [(0.0, 140.0), (L - 170.0, total)]
    for s in level["stations"]:
        stop = s["at"] * L
        zones.append((stop - s["approach"] - 80.0, stop + 35.0))
    for c in level["crossings"]:
        zones.append((c["at"] * L - 45.0, c["at"] * L + 45.0))
    rng = random.Random(level["seed"] * 7919 + 17)
    wave, bend = level["wave"], math.radians(level["bend"])
    waves = [(wave, 1.0, rng.uniform(0, 2 * math.pi)), (wave * 0.57, 0.5, rng.uniform(0, 2 * math.pi)),
             (wave * 0.31, 0.25, rng.uniform(0, 2 * math.pi))]
    norm = sum(w for _, w, _ in waves)
    ramp = 40.0

    def mask(s):
        dist = min((0.0 if a <= s <= b else min(abs(s - a), abs(s - b))) for a, b in zones)
        return smooth01(dist / ramp)

    steps = int(math.ceil(total))
    pos, m, p = [(0.0, 0.0, 0.0)], 0.0, (0.0, 0.0, 0.0)
    headings = []
    for k in range(steps):
        s = k + 0.5
        m += mask(s)
        h = bend * sum(w * math.sin(2 * math.pi * m / lam + ph) for lam, w, ph in waves) / norm
        headings.append(h)
        p = add(p, forward(h))
        pos.append(p)
    # Control points every CONTROL_SPACING units, with the finish as one of them.
    marks = sorted(set([x * CONTROL_SPACING for x in range(int(total // CONTROL_SPACING) + 1)] + [L, float(steps)]))
    marks = [x for x in marks if x <= steps]
    pts = []
    for x in marks:
        i = int(x)
        f = x - i
        a = pos[i]
        b = pos[min(i + 1, steps)]
        pts.append(add(a, mul(sub(b, a), f)))
    fin = pts[marks.index(L)]
    turn = -headings[min(int(L), steps - 1)]
    pts = [rotate_y(sub(q, fin), turn) for q in pts]
    spline = Spline(pts)
    return pts, spline, spline.distance_of_point(marks.index(L))


class TrackIndex:
    """Track samples in a grid, for clearance checks."""

    def __init__(self, spline, step=4.0, cell=32.0):
        self.cell = cell
        self.grid = {}
        self.samples = []
        d = 0.0
        while d <= spline.length:
            p = spline.point(d)
            self.samples.append((d, p))
            self.grid.setdefault(self._key(p), []).append((d, p))
            d += step

    def _key(self, p):
        return (int(math.floor(p[0] / self.cell)), int(math.floor(p[2] / self.cell)))

    def nearest(self, p, radius, skip=None):
        """Distance (2D) to the nearest sample within `radius`, skipping track distances in `skip`."""
        best = radius
        kx, kz = self._key(p)
        r = int(math.ceil(radius / self.cell))
        for i in range(kx - r, kx + r + 1):
            for j in range(kz - r, kz + r + 1):
                for d, q in self.grid.get((i, j), ()):
                    if skip and skip[0] <= d <= skip[1]:
                        continue
                    dd = math.hypot(q[0] - p[0], q[2] - p[2])
                    if dd < best:
                        best = dd
        return best


def simulate(spline, finish_d, stations, train):
    """A run holding the throttle from the start, frame by frame as the engine steps it.
    Returns the train's distance at the end of every frame and the frames of its events."""
    Lt = train["length"]
    top = train["maxSpeed"]
    d, speed, launched = 0.0, 0.0, 0.0
    brake, approach, release_at = False, False, None
    trace = [0.0]
    events = {"stops": [], "finish": None}
    si, platform_hit = 0, False
    f = 0
    limit = 60 * 60 * FPS
    while f < limit:
        f += 1
        front = d + Lt / 2
        if si < len(stations):
            st = stations[si]
            if not platform_hit and front >= st["platform_d"] - TRIGGER_DEPTH / 2:
                approach, platform_hit = True, True
            if front >= st["stop_d"] - TRIGGER_DEPTH / 2:
                brake, approach, speed = True, False, 0.0
                release_at = f * DT + STOPPER_HOLD
                events["stops"].append({"frame": f, "d": d})
                si, platform_hit = si + 1, False
        if events["finish"] is None and front >= finish_d - TRIGGER_DEPTH / 2:
            events["finish"] = f
            brake = True
        if f > START_FRAME:
            launched += DT if not brake else -THROTTLE_RELEASE * DT
            launched = max(0.0, min(1.0, launched))
            if approach and speed > PLATFORM_SPEED:
                launched -= PLATFORM_DRAG * DT
            if not brake:
                speed = launched * top
        if release_at is not None and f * DT >= release_at - 1e-9:
            brake, release_at = False, None
            if events["stops"]:
                events["stops"][-1]["release"] = f
        d = min(d + speed * DT, spline.length)
        trace.append(d)
        if events["finish"] is not None and f >= events["finish"] + int(FINISH_HOLD * FPS) + 2:
            break
    if events["finish"] is None:
        raise DataError("a held-throttle run never reaches the finish (is a stopper never released?)")
    return trace, events


def occupancy(trace, c, half):
    """First and last frame in which the train's centre is within `half` of distance `c`."""
    lo = bisect.bisect_left(trace, c - half)
    hi = bisect.bisect_right(trace, c + half) - 1
    return lo, max(lo, hi)


def plan_crossing(level, crossing, spline, runs, trains, vehicles, rng):
    """Chooses the road's side, start and length so that every held-throttle run of the
    level passes between two vehicles. Returns the road and its timing margin (s)."""
    where = crossing["where"]
    c = crossing["d"]
    s, T = crossing["speed"], crossing["spawnTime"]
    G = s * T  # road units between two vehicles
    kinds = crossing["kinds"] or [level["chapter"]["vehicles"][(k + level["seed"] + crossing["index"]) %
                                                              len(level["chapter"]["vehicles"])]
                                  for k in range(crossing["count"])]
    widths = [vehicles[k]["width"] for k in kinds]
    lengths = [vehicles[k]["length"] for k in kinds]
    windows = []  # per run: (first, last) time the train is in the way
    for ti, (trace, _) in runs.items():
        t = trains[ti]
        half = t["length"] / 2 + max(widths) / 2 + PAD
        a, b = occupancy(trace, c, half)
        windows.append((ti, a * DT, b * DT))

    def periods(R):
        """Vehicle slots on the road: one per vehicle at least, and road enough after the track."""
        return max(len(kinds), math.ceil((R + ROAD_LEAD) / G - 1e-9))

    def margin(R):
        period = periods(R)
        P = period * G / s  # seconds for one vehicle to go round: a whole number of beats
        worst = 1e9
        for ti, a, b in windows:
            tw = trains[ti]["width"]
            for k in range(len(kinds)):
                released = (START_FRAME + FPS * T * k - 1) * DT
                half = (tw / 2 + lengths[k] / 2 + PAD) / s
                first = released + R / s
                m0 = max(0, math.floor((a - first) / P) - 1)
                for m in range(m0, m0 + 4):
                    tc = first + m * P
                    gap = max(tc - half - b, a - (tc + half))
                    worst = min(worst, gap)
        return worst

    best = None
    steps = int(G / 0.25)
    if crossing["phase"] is not None and len(windows) == 1:
        _, a, b = windows[0]
        mid = (a + b) / 2
        base = mid - (START_FRAME - 1) * DT - crossing["phase"] * T
        x = (base * s - ROAD_LEAD) % G
        best = (margin(ROAD_LEAD + x), ROAD_LEAD + x)
    else:
        for i in range(steps):
            R = ROAD_LEAD + i * 0.25
            mg = margin(R)
            if best is None or mg > best[0] + 1e-9:
                best = (mg, R)
    mg, R = best
    if mg < MIN_MARGIN:
        where.fail(f"a train holding the throttle meets the traffic here (best margin {mg:.2f} s); change the "
                   "crossing's speed or spawnTime, or move it")
    Lr = periods(R) * G
    P = spline.point(c)
    h = spline.heading(c)
    # A side given in the description is kept; otherwise the seed picks one and the
    # other is tried when the first does not fit.
    sides = [crossing["from"]] if crossing["from"] else (["left", "right"] if rng.random() < 0.5 else ["right", "left"])
    problems = []
    for side in sides:
        # Vehicles from the left travel towards the track's right, and the other way round.
        direction = right(h) if side == "left" else mul(right(h), -1)
        start = sub(P, mul(direction, R))
        end = add(start, mul(direction, Lr))
        problem = road_problem(level, start, direction, Lr, R, c)
        if problem is None:
            return {"start": start, "end": end, "heading": heading_of(direction), "length": Lr, "at": R,
                    "kinds": kinds, "margin": mg, "side": side, "point": P}
        problems.append(f"from the {side}: {problem}")
    where.fail("no road fits: " + "; ".join(problems))


def road_problem(level, start, direction, Lr, R, c):
    index = level["index"]
    x = 0.0
    while x <= Lr:
        if abs(x - R) > 30.0:
            q = add(start, mul(direction, x))
            if index.nearest(q, ROAD_CLEARANCE, (c - 60.0, c + 60.0)) < ROAD_CLEARANCE:
                return f"it comes within {ROAD_CLEARANCE:g} units of the track {x:.0f} units along the road"
            for st in level["stations"]:
                if math.hypot(q[0] - st["centre"][0], q[2] - st["centre"][2]) < 40.0:
                    return f"it runs through station \"{st['name']}\""
        x += 4.0
    for other in level["roads"]:
        a0, a1 = other["start"], other["end"]
        b0, b1 = start, add(start, mul(direction, Lr))
        if min(seg_distance_2d(b0, a0, a1), seg_distance_2d(b1, a0, a1), seg_distance_2d(a0, b0, b1),
               seg_distance_2d(a1, b0, b1)) < 10.0 or segments_cross(a0, a1, b0, b1):
            return "it meets the road of another crossing"
    return None


def segments_cross(a0, a1, b0, b1):
    def orient(p, q, r):
        return (q[0] - p[0]) * (r[2] - p[2]) - (q[2] - p[2]) * (r[0] - p[0])
    return (orient(a0, a1, b0) * orient(a0, a1, b1) < 0) and (orient(b0, b1, a0) * orient(b0, b1, a1) < 0)


def check_layout(level):
    """Refuses features that overlap or sit where they cannot work."""
    L = level["length"]
    spans = []
    for s in level["stations"]:
        stop = s["at"] * L
        if stop - s["approach"] < 200.0:
            s["where"].fail("a station this near the start leaves the train no room to reach speed", "at")
        if stop > L - 200.0:
            s["where"].fail("a station this near the finish runs into the final approach", "at")
        spans.append((stop - s["approach"] - 60.0, stop + 30.0, s["where"], "station"))
    for c in level["crossings"]:
        d = c["at"] * L
        if d < 150.0 or d > L - 60.0:
            c["where"].fail("a crossing must be at least 150 units after the start and 60 before the finish", "at")
        spans.append((d - 30.0, d + 30.0, c["where"], "crossing"))
    spans.sort(key=lambda x: x[0])
    for a, b in zip(spans, spans[1:]):
        if b[0] < a[1]:
            b[2].fail(f"this {b[3]} overlaps the {a[3]} at {a[2].path}", "at")
    for row in level["coins"]:
        first = row["at"] * L
        last = first + (row["count"] - 1) * row["spacing"]
        if first < FIRST_COIN or last > L - LAST_COIN_GAP:
            row["where"].fail(f"coins run from {first:.0f} to {last:.0f}; keep them between {FIRST_COIN:g} and "
                              f"{L - LAST_COIN_GAP:.0f} (the finish pays out what has been collected)")


def place_scenery(level, spline, kinds, rng):
    items = []
    index = level["index"]
    total = spline.length
    for entry in level["chapter"]["scenery"]:
        kind = kinds[entry["kind"]]
        count = int(round(entry["per100"] * level["length"] / 100.0))
        placed, attempts = 0, 0
        while placed < count and attempts < count * 12:
            attempts += 1
            d = rng.uniform(0, total)
            side = rng.choice((-1, 1))
            lateral = rng.uniform(entry["near"], entry["far"])
            h = spline.heading(d)
            p = add(spline.point(d), mul(right(h), side * lateral))
            clear = max(entry["near"] * 0.9, kind["radius"] + 6.0)
            if index.nearest(p, clear) < clear:
                continue
            if any(seg_distance_2d(p, r["start"], r["end"]) < kind["radius"] + 6.0 for r in level["roads"]):
                continue
            if any(math.hypot(p[0] - st["centre"][0], p[2] - st["centre"][2]) < kind["radius"] + 30.0
                   for st in level["stations"]):
                continue
            if math.hypot(p[0], p[2]) < kind["radius"] + 30.0:  # the finish gantry
                continue
            scale = round(rng.uniform(0.8, 1.25), 2)
            items.append(obj(None, template=f"templates/scenery/{entry['kind']}.json", position=p,
                             rotation=[0, round(rng.uniform(-180, 180), 1), 0], scale=scale))
            placed += 1
    return items


# ---- per-level objects -----------------------------------------------------------------

def build_level(level, trains, vehicles, kinds):
    n = level["n"]
    tag = f"{n:02d}"
    ch = level["chapter"]
    look = ch["look"]
    pts, spline, finish_d = make_track(level)
    level["spline"], level["finish_d"] = spline, finish_d
    level["index"] = TrackIndex(spline)
    level["roads"] = []
    L = level["length"]
    scale = finish_d / L
    check_layout(level)

    children = []
    rng = random.Random(level["seed"] * 104729 + 3)

    # Stations: where they stop the train.
    stations = []
    for k, s in enumerate(level["stations"]):
        stop_d = s["at"] * L * scale
        plat_d = stop_d - s["approach"]
        side = 1 if s["side"] == "right" else -1
        h = spline.heading(stop_d)
        centre_d = stop_d - 30.0
        centre = add(spline.point(centre_d), mul(right(h), side * 4.9))
        s.update({"stop_d": stop_d, "platform_d": plat_d, "centre": centre})
        stations.append(s)
        name = f"Station_{tag}_{k + 1}"
        building = add(spline.point(centre_d), mul(right(h), side * 13.0))
        children.append(obj(name, comment=f'Station "{s["name"]}": the approach slows the train, the stopper holds it 6 s.',
                            children=[
            obj("Plateform", tag="Plateform", position=spline.point(plat_d), rotation=rot(h),
                components=[collider_box((7, 5, TRIGGER_DEPTH), (0, 2.5, 0), True)]),
            obj("Stopper", tag="Stopper", position=spline.point(stop_d), rotation=rot(h),
                components=[collider_box((7, 5, TRIGGER_DEPTH), (0, 2.5, 0), True)]),
            obj("Platform", position=centre, rotation=rot(h), components=[
                mesh("box", (4.0, 1.0, 72), (0, 0.5, 0), look["platform"]),
                mesh("box", (0.3, 0.03, 72), (-side * 1.8, 1.01, 0), "#f4d35e"),
                mesh("box", (0.2, 3.0, 0.2), (side * 0.8, 2.5, -8), "#6c757d"),
                mesh("box", (0.2, 3.0, 0.2), (side * 0.8, 2.5, 8), "#6c757d"),
                mesh("box", (2.6, 0.2, 20), (side * 0.4, 4.1, 0), look["roof"]),
            ]),
            obj("Building", position=building, rotation=rot(h), components=[
                mesh("box", (9, 6, 18), (0, 3, 0), look["station"]),
                mesh("box", (10, 1.2, 19), (0, 6.6, 0), look["roof"]),
                mesh("box", (0.1, 2.4, 1.6), (-side * 4.52, 1.2, 0), "#3e2723"),
            ]),
            obj("Sign", position=add(building, (0, 9.2, 0)), rotation=rot(h),
                components=[comp("TextMesh", text=s["name"], color="#ffffff", size=1.1)]),
            obj("StopBoard", position=add(spline.point(stop_d), mul(right(h), side * 3.2)), rotation=rot(h),
                components=[mesh("box", (0.15, 2.2, 0.15), (0, 1.1, 0), "#6c757d"),
                            mesh("box", (0.9, 0.9, 0.08), (0, 2.4, 0), "#d62828")]),
        ]))

    # Held-throttle runs of every train the level can be played with.
    runs = {ti: simulate(spline, finish_d, stations, trains[ti]) for ti in level_trains(n, trains)}
    level["runs"] = runs

    # Crossings: road, traffic point and signs.
    for k, c in enumerate(level["crossings"]):
        c["d"] = c["at"] * L * scale
        c["index"] = k
        road = plan_crossing(level, c, spline, runs, trains, vehicles, rng)
        level["roads"].append(road)
        c["road"] = road
        name = f"Road_{tag}_{k + 1}"
        h = spline.heading(c["d"])
        P = road["point"]
        children.append(obj(name, position=road["start"], rotation=rot(road["heading"]),
                            comment=f"A road across the track; its traffic point releases a vehicle every "
                                    f"{c['spawnTime']} s at {c['speed']:g} units/s.",
                            components=[
            comp("Path", points=[[0, 0, 0], [0, 0, n3(road["length"])]]),
            comp("RoadRenderer", width=7, color=look["road"]),
            comp("TrafficManager", rotation=int(round(road["heading"])),
                 spawnTime=c["spawnTime"], speed=n3(c["speed"]),
                 veh=[f"templates/traffic/{vehicles[v]['file']}.json" for v in road["kinds"]]),
        ]))
        signs = []
        for sx, sz in ((-1, -1), (1, 1)):
            spot = add(add(P, mul(right(h), sx * 5.5)), mul(forward(h), sz * 5.5))
            signs.append(obj("Sign", position=spot, rotation=rot(h), components=[
                mesh("box", (0.2, 3.2, 0.2), (0, 1.6, 0), "#e9ecef"),
                mesh("box", (1.6, 0.35, 0.08), (0, 2.9, 0), "#d62828"),
                mesh("box", (1.6, 0.35, 0.08), (0, 2.45, 0), "#f8f9fa"),
                mesh("sphere", (0.35, 0.35, 0.35), (0, 3.35, 0), "#ff4d4d"),
            ]))
        children.append(obj(f"Crossing_{tag}_{k + 1}", children=signs))

    # Coins on the track.
    coins = []
    level["coin_list"] = []
    for row in level["coins"]:
        for i in range(row["count"]):
            d = row["at"] * L * scale + i * row["spacing"]
            level["coin_list"].append((d, row["value"]))
            coins.append(obj(None, template=f"templates/loot/{row['kind']}.json",
                             position=add(spline.point(d), (0, 1.6, 0)), rotation=rot(spline.heading(d))))
    if coins:
        children.append(obj("Coins", children=coins))

    # The finish line at the origin, heading +z.
    children.append(obj("Finish", position=(0, 0, 0), children=[
        obj("FinishLine", components=[
            collider_box((10, 6, TRIGGER_DEPTH), (0, 3, 0), True),
            comp("LevelCompleteTrigger", soundClip=FINISH_SOUND,
                 OnFinishEvent=[{"target": ".", "component": "LevelCompleteTrigger", "op": "CashCollect"}]),
        ]),
        obj("Gantry", components=[
            mesh("box", (0.5, 8, 0.5), (-5.5, 4, 0), "#e9ecef"),
            mesh("box", (0.5, 8, 0.5), (5.5, 4, 0), "#e9ecef"),
            mesh("box", (11.5, 1.4, 0.3), (0, 7.6, 0), "#212529"),
            *[mesh("box", (1.4, 0.7, 0.32), (-4.9 + 1.4 * i, 7.25 + 0.7 * (i % 2), 0),
                   "#f8f9fa") for i in range(8)],
        ]),
        obj("Banner", position=(0, 9.4, 0), components=[comp("TextMesh", text="FINISH", color="#ffe066", size=1.6)]),
        obj("Terminus", position=(-7.5, 0, 60), components=[
            mesh("box", (5, 1.0, 110), (0, 0.5, 0), look["platform"]),
            mesh("box", (9, 7, 30), (-7, 3.5, 10), look["station"]),
            mesh("box", (10, 1.4, 31), (-7, 7.7, 10), look["roof"]),
        ]),
    ]))

    # Spawn point: the track's start, facing along it.
    spawn = spline.point(0.0)
    level["spawn"] = spawn
    h0 = spline.heading(0.0)
    head = [obj(f"Track_{tag}", components=[
        comp("Path", points=[v3(p) for p in pts]),
        comp("TrackRenderer", ballastColor=look["ballast"], sleeperColor=look["sleeper"], railColor=look["rail"]),
    ]), obj(f"Spawn_{tag}", position=spawn, rotation=rot(h0))]

    # The look: sun, sky (the level's camera), ground, scenery.
    xs = [p[0] for p in pts]
    zs = [p[2] for p in pts]
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    w, dpt = max(xs) - min(xs) + 1400, max(zs) - min(zs) + 1400
    sun = ch["sun"]
    scenery = place_scenery(level, spline, kinds, rng)
    look_obj = obj("Look", comment=f'{ch["title"]}: sun and fog, ground and scenery.', children=[
        obj("Sun", rotation=[n3(x) for x in sun["rotation"]], components=[
            comp("DirectionalLight", color=sun["color"], intensity=sun["intensity"], ambient=sun["ambient"],
                 fogStart=sun["fogStart"], fogEnd=sun["fogEnd"])]),
        obj("Ground", position=(cx, -0.05, cz), components=[mesh("plane", (w, 1, dpt), (0, 0, 0), look["ground"])]),
        obj("Scenery", children=scenery),
    ])
    camera = obj("Camera", position=add(add(spawn, mul(forward(h0), -CAMERA_DISTANCE)), (0, CAMERA_HEIGHT, 0)),
                 rotation=rot(h0), components=[
        comp("Camera", fieldOfView=60, nearClip=0.3, farClip=1500, clearColor=look["sky"]),
        comp("FollowCamera", targetTag="Player", distance=CAMERA_DISTANCE, height=CAMERA_HEIGHT, heightDamping=2,
             rotationDamping=3),
    ])
    root = obj(f"Level_{tag}", active=False,
               comment=f'Level {n} ({ch["title"]}): {L:g} units, {len(stations)} station(s), '
                       f'{len(level["crossings"])} crossing(s). Held inactive; the level setup activates the one played.',
               children=[look_obj, camera, *head, *children])
    return root


# ---- the rest of the gameplay scene ------------------------------------------------------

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


def screens():
    hud = obj("HUD", comment="The in-level display for now: the run's cash and the throttle over the lower right.",
              components=[comp("Canvas", referenceSize=[720, 1280], drawing=True, sortOrder=0)], children=[
        obj("Money", components=[rect((1, 0), size=(320, 72), position=(-24, 24), pivot=(1, 0)),
                                 comp("Text", text="0", fontSize=44, color="#ffe066", alignment=2)]),
        obj("Throttle", components=[rect((0.5, 0.5), (1, 1)), comp("Image", color="#ffffff14"),
                                    comp("AxisHoldButton", axis="Horizontal", value=1)],
            children=[obj("Label", components=[rect((0.5, 1), size=(320, 60), position=(0, -40), pivot=(0.5, 1)),
                                               comp("Text", text="HOLD TO DRIVE", fontSize=28, color="#ffffffb0")])]),
    ])
    done = "/LevelComplete/Panel"
    complete = obj("LevelComplete", comment="Shown 3 s after the finish; pays the run's cash at the finish.",
                   components=[
        comp("Canvas", referenceSize=[720, 1280], drawing=False, sortOrder=10),
        comp("LevelCompleteCanvas", levelNum=f"{done}/Banner", TotalcashTxt=f"{done}/Balance",
             levelCash=f"{done}/CashEarned", currentLevel=f"{done}/Levels/Current", targetLevel=f"{done}/Levels/Next"),
    ], children=[
        obj("Backdrop", components=[rect((0, 0), (1, 1)), comp("Image", color="#0b132bcc")]),
        obj("Panel", components=[rect((0.08, 0.05), (0.92, 0.95)), comp("Image", color="#1c2541")], children=[
            label("Banner", (0.5, 0.12), (580, 150), "Level \nClear!", 56, "#ffe066"),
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
    game_over = obj("GameOver", comment="Shown 2.5 s after a crash with the revive offer; declining freezes the game.",
                    components=[
        comp("Canvas", referenceSize=[720, 1280], drawing=False, sortOrder=11),
        comp("LevelFailCanvas", reviveBox=f"{over}/ReviveBox", TotalcashTxt=f"{over}/Balance",
             levelCash=f"{over}/CashEarned", currentLevel=f"{over}/Levels/Current", targetLevel=f"{over}/Levels/Next"),
    ], children=[
        obj("Backdrop", components=[rect((0, 0), (1, 1)), comp("Image", color="#2b0a0acc")]),
        obj("Panel", components=[rect((0.08, 0.05), (0.92, 0.95)), comp("Image", color="#3d1f1f")], children=[
            label("Title", (0.5, 0.09), (580, 90), "TRAIN CRASHED", 52, "#ff6b6b"),
            level_rows(0.2),
            label("CashEarned", (0.5, 0.29), (560, 50), "", 34, "#ffe066"),
            label("Balance", (0.5, 0.37), (420, 50), "", 34),
            obj("ReviveBox", active=False, components=[rect((0.1, 0.44), (0.9, 0.76)), comp("Image", color="#5a2e2e")],
                children=[
                label("Question", (0.5, 0.2), (440, 50), "REVIVE AND CARRY ON?", 30),
                button("Revive", (0.5, 0.5), (360, 64), "REVIVE", "#2a9d8f", [
                    {"target": "/GameManager", "component": "GameManager", "op": "PlayerRevive"}]),
                button("NoThanks", (0.5, 0.8), (360, 56), "NO THANKS", "#6c757d", [
                    {"target": "/GameOver", "component": "LevelFailCanvas", "op": "NoReward"}], 26),
            ]),
            button("Restart", (0.5, 0.84), (420, 64), "RESTART", "#e76f51", [
                {"target": "/GameOver", "component": "LevelFailCanvas", "op": "OnRestart"}]),
            button("MainMenu", (0.5, 0.94), (420, 56), "MAIN MENU", "#577590", [
                {"target": "/GameOver", "component": "LevelFailCanvas", "op": "OnMainMenu"}], 26),
        ]),
    ])
    return [hud, complete, game_over]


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
            comment="Every level's finish line is at the origin: the finish effects appear here, beside the line."),
        *roots,
        *screens(),
    ]
    return {"comment": "Generated by tools/build_gameplay.py from assets/levels/levels.json; edit the description, "
                       "not this file.", "objects": objects}


# ---- scenario scripts --------------------------------------------------------------------

def expect(read, **cmp):
    e = {"read": read}
    e.update(cmp)
    return {"expect": e}


def player_field(field, component="PlayerControls"):
    return {"field": field, "object": {"tag": "Player"}, "component": component}


def canvas_drawing(path):
    return {"field": "drawing", "object": path, "component": "Canvas"}


def run_scenario(level, trains):
    n = level["n"]
    ti = LEVEL_TRAIN.get(n, 0)
    train = trains[ti]
    _, ev = level["runs"][ti]
    spline = level["spline"]
    tag = f"{n:02d}"
    stop = ev["stops"][0]
    stop_pos = spline.point(stop["d"])
    finish_frame = ev["finish"]
    coins = sum(v for d, v in level["coin_list"])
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
        expect(player_field("currentSpeed", "PathFollower"), near=train["maxSpeed"], tolerance=1,
               comment="a second of full throttle reaches top speed"),
        {"run_until": {"read": player_field("brake"), "equals": True},
         "timeout": round((stop["frame"] - 2 * FPS) * DT + 4, 1), "comment": "the train reaches the first stopper"},
        expect({"position": {"tag": "Player"}}, near=v3(stop_pos), tolerance=1.5,
               comment="its front at the stopper of the level's first station"),
        expect(player_field("currentSpeed", "PathFollower"), equals=0),
        expect(player_field("triggercheck"), equals=False),
        {"run": 5.8},
        expect(player_field("brake"), equals=True),
        expect({"position": {"tag": "Player"}}, near=v3(stop_pos), tolerance=1.5, comment="held for 6 s"),
        {"run_until": {"read": player_field("brake"), "equals": False}, "timeout": 0.5},
        {"run_until": {"read": canvas_drawing("/LevelComplete"), "equals": True},
         "timeout": round((finish_frame + FINISH_HOLD * FPS - stop["release"]) * DT + 10, 1),
         "comment": "finish, then the level-complete screen 3 s later"},
        expect(canvas_drawing("/HUD"), equals=False),
        expect(canvas_drawing("/GameOver"), equals=False, comment="no crash on the way"),
        expect(player_field("enabled", "BoxCollider"), equals=True),
        expect({"store": "LevelUnlocked"}, equals=n + 1),
        expect({"timeScale": True}, equals=0),
        expect({"activeSelf": f"/Level_{tag}/Finish/FinishLine"}, equals=False, comment="the finish fires once"),
        expect({"field": "totalMoney", "object": {"type": "LootManager"}}, equals=coins + 100,
               comment=f"every coin on the track ({coins}) and the finish cash (100)"),
        expect({"text": "/HUD/Money"}, equals=f"${coins + 100}"),
        expect({"store": "Currency"}, equals=coins, comment="paid at the finish, before the finish cash arrives"),
        expect({"text": "/LevelComplete/Panel/Banner"}, equals=f"Level {n} \nClear!"),
        expect({"text": "/LevelComplete/Panel/Levels/Current"}, equals=str(n)),
        expect({"text": "/LevelComplete/Panel/Levels/Next"}, equals=str(n + 1)),
        expect({"text": "/LevelComplete/Panel/CashEarned"}, equals=str(coins)),
        expect({"count": {"name": "Firework(Clone)"}}, greater=0, comment="fireworks over the finish"),
        {"click": "/LevelComplete/Panel/DoubleCash"},
        expect({"store": "Currency"}, equals=coins + coins + 100, comment="the run's cash once more"),
        expect({"field": "interactable", "object": "/LevelComplete/Panel/DoubleCash", "component": "Button"},
               equals=False, comment="the double-cash control works once"),
        expect({"log": "did not load"}, equals=False),
    ]
    return {
        "comment": (f"Generated by tools/build_gameplay.py from assets/levels/levels.json. Level {n} played "
                    f"holding the throttle from the start with train {ti} ({train['name']}): it spawns on the level's "
                    "track, starts after 1 s, stops 6 s at the first station and reaches the level-complete screen "
                    "without meeting the traffic."),
        "fps": FPS, "steps": steps}


def crash_scenario(level, trains):
    """Level 1: a vehicle is put in the train's way, the train crashes, revives, crashes
    again and the player declines: the game-over screen's controls do their jobs."""
    n = level["n"]
    ti = LEVEL_TRAIN.get(n, 0)
    train = trains[ti]
    trace, _ = level["runs"][ti]
    spline = level["spline"]
    seen_frame = 3 * FPS
    ahead = spline.point(trace[seen_frame] + train["length"] / 2 + 12.0)
    hit_frame = seen_frame + 1
    first = spline.point(trace[hit_frame] + 2.0)
    # The train runs on for 0.5 s of real time after the contact, then every tween halts.
    halt = trace[min(hit_frame + 1 + FPS // 2, len(trace) - 1)]
    body = f"/{train['name']}(Clone)/Body"
    smoke = f"/{train['name']}(Clone)/Smoke"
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
        {"run": 2.3},
        expect(canvas_drawing("/GameOver"), equals=False),
        {"run_until": {"read": canvas_drawing("/GameOver"), "equals": True}, "timeout": 0.5,
         "comment": "the game-over screen 2.5 s after the contact"},
        expect({"active": "/GameOver/Panel/ReviveBox"}, equals=True),
        expect(canvas_drawing("/HUD"), equals=False),
        expect({"field": "gameStarted", "object": {"type": "GameManager"}}, equals=False),
        expect({"position": {"tag": "Player"}}, near=v3(spline.point(halt)), tolerance=3,
               comment="the train halted 0.5 s after the contact"),
        {"click": "/GameOver/Panel/ReviveBox/Revive"},
        expect(canvas_drawing("/GameOver"), equals=False),
        expect(canvas_drawing("/HUD"), equals=True),
        expect({"field": "gameStarted", "object": {"type": "GameManager"}}, equals=True),
        expect({"anim": body, "param": "Crashed"}, equals=0),
        expect(player_field("enabled", "BoxCollider"), equals=True),
        expect({"active": smoke}, equals=False),
        {"set": {"position": {"type": "TrafficVeh"}}, "value": v3(spline.point(halt + 2.0)),
         "comment": "a second vehicle in the way, where the train stands"},
        {"frames": 1},
        expect(player_field("enabled", "BoxCollider"), equals=False, comment="the second crash"),
        {"run_until": {"read": canvas_drawing("/GameOver"), "equals": True}, "timeout": 3},
        {"click": "/GameOver/Panel/ReviveBox/NoThanks"},
        expect({"timeScale": True}, equals=0, comment="declining freezes the game"),
        expect({"listener": "paused"}, equals=True),
        expect({"active": "/GameOver/Panel/ReviveBox"}, equals=False),
        expect({"store": "Currency"}, equals=500, comment="no coins were reached: nothing is paid"),
        expect({"text": "/GameOver/Panel/CashEarned"}, equals="$0   CASH EARNED"),
        expect({"text": "/GameOver/Panel/Balance"}, equals="500"),
        expect({"text": "/GameOver/Panel/Levels/Current"}, equals=str(n)),
        {"click": "/GameOver/Panel/MainMenu", "frames": 2},
        expect({"scene": True}, equals="MainMenu"),
    ]
    first_coin = min(d for d, v in level["coin_list"])
    if first_coin - 2 < halt + train["length"] / 2 + 5:
        raise DataError(f"level {n}: the crash scenario assumes no coin before {halt:.0f} units")
    return {
        "comment": (f"Generated by tools/build_gameplay.py from assets/levels/levels.json. Level {n}: a vehicle is put "
                    "in the train's way, the train crashes and the game-over screen offers the revive; the revive "
                    "restores the train; a second crash is declined, which freezes the game and pays the run's cash; "
                    "the main-menu control leaves the level."),
        "fps": FPS, "steps": steps}


# ---- output --------------------------------------------------------------------------------

def summary(levels, trains):
    lines = []
    for lv in levels:
        times = []
        for ti, (_, ev) in sorted(lv["runs"].items()):
            times.append(f"train {ti} {ev['finish'] * DT:.0f} s")
        margins = ", ".join(f"{c['road']['margin']:.1f}" for c in lv["crossings"])
        coins = sum(v for d, v in lv["coin_list"])
        lines.append(f"level {lv['n']:2d} {lv['chapter']['id']:8s} {lv['finish_d']:6.0f} units  "
                     f"{len(lv['stations'])} stations  {len(lv['crossings'])} crossings (margins {margins} s)  "
                     f"coins {coins:4d}  held run: {', '.join(times[:3])}{' ...' if len(times) > 3 else ''}")
    return "\n".join(lines)


def generate():
    trains = read_trains()
    vehicles = read_vehicles()
    kinds = read_scenery()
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
    put("assets/scenes/GamePlay.json", build_scene(levels, trains, vehicles, kinds))
    put("tests/scenarios/gameplay_level0.json", run_scenario(levels[0], trains))
    put("tests/scenarios/gameplay_level1.json", run_scenario(levels[1], trains))
    put("tests/scenarios/gameplay_crash_revive.json", crash_scenario(levels[1], trains))
    return files, summary(levels, trains)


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
