# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""The trains' shapes: each engine and its carriages as model recipes, from the roster's sizes and colours.

Kinds: steam (boiler, chimney and smoke, big driving wheels), diesel (railcar and hood: exhaust stacks that
smoke) and electric (metro, bullet and mountain: pantographs on the roof).
"""

from .models import (RAIL_TOP, bogie_parts, buffer_parts, door_pair, lamps, mirror_x, model, part, shade,
                     wheelset, window_row)
from .scene import comp, obj

FLOOR = 1.35
GLASS = "#22344f"
DARK = "#262626"
HEAD = "#fff6c8"
TAIL = "#ff4036"

KIND = {"steam": "steam", "railcar": "diesel", "hood": "diesel", "metro": "electric", "bullet": "electric",
        "mountain": "electric"}


def pantograph(z, top):
    """A folding pantograph on the roof at z, its collector bar 1.2 above `top`."""
    metal, bar = "#8a9099", "#cfd4da"
    return [
        part("box", (1.3, 0.14, 1.1), (0, top + 0.07, z), "#3c4047"),
        *mirror_x([part("cylinder", (0.18, 0.2, 0.18), (0.5, top + 0.2, z), "#e8e2c8", segments=6)]),
        part("box", (0.08, 0.08, 1.5), (0, top + 0.45, z - 0.3), metal, rotate=(-26, 0, 0)),
        part("box", (0.08, 0.08, 1.5), (0, top + 0.88, z - 0.1), metal, rotate=(30, 0, 0)),
        part("box", (1.9, 0.06, 0.14), (0, top + 1.2, z + 0.25), bar),
    ]


def engine_parts(t):
    """Parts of the engine's body (its wheels are separate, to turn) and the axles (z, radius)."""
    L, W, H = t["length"], t["width"], t["height"]
    body, trim, roof = t["colors"]["body"], t["colors"]["trim"], t["colors"]["roof"]
    style = t["style"]
    hull = H - FLOOR
    front, back = L / 2, -L / 2
    p = [part("box", (W - 0.5, 0.45, L - 0.4), (0, 1.12, 0), DARK)]
    p += buffer_parts(front, 1) + buffer_parts(back, -1)
    p += lamps(W, 1.0, back, -1, TAIL, spread=W / 2 - 0.35)
    axles = []
    if style == "steam":
        deck = 1.9
        cab_front, cab_back = back + 5.2, back + 2.2
        boiler_len = front - 0.5 - cab_front
        bz = cab_front + boiler_len / 2
        by = deck + 1.0
        p += [
            part("box", (W - 0.1, 0.14, L - 0.3), (0, deck, 0), shade(trim, 0.8)),
            part("box", (W - 0.3, 0.5, 0.3), (0, 1.25, front - 0.1), "#b3261e"),
            part("wedge", (W - 0.6, 0.8, 0.8), (0, 0.75, front + 0.3), "#3a3a3a"),
            part("cylinder", (1.9, boiler_len, 1.9), (0, by, bz), body, rotate=(90, 0, 0), segments=16),
            part("cylinder", (1.96, 0.25, 1.96), (0, by, bz + boiler_len * 0.1), trim, rotate=(90, 0, 0), segments=16),
            part("cylinder", (1.96, 0.25, 1.96), (0, by, bz - boiler_len * 0.3), trim, rotate=(90, 0, 0), segments=16),
            part("cylinder", (2.0, 1.3, 2.0), (0, by, front - 1.1), "#2e2e2e", rotate=(90, 0, 0), segments=16),
            part("cylinder", (1.5, 0.1, 1.5), (0, by, front - 0.42), "#3a3a3a", rotate=(90, 0, 0), segments=16),
            part("cylinder", (0.6, 1.2, 0.6), (0, by + 1.35, front - 1.1), "#1e1e1e", segments=10),
            part("cylinder", (0.8, 0.2, 0.8), (0, by + 1.95, front - 1.1), "#333333", segments=10),
            part("sphere", (0.9, 0.9, 0.9), (0, by + 0.9, bz), trim, segments=10),
            part("cylinder", (0.35, 0.5, 0.35), (0, by + 1.05, bz - 1.6), "#c9a227", segments=8),
            part("cylinder", (0.42, 0.1, 0.42), (0, by + 0.4, front - 0.38), HEAD, rotate=(90, 0, 0), glow=True,
                 segments=10),
            # The cab, its roof rounded, and a coal bunker behind.
            part("box", (W, 2.3, cab_front - cab_back), (0, deck + 1.15, (cab_front + cab_back) / 2), body),
            part("arch", (W + 0.2, 0.45, cab_front - cab_back + 0.4), (0, deck + 2.3, (cab_front + cab_back) / 2),
                 roof, segments=10),
            part("box", (W + 0.04, 0.2, cab_front - cab_back + 0.02), (0, deck + 0.5, (cab_front + cab_back) / 2),
                 trim),
            part("box", (W - 0.2, 1.6, cab_back - back - 0.2), (0, deck + 0.8, (cab_back + back) / 2 - 0.1),
                 shade(body, 0.85)),
            part("box", (W - 0.5, 0.4, cab_back - back - 0.5), (0, deck + 1.7, (cab_back + back) / 2 - 0.1),
                 "#181818"),
        ]
        p += mirror_x([part("box", (0.06, 0.8, 1.0), (W / 2 + 0.02, deck + 1.55, cab_front - 1.0), GLASS),
                       part("cylinder", (0.55, 0.06, 0.55), (0.6, deck + 1.75, cab_front + 0.02), GLASS,
                            rotate=(90, 0, 0), segments=10),
                       # Rods joining the driving wheels, and the cylinder that drives them.
                       part("box", (0.08, 0.14, 4.4), (W / 2 - 0.45, 1.0, front - 5.0), "#b8b8b8"),
                       part("cylinder", (0.7, 1.4, 0.7), (W / 2 - 0.5, 1.25, front - 1.9), "#2e2e2e",
                            rotate=(90, 0, 0), segments=10)])
        axles = [(front - 1.4, 0.42), (front - 3.0, 0.72), (front - 4.9, 0.72), (front - 6.8, 0.72),
                 (back + 3.6, 0.42), (back + 1.2, 0.42)]
        return p, axles

    p += bogie_parts(front - 2.4, W - 1.4) + bogie_parts(back + 2.4, W - 1.4)
    axles = [(front - 3.0, 0.45), (front - 1.8, 0.45), (back + 1.8, 0.45), (back + 3.0, 0.45)]
    if style in ("railcar", "metro"):
        top = FLOOR + hull - 0.3
        p += [
            part("box", (W, top - FLOOR, L), (0, (FLOOR + top) / 2, 0), body),
            part("box", (W + 0.05, 0.2, L + 0.02), (0, FLOOR + 0.32, 0), trim),
            part("box", (W - 0.7, 1.0, 0.06), (0, FLOOR + hull * 0.62, front + 0.02), GLASS),
            part("box", (W - 0.3, 0.7, 0.05), (0, FLOOR + 0.6, front + 0.03), trim),
            part("box", (W - 0.7, 1.0, 0.06), (0, FLOOR + hull * 0.62, back - 0.02), GLASS),
        ]
        p += lamps(W, FLOOR + 0.6, front, 1, HEAD)
        if style == "railcar":
            p += [part("arch", (W - 0.05, 0.55, L - 0.2), (0, top, 0), roof, segments=10),
                  part("box", (0.9, 0.35, 2.2), (0, top + 0.6, back + 3.0), "#4a4a4a"),
                  part("cylinder", (0.22, 0.6, 0.22), (0.3, top + 0.9, back + 2.5), "#1e1e1e", segments=6)]
            p += window_row(W, FLOOR + hull * 0.6, 0.95, back + 1.6, front - 3.4, 5, GLASS)
            p += mirror_x([part("box", (0.06, 0.95, 1.2), (W / 2 + 0.02, FLOOR + hull * 0.6, front - 1.0), GLASS)])
            p += door_pair(W, FLOOR, hull - 0.6, front - 2.5, trim, GLASS)
            p += door_pair(W, FLOOR, hull - 0.6, back + 0.9, trim, GLASS)
        else:
            p += [part("box", (W - 0.2, 0.3, L - 0.3), (0, top + 0.15, 0), roof),
                  part("box", (W - 0.8, 0.25, 3.0), (0, top + 0.42, back + 2.5), "#555b63")]
            p += window_row(W, FLOOR + hull * 0.6, 1.0, back + 0.6, front - 2.2, 6, GLASS)
            for z in (-L / 3, 0, L / 3):
                p += door_pair(W, FLOOR, hull - 0.6, z, trim, GLASS)
            p += pantograph(front - 3.5, top + 0.3)
    elif style in ("hood", "mountain"):
        if style == "hood":
            cab, nose = 3.2, 1.6
            cab_z = front - nose - cab / 2
            hood_h = hull * 0.68
            p += [
                part("box", (W - 0.8, hood_h, nose), (0, FLOOR + hood_h / 2, front - nose / 2), body),
                part("box", (W, hull, cab), (0, FLOOR + hull / 2, cab_z), body),
                part("box", (W - 0.2, 0.28, cab + 0.3), (0, H + 0.14, cab_z), roof),
                part("box", (W - 0.8, hood_h, L - nose - cab - 0.3), (0, FLOOR + hood_h / 2, (cab_z - cab / 2 + back) / 2),
                     body),
                part("box", (W - 0.6, 0.2, L - 0.4), (0, FLOOR + 0.1, 0), trim),
                part("box", (W - 0.76, 0.3, L - nose - cab - 0.2), (0, FLOOR + 0.45, (cab_z - cab / 2 + back) / 2),
                     trim),
                part("box", (W - 1.1, 0.75, 0.06), (0, FLOOR + hull * 0.72, cab_z + cab / 2 + 0.02), GLASS),
                part("box", (W - 1.0, 0.35, 0.05), (0, FLOOR + hood_h * 0.5, front + 0.03), trim),
                part("cylinder", (0.35, 0.5, 0.35), (0, FLOOR + hood_h + 0.2, back + 3.5), "#1a1a1a", segments=8),
                part("cylinder", (0.35, 0.5, 0.35), (0, FLOOR + hood_h + 0.2, back + 5.0), "#1a1a1a", segments=8),
            ]
            p += mirror_x([part("box", (0.06, 0.8, cab - 1.0), (W / 2 + 0.02, FLOOR + hull * 0.72, cab_z), GLASS)])
            # Radiator grilles along the hood.
            for i in range(4):
                p += mirror_x([part("box", (0.05, hood_h * 0.5, 0.5),
                                    ((W - 0.8) / 2 + 0.02, FLOOR + hood_h * 0.6, back + 1.5 + i * 0.8), "#1c1c1c")])
            p += lamps(W - 0.8, FLOOR + hood_h * 0.85, front, 1, HEAD, spread=0.55)
        else:
            top = FLOOR + hull - 0.25
            p += [
                part("box", (W, top - FLOOR, L - 1.6), (0, (FLOOR + top) / 2, 0), body),
                part("wedge", (W, top - FLOOR - 1.0, 0.8), (0, FLOOR + (top - FLOOR - 1.0) / 2, front - 0.4), body),
                part("box", (W, 1.0, 0.8), (0, top - 0.5, front - 0.4), body),
                part("wedge", (W, top - FLOOR - 1.0, 0.8), (0, FLOOR + (top - FLOOR - 1.0) / 2, back + 0.4), body,
                     rotate=(0, 180, 0)),
                part("box", (W, 1.0, 0.8), (0, top - 0.5, back + 0.4), body),
                part("box", (W - 0.3, 0.25, L - 0.6), (0, top + 0.12, 0), roof),
                part("box", (W + 0.05, 0.25, L - 1.58), (0, FLOOR + 0.5, 0), trim),
                part("box", (W + 0.04, 0.12, L - 1.58), (0, top - 0.25, 0), trim),
                part("box", (W - 0.6, 0.8, 0.06), (0, top - 0.5, front + 0.02), GLASS),
                part("box", (W - 0.6, 0.8, 0.06), (0, top - 0.5, back - 0.02), GLASS),
                part("box", (W - 0.2, 0.7, 0.6), (0, 0.65, front + 0.3), trim),
                part("wedge", (W - 0.2, 0.5, 0.5), (0, 0.5, front + 0.8), trim),
                part("box", (0.6, 0.3, 0.4), (0, top + 0.4, front - 0.8), HEAD, glow=True),
            ]
            p += window_row(W, top - 0.6, 0.6, back + 2.0, front - 2.0, 4, "#4a5560")
            p += lamps(W, FLOOR + 0.9, front, 1, HEAD)
            p += pantograph(front - 3.2, top + 0.25) + pantograph(back + 3.2, top + 0.25)
    else:  # bullet: a long low hull and a sloping nose
        nose = 4.0
        top = FLOOR + hull - 0.55
        p += [
            part("box", (W, top - FLOOR, L - nose), (0, (FLOOR + top) / 2, -nose / 2), body),
            part("arch", (W, 0.5, L - nose), (0, top, -nose / 2), roof, segments=10),
            part("wedge", (W, top - FLOOR + 0.5, nose), (0, (FLOOR + top + 0.5) / 2, front - nose / 2), body),
            part("wedge", (W - 0.7, 0.7, 1.6), (0, top - 0.05, front - nose + 0.75), GLASS),
            part("box", (W + 0.05, 0.3, L - nose + 0.02), (0, FLOOR + 0.4, -nose / 2), trim),
            part("box", (W + 0.04, 0.12, L - nose + 0.02), (0, top - 0.2, -nose / 2), trim),
            part("box", (W - 0.3, 0.22, 1.6), (0, FLOOR + 0.55, front - 0.8), trim),
        ]
        p += window_row(W, FLOOR + hull * 0.5, 0.7, back + 0.8, front - nose - 0.8, 6, GLASS)
        p += lamps(W, FLOOR + 0.45, front - 0.1, 1, HEAD, spread=W / 2 - 0.55)
        p += pantograph(back + 3.0, top + 0.45)
    return p, axles


def carriage_parts(t, car_l, last):
    """A carriage in the engine's livery: windows, doors at its ends, and tail lamps on the last one."""
    W, H = t["width"], t["height"]
    body, trim, roof = t["colors"]["body"], t["colors"]["trim"], t["colors"]["roof"]
    style = t["style"]
    hull = H - FLOOR
    front, back = car_l / 2, -car_l / 2
    top = FLOOR + hull - (0.3 if style != "bullet" else 0.55)
    if style == "steam":
        body = shade(body, 0.9)
    p = [part("box", (W - 0.5, 0.45, car_l - 0.4), (0, 1.12, 0), DARK),
         part("box", (W, top - FLOOR, car_l), (0, (FLOOR + top) / 2, 0), body),
         part("box", (W + 0.05, 0.2, car_l + 0.02), (0, FLOOR + 0.32, 0), trim),
         part("box", (W + 0.04, 0.1, car_l + 0.02), (0, FLOOR + hull * 0.6 - 0.6, 0), shade(trim, 0.85)),
         part("box", (1.2, hull - 0.7, 0.06), (0, FLOOR + (hull - 0.7) / 2, back - 0.02), shade(body, 0.7)),
         part("box", (0.7, 0.7, 0.05), (0, FLOOR + hull * 0.62, back - 0.05), GLASS),
         part("box", (1.2, hull - 0.7, 0.06), (0, FLOOR + (hull - 0.7) / 2, front + 0.02), shade(body, 0.7))]
    if style in ("metro", "mountain"):
        p.append(part("box", (W - 0.2, 0.3, car_l - 0.3), (0, top + 0.15, 0), roof))
    else:
        p.append(part("arch", (W - 0.05, 0.55 if style != "bullet" else 0.5, car_l - 0.2), (0, top, 0), roof,
                      segments=10))
    count = max(3, int((car_l - 5.0) / 1.7))
    p += window_row(W, FLOOR + hull * 0.6, 0.9, back + 2.0, front - 2.0, count, GLASS)
    p += door_pair(W, FLOOR, hull - 0.6, front - 1.0, trim, GLASS)
    p += door_pair(W, FLOOR, hull - 0.6, back + 1.0, trim, GLASS)
    p += bogie_parts(front - 2.4, W - 1.4) + bogie_parts(back + 2.4, W - 1.4)
    p += buffer_parts(front, 1) + buffer_parts(back, -1)
    if last:
        p += lamps(W, 1.0, back, -1, TAIL, spread=W / 2 - 0.35)
    return p


def running_gear(axles):
    """The wheelsets as children that roll with the train."""
    kids = []
    for i, (z, r) in enumerate(axles):
        kids.append(obj(f"Axle{i + 1}", position=(0, RAIL_TOP + r, z), components=[
            comp("RollingWheel", radius=r), wheelset(r)]))
    return kids


def engine_model(t):
    parts, axles = engine_parts(t)
    return model(f"models/trains/{t['file']}.model.json", parts,
                 f"Generated by tools/build_gameplay.py from assets/data/trains.json: the {t['name']} engine."), axles


def carriage_model(t, car_l, last):
    name = f"models/trains/{t['file']}_car{'_last' if last else ''}.model.json"
    return model(name, carriage_parts(t, car_l, last),
                 f"Generated by tools/build_gameplay.py from assets/data/trains.json: a carriage of the {t['name']}.")


def exhaust(t):
    """What rises from the engine as it runs: steam from the chimney, exhaust from a diesel's stacks."""
    L, H = t["length"], t["height"]
    kind = KIND[t["style"]]
    if kind == "steam":
        return [obj("Chimney", position=(0, 1.9 + 1.0 + 2.1, L / 2 - 1.1), rotation=[-90, 0, 0], components=[
            comp("ParticleSystem", loop=True, duration=1, rate=14, lifetime=2.6, speed=3.2, size=1.3, endSize=4.2,
                 spread=12, color="#f4f4f2dd", endColor="#c8ccd000", gravity=-0.6, maxParticles=40)])]
    if t["style"] == "hood":
        return [obj("Exhaust", position=(0, 1.35 + (H - 1.35) * 0.68 + 0.5, -L / 2 + 4.2), rotation=[-90, 0, 0],
                    components=[comp("ParticleSystem", loop=True, duration=1, rate=10, lifetime=1.4, speed=2.5,
                                     size=0.5, endSize=1.8, spread=10, color="#3a3a3acc", endColor="#8a8a8a00",
                                     maxParticles=20)])]
    if t["style"] == "railcar":
        return [obj("Exhaust", position=(0.3, H + 0.4, -L / 2 + 2.5), rotation=[-90, 0, 0], components=[
            comp("ParticleSystem", loop=True, duration=1, rate=8, lifetime=1.2, speed=2.0, size=0.4, endSize=1.4,
                 spread=10, color="#404040bb", endColor="#9a9a9a00", maxParticles=14)])]
    return []
