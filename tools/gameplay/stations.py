# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""Stations: the platform approach and the stopper that hold the train, the passenger
stop that picks riders up and drops others off, and the rider talk along the track.

Everything of one station hangs under `Station_NN_k`. The passenger stop
(`PassengerStop`) is a trigger just before the stopper, placed in the frame of the
stopper (x to the train's right, z along the track, y up):

    z (along the track, 0 at the stopper)
    +10 .........  the footbridge with the station's name board, facing the train
    +0.6 .. +5.8   nine boarding riders waiting ahead of the stopper (x = side * 3.9 .. 6.4),
                   where the camera behind the engine sees them; each walks on its own
                   footpath back along the platform edge into the engine's side
                   (x = side * 1.0, z = -2.6 .. -9.8), the furthest ahead to the front
     0  ......... Stopper (the train's front stops at -1)
    -2  ......... PassengerStop trigger: first contact picks, drops and pays
    -3.2 .. -10.8 five riders who get off (under ToDrop, inactive until the drop), each on
                  a footpath from the train's side out and up the platform to the foot of
                  the footbridge's stairs, the drop-off end point (DropStopper)

Every walk is short enough to end inside the stopper's hold, and every waiting
rider stands clear of the passenger stop's trigger.
The train is at least SHORTEST_TRAIN long, so every boarding rider walks into it.
The stop's trigger overlaps nothing else (it fires on any object entering it), and
the talk triggers sit above the look-ahead ray (y 1), so they never hide traffic."""

import math

from .data import DataError
from .geometry import add, forward, mul, right
from .halts import NAME_SIZE, bridge_clearance, exit_point, halt_model
from .riders import ALIGHT, BOARD, rider_file
from .rules import *
from .scene import collider_box, comp, obj, rot, v3

STOP_Z = -2.2              # centre of the passenger stop's trigger, before the stopper's
TALK_BOX = (7, 4, TRIGGER_DEPTH)
TALK_CENTRE = (0, 4, 0)    # from 2 to 6 units up: the train meets it, the look-ahead ray passes below
CALL_BEFORE = 220.0        # a rider calls this far before the platform approach
DESTINATION_BEFORE = 30.0  # and names the next stop this far before it
COMPLIMENT_AFTER = 22.0    # a compliment once the train has left the stopper this far behind


def check_riders_fit(trains):
    shortest = min(t["length"] for t in trains)
    if shortest < SHORTEST_TRAIN:
        raise DataError(f"assets/data/trains.json: the shortest train is {shortest:g} units; boarding riders "
                        f"walk into the {SHORTEST_TRAIN:g} units behind a stopper")


def footpath(name, start, points, template):
    """A traffic point with one rider parked at the start of its own path `name`
    (points relative to `start`, in the stopper's frame)."""
    return obj(name, position=start, components=[
        comp("Path", points=[v3(p) for p in points]),
        comp("TrafficManager", rotation=0, spawnTime=1, speed=0, veh=[template]),
    ])


# Where the nine boarding riders wait (x from the track on the platform's side, z from the
# stopper) and where each boards the engine: the rows furthest ahead take the front doors.
WAITING = [(3.9, 5.4), (5.1, 5.8), (6.3, 5.2), (4.3, 3.0), (5.5, 3.3), (6.4, 2.7), (3.9, 0.8), (5.0, 0.6),
           (6.2, 1.0)]
BOARD_Z = [-2.6 - i * 0.9 for i in range(9)]
BOARD_X = 1.0          # inside the engine's side: the train meets the rider there
EDGE_X = 2.9           # the walk turns here, on the platform's edge, before stepping in
WALK_LIMIT = RIDER_WALK * (STOPPER_HOLD - 1.5)  # every boarding walk ends well inside the hold


def path_length(points):
    return sum(math.dist(a, b) for a, b in zip(points, points[1:]))


def boarding_paths():
    """Each boarding rider's footpath on a platform to the right: (start, points relative to it)."""
    out = []
    for (x, z), zb in zip(WAITING[:BOARDING_RIDERS], BOARD_Z):
        out.append(((x, 1.0, z), [(0, 0, 0), (EDGE_X - x, 0, zb + 1.4 - z), (BOARD_X - x, 0, zb - z)]))
    return out


def boarding_seconds():
    """How long the longest boarding walk takes at walking speed."""
    return max(path_length(pts) for _, pts in boarding_paths()) / RIDER_WALK


def passenger_stop(level, k, s, spline, clearance):
    """The PassengerStop object of station `k`: at the stopper, its children in the stopper's frame."""
    tag = f"{level['n']:02d}"
    side = 1 if s["side"] == "right" else -1
    stem = f"{tag}_{k + 1}"
    seed = level["seed"] * 31 + k * 7
    boarding, board_refs = [], []
    for i, (start, pts) in enumerate(boarding_paths()):
        start = (side * start[0], start[1], start[2])
        pts = [(side * p[0], p[1], p[2]) for p in pts]
        if path_length(pts) > WALK_LIMIT:
            raise DataError(f"a boarding rider's walk of {path_length(pts):.1f} units would outlast the hold")
        name = f"Board_{stem}_{i + 1}"
        boarding.append(footpath(name, start, pts, rider_file(BOARD, seed + i)))
        board_refs.append(f"Riders/{name}")
    alighting, drop_refs = [], []
    ex, ez = exit_point(clearance)
    door = (side * ex, 1.0, ez)
    for j in range(ALIGHTING_RIDERS):
        z = -(3.2 + j * 1.9)
        start = (side * 1.1, 1.0, z)
        lane = 3.6 + 0.6 * j  # each keeps to its own line up the platform
        pts = [(0, 0, 0), (side * (lane - 1.1), 0, -0.8), (side * (lane - 1.1), 0, ez - 1.5 - z),
               (door[0] - start[0], 0, door[2] - z)]
        name = f"Alight_{stem}_{j + 1}"
        alighting.append(footpath(name, start, pts, rider_file(ALIGHT, seed + 3 + j)))
        drop_refs.append(f"ToDrop/{name}")
    return obj("PassengerStop", position=spline.point(s["stop_d"]), rotation=rot(s["heading"]), comment=(
        "The passenger stop: the train's front entering its trigger sets the nine boarding riders walking, shows "
        "the five who get off (walking 2 s later to the drop-off at the footbridge's stairs), plays both effects, pays the fare "
        "and sounds the horn; then its trigger is off."), components=[
        collider_box((7, 5, TRIGGER_DEPTH), (0, 2.5, STOP_Z), True),
        comp("PickDropManager", trf=board_refs, trfdropper=drop_refs, toDrop="ToDrop", particles1="Confetti",
             particles2="Sparkle", isdrop=True, ispick=True),
        comp("TriggerEvent", otherTag="Player",
             onContact=[{"target": ".", "component": "PickDropManager", "op": "TrainHorn"}]),
    ], children=[
        # The fare hangs just over the engine's roof and its value rises only a little from there:
        # it reads against the roof, under the name board and clear of the speed readout on an
        # upright phone, where riders on the platform edge cannot stand in front of it.
        obj(None, template=FARE_TEMPLATE, position=(side * 0.6, 5.5, -5.0)),
        obj("Riders", children=boarding),
        obj("ToDrop", active=False, children=alighting),
        obj("DropOff", position=(door[0] + side * 0.3, 1.0, door[2]), components=[
            collider_box((2.4, 3.0, 2.4), (0, 1.0, 0), True), comp("DropStopper")]),
        obj("Confetti", active=False, position=(side * 4.5, 4.5, -7.0), rotation=[-90, 0, 0], components=[
            comp("ParticleSystem", loop=False, duration=0.5, rate=0, burst=70, lifetime=1.8, speed=6, size=0.24,
                 spread=55, color="#ffd166ff", endColor="#ef476f00", gravity=6, maxParticles=90)]),
        obj("Sparkle", active=False, position=(side * 4.8, 3.4, -5.0), components=[
            comp("ParticleSystem", loop=False, duration=0.4, rate=0, burst=36, lifetime=1.0, speed=2.5, size=0.2,
                 spread=180, color="#fff3b0ff", endColor="#f4a26100", maxParticles=40)]),
    ])


def talk(name, spline, d, calls, comment):
    h = spline.heading(d)
    return obj(name, position=spline.point(d), rotation=rot(h), comment=comment, components=[
        collider_box(TALK_BOX, TALK_CENTRE, True),
        comp("TriggerEvent", otherTag="Player", onContact=calls),
    ])


def rider_talk(level, k, s, spline, next_name):
    """TriggerEvents along the track that make the HUD's riders talk about station `k`."""
    talker = "/HUD/RiderTalk"
    out = []
    call_d = s["platform_d"] - CALL_BEFORE
    if call_d > 40.0:
        kind = (level["seed"] + k) % 2  # 1 a man calls, 0 a woman
        out.append(talk("RiderCall", spline, call_d, [
            {"target": talker, "component": "MissionStatments", "op": "RiderCallStatment", "arg": kind}],
            "A rider waiting at the station calls for the train."))
    out.append(talk("RiderDestination", spline, s["platform_d"] - DESTINATION_BEFORE, [
        {"target": talker, "component": "MissionStatments", "op": "RiderDestination",
         "arg": f"Drop me at {next_name}!"}], "Where the boarding riders are going."))
    out.append(talk("Compliment", spline, s["stop_d"] + COMPLIMENT_AFTER, [
        {"target": talker, "component": "MissionStatments", "op": "Complement"}],
        "The riders thank the driver on the way out."))
    return out


def build_station(level, k, s, spline, look, next_name, trains):
    """Station `k` of the level; `s` gains stop_d, platform_d and centre."""
    L = level["length"]
    tag = f"{level['n']:02d}"
    scale = level["finish_d"] / L
    stop_d = s["at"] * L * scale
    plat_d = stop_d - s["approach"]
    side = 1 if s["side"] == "right" else -1
    h = spline.heading(stop_d)
    centre_d = stop_d - 12.0
    centre = add(spline.point(centre_d), mul(right(h), side * 5.0))
    s.update({"stop_d": stop_d, "platform_d": plat_d, "centre": centre, "heading": h})
    clearance = bridge_clearance(trains)
    dressing, letters = halt_model(f"models/stations/station_{tag}_{k + 1}.model.json", s["name"], side,
                                   level["chapter"]["halt"], look, clearance)
    halt = level["chapter"]["halt"]
    stopper = obj("Stopper", tag="Stopper", position=spline.point(stop_d), rotation=rot(h),
                  components=[collider_box((7, 5, TRIGGER_DEPTH), (0, 2.5, 0), True)])
    here = spline.point(stop_d)
    return obj(f"Station_{tag}_{k + 1}", comment=(
        f'Station "{s["name"]}": the approach slows the train, the stopper holds it 6 s, the passenger stop '
        "swaps riders and pays the fare."), children=[
        obj("Plateform", tag="Plateform", position=spline.point(plat_d), rotation=rot(h),
            components=[collider_box((7, 5, TRIGGER_DEPTH), (0, 2.5, 0), True)]),
        stopper,
        obj("Dressing", position=here, rotation=rot(h), comment=(
            "Platform with its edge line and tactile strip, canopy, benches, lamps, building and the footbridge "
            "that carries the name board: one model."), components=[dressing]),
        obj("Sign", position=add(add(here, mul(right(h), side * letters[0])), add(mul(forward(h), letters[2]),
                                                                                  (0, letters[1], 0))),
            rotation=rot(h),
            components=[comp("TextMesh", text=s["name"], color=halt["lettering"], size=NAME_SIZE)]),
        passenger_stop(level, k, s, spline, clearance),
        obj("Talk", children=rider_talk(level, k, s, spline, next_name)),
    ])


def stop_box(s):
    """Track distances covered by the passenger stop's trigger."""
    c = s["stop_d"] + STOP_Z
    return c - TRIGGER_DEPTH / 2, c + TRIGGER_DEPTH / 2


def check_stop_clear(level):
    """The passenger stop fires on anything entering it: no coin may lie there."""
    for s in level["stations"]:
        a, b = stop_box(s)
        for d, _ in level["coin_list"]:
            if a - 3.0 <= d <= b + 3.0:
                s["where"].fail(f"a coin at {d:.0f} units lies on the passenger stop ({a:.0f} to {b:.0f}); "
                                "move the coins")


def fare_total(level):
    return level["fare"] * len(level["stations"])

