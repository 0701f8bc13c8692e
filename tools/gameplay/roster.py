# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""Trains, road vehicles and scenery: read from assets/data, written as templates."""

from .data import Reader, load_json
from .rules import *
from .scene import *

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


# Carriages behind every engine: each keeps its gap behind the engine on the engine's
# own path (PathTrailer), so the train bends round the curves car by car.
CARRIAGES = 2
COUPLING = 1.2


def carriage(t, index):
    L, W, H = t["length"], t["width"], t["height"]
    body, trim, roof = t["colors"]["body"], t["colors"]["trim"], t["colors"]["roof"]
    floor, glass = 1.35, "#1b263b"
    hull_h = H - floor
    car_l = L - 1.0
    gap = L / 2 + COUPLING + car_l / 2 + (index - 1) * (car_l + COUPLING)
    axle_z = [car_l / 2 - 2.4, car_l / 2 - 1.4, -(car_l / 2 - 1.4), -(car_l / 2 - 2.4)]
    parts = [
        mesh("box", (W - 0.6, 0.5, car_l - 1.2), (0, 1.1, 0), "#2b2b2b"),
        mesh("box", (W, hull_h, car_l), (0, floor + hull_h / 2, 0), body),
        mesh("box", (W - 0.4, 0.35, car_l - 0.8), (0, H + 0.17, 0), roof),
        mesh("box", (W + 0.04, 0.8, car_l - 2.0), (0, floor + hull_h * 0.62, 0), glass),
        mesh("box", (W + 0.05, 0.22, car_l + 0.02), (0, floor + hull_h * 0.3, 0), trim),
    ]
    # The follow camera watches the last car, so the whole train is in view ahead of it.
    tag = "PlayerTail" if index == CARRIAGES else None
    return obj(f"Car{index}", position=(0, 0, -gap), tag=tag, components=[
        comp("PathTrailer", leader="/", gap=n3(gap)), *parts,
    ], children=[wheels((-0.75, 0.75), axle_z, 0.72, 0.9, 0.22)])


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
            *[carriage(t, i) for i in range(1, CARRIAGES + 1)],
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
