# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""The levels: tracks, stations, crossings, coins, scenery, and the held-throttle runs that time them."""

import bisect
import math
import random

from .data import ROOT, DataError, load_json
from .geometry import *
from .rules import *
from .effects import dust, speed_streaks
from .flock import flock
from .roster import train_tail
from .scene import *
from .halts import read_halt
from .lineside import ROAD_STOP_LINE, build_siding, build_yard, line_side_style
from .stations import build_station, check_stop_clear
from .tutorial import lesson_holds, read_lessons, tutorial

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
        c.keys({"title", "bend", "wave", "vehicles", "scenery", "look", "halt", "headlights"})
        look = c.at("look")
        look.keys({"sky", "ground", "ballast", "sleeper", "rail", "road", "platform", "station", "roof", "sun",
                   "backdrop", "terrain", "lineside"})
        sun = look.at("sun")
        sun.keys({"color", "intensity", "ambient", "fogStart", "fogEnd", "rotation"})
        ch = {
            "id": cid, "title": c.text("title"), "bend": c.num("bend", lo=0, hi=80), "wave": c.num("wave", lo=100),
            "vehicles": [], "scenery": [], "halt": read_halt(c), "headlights": c.flag("headlights", False),
            "look": {k: look.color(k) for k in ("sky", "ground", "ballast", "sleeper", "rail", "road", "platform",
                                                 "station", "roof")},
            "sun": {"color": sun.vec("color", 3), "intensity": sun.num("intensity", lo=0),
                    "ambient": sun.vec("ambient", 3), "fogStart": sun.num("fogStart", lo=0),
                    "fogEnd": sun.num("fogEnd", lo=0), "rotation": sun.vec("rotation", 3)},
        }
        bd = look.at("backdrop")
        bd.keys({"horizon", "sunSize", "clouds", "cloudColor", "hills", "hillHeight", "skyline"})
        ch["backdrop"] = {"horizon": bd.color("horizon"), "sunSize": bd.num("sunSize", 0, 0, 30),
                          "clouds": bd.num("clouds", 0, 0, 1), "cloudColor": bd.color("cloudColor"),
                          "hillColor": bd.color("hills"), "hillHeight": bd.num("hillHeight", 3, 0, 45),
                          "skyline": bd.flag("skyline", False)}
        tr = look.at("terrain")
        tr.keys({"style", "hills", "patches"})
        patches = tr.at("patches")
        if not isinstance(patches.value, list) or len(patches.value) < 3:
            patches.fail("expected three or more colours \"#rrggbb\"")
        ch["terrain"] = {"style": tr.text("style", choices=("fields", "paving", "snow", "ripples", "gravel")),
                         "hills": tr.num("hills", 0, 0, 120), "patches": patches.value[:3]}
        ls = look.at("lineside")
        ls.keys({"edge", "edgeOffset", "edgeHeight", "edgeColor", "edgeColorB", "poleColor", "yard", "pavement"})
        ch["lineside"] = {"edge": ls.text("edge", "", ("", "hedge", "wall", "cutting", "rocks")),
                          "edgeOffset": ls.num("edgeOffset", 12, 4, 60), "edgeHeight": ls.num("edgeHeight", 1.3, 0, 20),
                          "edgeColor": ls.color("edgeColor", "#3f6b2e"), "edgeColorB": ls.color("edgeColorB", "#55843a"),
                          "poleColor": ls.color("poleColor", "#6b4f36"), "yard": ls.flag("yard", False),
                          "pavement": ls.color("pavement") if ls.has("pavement") else None}
        for i, v in enumerate(patches.value):
            if not (isinstance(v, str) and len(v) in (7, 9) and v[0] == "#"
                    and all(x in "0123456789abcdefABCDEF" for x in v[1:])):
                patches.fail('expected a colour "#rrggbb"', i)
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
    fare = read_loot_value(FARE_TEMPLATE[len("templates/loot/"):-len(".json")], r)
    for i, lv in enumerate(r.items("levels")):
        lv.keys({"level", "chapter", "length", "seed", "bend", "wave", "stations", "crossings", "coins", "lessons"})
        if lv.num("level", integer=True) != i:
            lv.fail(f"levels are listed in order: expected level {i}", "level")
        cid = lv.text("chapter")
        if cid not in chapters:
            lv.fail(f'no chapter "{cid}"', "chapter")
        ch = chapters[cid]
        L = lv.num("length", lo=600, hi=20000)
        level = {"n": i, "path": lv.path, "chapter": ch, "length": L, "seed": lv.num("seed", integer=True),
                 "bend": lv.num("bend", ch["bend"], 0, 80), "wave": lv.num("wave", ch["wave"], 100),
                 "stations": [], "crossings": [], "coins": [], "lessons": read_lessons(lv, i), "fare": fare}
        for s in lv.items("stations", []):
            s.keys({"at", "name", "approach", "side"})
            level["stations"].append({"at": s.num("at", lo=0, hi=1), "name": s.text("name"),
                                      "approach": s.num("approach", 40, 15, 120),
                                      "side": s.text("side", "right", ("left", "right")), "where": s})
        for c in lv.items("crossings", []):
            c.keys({"at", "vehicles", "speed", "spawnTime", "from", "phase", "meets"})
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
                "phase": c.num("phase", -1, 0.05, 0.95) if c.has("phase") else None,
                "meets": c.flag("meets", False), "where": c})
            if level["crossings"][-1]["meets"] and (i == 0 or level["crossings"][-1]["phase"] is not None):
                c.fail("a crossing that meets the held throttle needs one train (not the trial level) and no phase",
                       "meets")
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
    `stations` are the places that hold the train, in track order: a station (its
    platform approach slows the train, its stopper holds it 6 s) or a scripted hold
    (no approach, `hold` seconds). Returns the train's distance at the end of every
    frame and the frames of its events."""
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
            if not platform_hit and st.get("platform_d") is not None and \
                    front >= st["platform_d"] - TRIGGER_DEPTH / 2:
                approach, platform_hit = True, True
            if front >= st["stop_d"] - TRIGGER_DEPTH / 2:
                brake, approach, speed = True, False, 0.0
                release_at = f * DT + st.get("hold", STOPPER_HOLD)
                events["stops"].append({"frame": f, "d": d, "kind": st.get("kind", "station")})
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


def occupancy(trace, c, ahead, behind):
    """First and last frame in which the train's centre is within `ahead` before distance
    `c` or `behind` past it: the engine's front has reached the vehicle's path and the
    last carriage's rear has not yet left it."""
    lo = bisect.bisect_left(trace, c - ahead)
    hi = bisect.bisect_right(trace, c + behind) - 1
    return lo, max(lo, hi)


def plan_crossing(level, crossing, spline, runs, trains, vehicles, rng):
    """Chooses the road's side, start and length so that every held-throttle run of the
    level passes between two vehicles, or, at a crossing that meets the held throttle,
    so that a vehicle is square in its way. Returns the road with its timing margin (s,
    negative where it meets), the vehicle it meets and the slack a player has."""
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
        # The carriages are solid too: the train is in the way until its tail is past.
        reach = max(widths) / 2 + PAD
        a, b = occupancy(trace, c, t["length"] / 2 + reach, train_tail(t) + reach)
        windows.append((ti, a * DT, b * DT))

    def periods(R):
        """Vehicle slots on the road: one per vehicle at least, and road enough after the track."""
        return max(len(kinds), math.ceil((R + ROAD_LEAD) / G - 1e-9))

    def crossings_of(R):
        """(time, vehicle index) of every vehicle at the track near each run's window."""
        period = periods(R)
        P = period * G / s  # seconds for one vehicle to go round: a whole number of beats
        for ti, a, b in windows:
            tw = trains[ti]["width"]
            for k in range(len(kinds)):
                released = (START_FRAME + FPS * T * k - 1) * DT
                half = (tw / 2 + lengths[k] / 2 + PAD) / s
                first = released + R / s
                m0 = max(0, math.floor((a - first) / P) - 1)
                for m in range(m0, m0 + 4):
                    tc = first + m * P
                    yield max(tc - half - b, a - (tc + half)), tc, k

    def margin(R):
        return min(g for g, _, _ in crossings_of(R))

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
            # A crossing that meets the held throttle puts a vehicle square on the
            # train's path; any other keeps the widest gap.
            better = mg < best[0] - 1e-9 if best and crossing["meets"] else (best is None or mg > best[0] + 1e-9)
            if best is None or better:
                best = (mg, R)
    mg, R = best
    meet = None
    if crossing["meets"]:
        if mg > -MEET_OVERLAP:
            where.fail(f"a held-throttle train does not meet the traffic here (best overlap {-mg:.2f} s); change the "
                       "crossing's speed or spawnTime, or move it")
        g, tc, k = min(crossings_of(R))
        meet = {"time": tc, "kind": kinds[k]}
    elif mg < MIN_MARGIN:
        where.fail(f"a train holding the throttle meets the traffic here (best margin {mg:.2f} s); change the "
                   "crossing's speed or spawnTime, or move it")
    zone = max(t["width"] for t in trains) / 2 + max(lengths) / 2 + PAD
    if (R - zone) / s < WARN_TIME:
        where.fail(f"a vehicle would be due {(R - zone) / s:.1f} s after its release, before the lights could warn "
                   f"{WARN_TIME:g} s ahead; slow the traffic")
    # How exact the player has to be: the free time between two vehicles at the track
    # less the time the train (engine and carriages) takes to clear it at top speed.
    ti0, a0, b0 = windows[0]
    slack = T - max((trains[ti0]["width"] + L + 2 * PAD) / s for L in lengths) - (b0 - a0)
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
                    "kinds": kinds, "margin": mg, "side": side, "point": P, "meet": meet, "zone": zone,
                    "slack": slack}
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
            if any(seg_distance_2d(p, a, b) < clear for pts in level.get("sidings", ()) for a, b in zip(pts, pts[1:])):
                continue
            if any(math.hypot(p[0] - st["centre"][0], p[2] - st["centre"][2]) < kind["radius"] + 60.0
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

def signal_post(name, x):
    """A post beside the track before the road: a crossbuck over two lamps facing the
    oncoming train. The lit lamps (LampA, LampB) are children the signal switches."""
    lens_y, lens_z = 3.7, -0.22

    def lamp(lname, lx):
        return obj(lname, active=False, position=(lx, lens_y, lens_z), components=[
            mesh("sphere", (0.95, 0.95, 0.4), (0, 0, 0), "#ff2a1f"),
            mesh("sphere", (3.2, 3.2, 0.6), (0, 0, -0.1), "#ff3b2f55"),
            comp("PaletteTint", role="danger"),  # the player's palette may light it another colour
        ])
    return obj(name, position=(x, 0, -5.2), children=[
        obj("Post", components=[
            mesh("box", (0.26, 5.4, 0.26), (0, 2.7, 0), "#e9ecef"),
            mesh("box", (2.6, 1.1, 0.3), (0, lens_y, 0), "#1b1b1e"),
            mesh("sphere", (0.8, 0.8, 0.3), (-0.7, lens_y, lens_z), "#4a1512"),
            mesh("sphere", (0.8, 0.8, 0.3), (0.7, lens_y, lens_z), "#4a1512"),
        ]),
        obj("CrossA", position=(0, 5.0, -0.18), rotation=(0, 0, 40), components=[
            mesh("box", (2.3, 0.32, 0.06), (0, 0, 0), "#f8f9fa")]),
        obj("CrossB", position=(0, 5.0, -0.2), rotation=(0, 0, -40), components=[
            mesh("box", (2.3, 0.32, 0.06), (0, 0, 0), "#d62828")]),
        lamp("LampA", -0.7),
        lamp("LampB", 0.7),
    ])


def boom(name, x, z, turn):
    """A half barrier on the road beside the track; its pivot swings the arm from
    upright down across the road's half (the signal drives the pivot)."""
    arm = [mesh("box", (0.24, 0.24, 2.6), (0, 0, 1.3), "#f8f9fa"),
           *[mesh("box", (0.26, 0.26, 0.4), (0, 0, 0.5 + 0.8 * i), "#d62828") for i in range(3)],
           mesh("box", (0.3, 0.3, 0.5), (0, 0, -0.3), "#343a40")]
    return obj(name, position=(x, 0, z), rotation=(0, turn, 0), children=[
        obj("Stand", components=[mesh("box", (0.5, 1.1, 0.5), (0, 0.55, 0), "#495057")]),
        obj("Pivot", position=(0, 1.1, 0), rotation=(-90, 0, 0), components=arm),
    ])


def crossing_signal(level_path, name, road_name, road, h):
    """The crossing's warning: lamps on both sides of the track and four booms on the
    road, driven by the crossing's traffic point."""
    here = f"{level_path}/{name}"
    posts = [signal_post("SignalLeft", -4.4), signal_post("SignalRight", 4.4)]
    booms = [boom("BoomNearLeft", -5.4, -3.9, 0), boom("BoomNearRight", 5.4, -3.9, 0),
             boom("BoomFarLeft", -5.4, 3.9, 180), boom("BoomFarRight", 5.4, 3.9, 180)]
    return obj(name, position=road["point"], rotation=rot(h),
               comment="Warning lamps and booms: they work while a vehicle of the crossing's road is due.",
               components=[comp("CrossingSignal", traffic=f"{level_path}/{road_name}", trackAt=n3(road["at"]),
                                zone=n3(road["zone"]), warnTime=WARN_TIME,
                                lampsA=[f"{here}/{p['name']}/LampA" for p in posts],
                                lampsB=[f"{here}/{p['name']}/LampB" for p in posts],
                                booms=[f"{here}/{b['name']}/Pivot" for b in booms])],
               children=posts + booms)


def headlights_on(level):
    """In a chapter with "headlights" the train's headlamps are lit from the start."""
    if not level["chapter"]["headlights"]:
        return []
    return [obj("Headlights", comment="The train's headlamps are lit at dusk.", components=[comp("HeadlightSwitch")])]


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

    # Stations: where they stop the train, swap riders and pay the fare.
    stations = []
    for k, st in enumerate(level["stations"]):
        following = level["stations"][k + 1]["name"] if k + 1 < len(level["stations"]) else "the end of the line"
        children.append(build_station(level, k, st, spline, look, following, trains))
        stations.append(st)
    # The trial level's lessons hold the train too.
    holds = lesson_holds(level) if level["lessons"] else []
    level["holds"] = sorted(stations + holds, key=lambda x: x["stop_d"])

    # Held-throttle runs of every train the level can be played with.
    runs = {ti: simulate(spline, finish_d, level["holds"], trains[ti]) for ti in level_trains(n, trains)}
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
            comp("RoadRenderer", width=7, color=look["road"], dash=3, edgeLine=0.18, crossAt=n3(road["at"]),
                 stopLine=ROAD_STOP_LINE),
            comp("TrafficManager", rotation=int(round(road["heading"])),
                 spawnTime=c["spawnTime"], speed=n3(c["speed"]),
                 veh=[f"templates/traffic/{vehicles[v]['file']}.json" for v in road["kinds"]]),
        ]))
        if ch["lineside"]["pavement"]:
            # Town roads have pavements either side: a wider strip of paving under the road.
            children.append(obj(f"Pavement_{tag}_{k + 1}", position=road["start"], rotation=rot(road["heading"]),
                                components=[
                comp("Path", points=[[0, 0, 0], [0, 0, n3(road["length"])]]),
                comp("RoadRenderer", width=11, color=ch["lineside"]["pavement"], lineWidth=0, lift=0.008),
            ]))
        children.append(crossing_signal(f"/Level_{tag}", f"Crossing_{tag}_{k + 1}", name, road, h))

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
    check_stop_clear(level)

    # Birds lapping a circuit beside the track; the trial level's tutorial.
    children.append(flock(level))
    if level["lessons"]:
        children.append(tutorial(level))

    # The finish line at the origin, heading +z; the finish cash is staged a little
    # before it, so the run's total is complete when the finish pays it out.
    fastest = max(trains[ti]["maxSpeed"] + 50 for ti in level_trains(n, trains))
    if fastest * CASH_LEAD_SECONDS > CASH_LEAD:
        raise DataError(f"level {n}: a boosted train at {fastest} units/s would pass the finish before its cash, "
                        f"staged {CASH_LEAD:g} units ahead, is counted")
    finish = f"/Level_{tag}/Finish/FinishLine"
    cash_d = finish_d - CASH_LEAD
    children.append(obj("Finish", position=(0, 0, 0), children=[
        obj("FinishLine", components=[
            collider_box((10, 6, TRIGGER_DEPTH), (0, 3, 0), True),
            comp("LevelCompleteTrigger", soundClip=FINISH_SOUND, OnFinishEvent=[
                # The camera eases back and looks up at the fireworks, the train still in view below them.
                {"target": f"/Level_{tag}/Camera", "component": "FollowCamera", "op": "PullBack",
                 "arg": FINISH_PULL_BACK},
                {"target": f"/Level_{tag}/Camera", "component": "FollowCamera", "op": "RaiseAim",
                 "arg": FINISH_RAISE_AIM}]),
        ]),
        obj("FinishCash", position=spline.point(cash_d), rotation=rot(spline.heading(cash_d)),
            comment=f"{CASH_LEAD:g} units before the line: stages the finish cash once.", components=[
            collider_box((10, 6, TRIGGER_DEPTH), (0, 3, 0), True),
            comp("TriggerEvent", otherTag="Player", onContact=[
                {"target": finish, "component": "LevelCompleteTrigger", "op": "CashCollect"},
                {"target": ".", "op": "SetActive", "arg": False}]),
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

    # Sidings with their points beside the stations; what stands along the line.
    for k, st in enumerate(level["stations"]):
        siding = build_siding(level, k, st, spline, look)
        if siding:
            children.append(siding)
    if ch["lineside"]["yard"]:
        children.append(build_yard(level, spline, look))
    line_side = line_side_style(level, trains, finish_d, level_trains)

    # Spawn point: the track's start, facing along it.
    spawn = spline.point(0.0)
    level["spawn"] = spawn
    h0 = spline.heading(0.0)
    head = headlights_on(level)
    head += [obj(f"Track_{tag}", comment=f"The line, and along it {line_side['poles']} poles"
                                         f"{' and ' + line_side['edge'] + 's' if line_side.get('edge') else ''}.",
                 components=[
        comp("Path", points=[v3(p) for p in pts]),
        comp("TrackRenderer", ballastColor=look["ballast"], sleeperColor=look["sleeper"], railColor=look["rail"],
             **line_side),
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
                 fogStart=sun["fogStart"], fogEnd=sun["fogEnd"], **ch["backdrop"])]),
        obj("Ground", position=(cx, -0.05, cz), components=[comp(
            "TerrainRenderer", size=[n3(w), n3(dpt)], style=ch["terrain"]["style"], color=look["ground"],
            patchA=ch["terrain"]["patches"][0], patchB=ch["terrain"]["patches"][1],
            patchC=ch["terrain"]["patches"][2], hillHeight=ch["terrain"]["hills"], seed=level["seed"],
            track=f"/Level_{tag}/Track_{tag}",
            roads=[f"/Level_{tag}/Road_{tag}_{k + 1}" for k in range(len(level["crossings"]))])]),
        obj("Scenery", children=scenery),
    ])
    # The camera rides behind and above the engine and looks well down the line, so
    # the track ahead and the next crossing's lamps are in view with the engine low
    # on the screen; the camera slider (distance and height) moves it between a
    # close and a far view of the same kind.
    back = CAMERA_DISTANCE + CAMERA_BACK
    camera = obj("Camera", position=add(add(spawn, mul(forward(h0), -back)), (0, CAMERA_HEIGHT + CAMERA_RISE, 0)),
                 rotation=rot(h0), components=[
        comp("Camera", fieldOfView=60, minHorizontalFieldOfView=CAMERA_MIN_WIDE, nearClip=0.3, farClip=1500,
             clearColor=look["sky"]),
        comp("FollowCamera", targetTag="Player", alongPath=True, distance=CAMERA_DISTANCE, height=CAMERA_HEIGHT, heightDamping=2,
             rotationDamping=3, distanceOffset=CAMERA_BACK, heightOffset=CAMERA_RISE, lookAhead=CAMERA_LOOK_AHEAD),
    ], children=[speed_streaks()])
    if ch["terrain"]["style"] == "ripples":  # sand
        children.append(dust(tag))
    root = obj(f"Level_{tag}", active=False,
               comment=f'Level {n} ({ch["title"]}): {L:g} units, {len(stations)} station(s), '
                       f'{len(level["crossings"])} crossing(s). Held inactive; the level setup activates the one played.',
               children=[look_obj, camera, *head, *children])
    return root
