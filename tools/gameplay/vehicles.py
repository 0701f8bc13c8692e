# Mainline. Copyright the Mainline developers.
# Licensed under the MIT licence; see LICENSE.
"""Road vehicles as model recipes: a body of its kind (car, van, bus, truck, pickup,
tractor) in its colour, with windows, wheels, lamps and bumpers, all one mesh.

A vehicle stands on y = 0, faces +z (its headlamps at the front), and fits the
collision box of its row in assets/data/vehicles.json (length along z, width along
x, height)."""

from .models import mirror_x, part, shade

GLASS = "#2c4452"
TYRE = "#1c1c1c"
HUB = "#b8bec4"
TRIM = "#2b2b2b"
LAMP = "#fff3c4"
TAIL = "#e03131"


def wheel(x, z, d, width):
    """A wheel with its hub at side x (the hub faces outwards), axle height d / 2."""
    side = 1 if x > 0 else -1
    return [part("cylinder", (d, width, d), (x, d / 2, z), TYRE, rotate=(0, 0, 90), segments=10),
            part("cylinder", (d * 0.5, 0.04, d * 0.5), (x + side * width / 2, d / 2, z), HUB, rotate=(0, 0, 90),
                 segments=8)]


def wheels(W, zs, d, width=0.3, inset=0.1):
    out = []
    for z in zs:
        for x in (-(W / 2 - inset), W / 2 - inset):
            out += wheel(x, z, d, width)
    return out


def lamps(W, L, y, spread=0.35, size=0.28):
    """Headlamps at the front and tail lamps at the back, near the corners; they shine by themselves."""
    x = W / 2 - spread
    return mirror_x([part("box", (size * 1.4, size, 0.06), (x, y, L / 2 + 0.02), LAMP, glow=True),
                     part("box", (size * 1.2, size * 0.8, 0.06), (x, y, -L / 2 - 0.02), TAIL, glow=True)])


def bumpers(W, L, y):
    return [part("box", (W + 0.06, 0.22, 0.2), (0, y, L / 2 - 0.06), TRIM),
            part("box", (W + 0.06, 0.22, 0.2), (0, y, -L / 2 + 0.06), TRIM)]


def side_windows(W, y, h, z0, z1, panes, gap=0.12):
    """A row of panes along both sides from z0 to z1 (z0 < z1), a little proud of the body."""
    out = []
    length = (z1 - z0 - gap * (panes - 1)) / panes
    for i in range(panes):
        z = z0 + length / 2 + i * (length + gap)
        out += mirror_x([part("box", (0.04, h, length), (W / 2 + 0.01, y, z), GLASS)])
    return out


def car(v):
    L, W, H, c = v["length"], v["width"], v["height"], v["color"]
    d = 0.68
    sill = d * 0.5
    body_h = H * 0.42
    cabin_h = H - sill - body_h
    cabin_l = L * 0.5
    cz = -L * 0.06
    parts = [
        part("box", (W, body_h, L), (0, sill + body_h / 2, 0), c),
        part("box", (W - 0.16, cabin_h, cabin_l), (0, sill + body_h + cabin_h / 2, cz), c),
        # Windscreen and rear screen, sloping.
        part("box", (W - 0.3, cabin_h * 1.05, 0.05), (0, sill + body_h + cabin_h * 0.48, cz + cabin_l / 2 + 0.12), GLASS,
             rotate=(-28, 0, 0)),
        part("box", (W - 0.3, cabin_h * 1.0, 0.05), (0, sill + body_h + cabin_h * 0.48, cz - cabin_l / 2 - 0.1), GLASS,
             rotate=(24, 0, 0)),
        part("box", (W * 0.5, 0.14, 0.06), (0, sill + body_h * 0.45, L / 2 + 0.02), TRIM),  # grille
    ]
    parts += side_windows(W - 0.16, sill + body_h + cabin_h * 0.5, cabin_h * 0.62, cz - cabin_l / 2 + 0.15,
                          cz + cabin_l / 2 - 0.15, 2)
    parts += lamps(W, L, sill + body_h * 0.7) + bumpers(W, L, sill + 0.12)
    parts += wheels(W, (L / 2 - 0.85, -(L / 2 - 0.85)), d)
    if v["name"] == "Taxi":
        parts += [part("box", (0.8, 0.22, 0.35), (0, H + 0.1, cz), "#fff8e1", glow=True),
                  part("box", (W + 0.02, 0.12, L * 0.9), (0, sill + body_h * 0.6, 0), "#222222")]
    return parts


def van(v):
    L, W, H, c = v["length"], v["width"], v["height"], v["color"]
    d = 0.72
    sill = d * 0.45
    nose = 0.9
    box_l = L - nose
    parts = [
        part("box", (W, H - sill, box_l), (0, sill + (H - sill) / 2, -nose / 2), c),
        part("box", (W, (H - sill) * 0.45, nose), (0, sill + (H - sill) * 0.225, L / 2 - nose / 2), c),
        part("box", (W - 0.2, (H - sill) * 0.36, 0.05), (0, sill + (H - sill) * 0.66, L / 2 - nose + 0.12), GLASS,
             rotate=(-18, 0, 0)),
        part("box", (W * 0.55, 0.16, 0.06), (0, sill + (H - sill) * 0.2, L / 2 + 0.02), TRIM),
        part("box", (W + 0.02, 0.16, box_l - 0.4), (0, sill + (H - sill) * 0.35, -nose / 2), shade(c, 0.8)),  # rub strip
    ]
    # Cab doors' windows, then a sliding door line.
    parts += side_windows(W, sill + (H - sill) * 0.68, (H - sill) * 0.3, L / 2 - nose - 1.2, L / 2 - nose - 0.05, 1)
    parts += mirror_x([part("box", (0.04, (H - sill) * 0.8, 0.05), (W / 2 + 0.01, sill + (H - sill) * 0.42,
                                                                     L / 2 - nose - 2.4), shade(c, 0.7)),
                       part("box", (0.12, 0.22, 0.3), (W / 2 + 0.1, sill + (H - sill) * 0.62, L / 2 - nose - 0.1),
                            TRIM)])
    parts += lamps(W, L, sill + (H - sill) * 0.3) + bumpers(W, L, sill + 0.1)
    parts += wheels(W, (L / 2 - 0.8, -(L / 2 - 0.9)), d)
    return parts


def bus(v):
    L, W, H, c = v["length"], v["width"], v["height"], v["color"]
    d = 0.95
    sill = 0.35
    parts = [
        part("box", (W, H - sill, L), (0, sill + (H - sill) / 2, 0), c),
        part("box", (W - 0.2, 0.14, L - 0.6), (0, H + 0.07, 0), "#e9ecef"),  # roof
        part("box", (W - 0.25, (H - sill) * 0.42, 0.05), (0, H - (H - sill) * 0.3, L / 2 + 0.01), GLASS),
        part("box", (W - 0.5, 0.3, 0.05), (0, H - 0.22, L / 2 + 0.03), "#ffd43b", glow=True),  # destination board
        part("box", (W + 0.02, 0.2, L - 0.2), (0, sill + 0.55, 0), shade(c, 0.75)),
    ]
    parts += side_windows(W, H - (H - sill) * 0.3, (H - sill) * 0.38, -L / 2 + 0.5, L / 2 - 1.6, 5)
    # The door on the right, near the front.
    parts.append(part("box", (0.05, H - sill - 0.5, 1.1), (W / 2 + 0.02, sill + (H - sill - 0.5) / 2 + 0.1,
                                                           L / 2 - 0.95), GLASS))
    parts += lamps(W, L, sill + 0.55, 0.4, 0.3) + bumpers(W, L, sill + 0.12)
    parts += wheels(W, (L / 2 - 2.0, -(L / 2 - 2.4)), d)
    return parts


def truck(v):
    L, W, H, c = v["length"], v["width"], v["height"], v["color"]
    d = 1.0
    sill = 0.55
    cab = 2.3
    cab_h = H - 0.45
    load_l = L - cab - 0.3
    parts = [
        part("box", (W * 0.7, 0.3, L - 0.4), (0, sill, -0.1), TRIM),  # chassis
        part("box", (W, cab_h - sill, cab), (0, sill + (cab_h - sill) / 2, L / 2 - cab / 2), c),
        part("box", (W - 0.2, (cab_h - sill) * 0.35, 0.05), (0, cab_h - (cab_h - sill) * 0.26, L / 2 + 0.01), GLASS),
        part("box", (W * 0.6, 0.5, 0.06), (0, sill + 0.55, L / 2 + 0.01), TRIM),  # grille
        part("box", (W - 0.1, H - sill - 0.25, load_l), (0, sill + 0.15 + (H - sill - 0.25) / 2, -L / 2 + load_l / 2),
             "#dee2e6"),
        part("box", (W - 0.06, 0.25, load_l + 0.02), (0, sill + 0.35, -L / 2 + load_l / 2), shade(c, 0.85)),
    ]
    parts += side_windows(W, cab_h - (cab_h - sill) * 0.26, (cab_h - sill) * 0.32, L / 2 - cab + 0.3, L / 2 - 0.2, 1)
    parts += mirror_x([part("box", (0.1, 0.5, 0.2), (W / 2 + 0.12, cab_h - 0.7, L / 2 - 0.2), TRIM)])
    parts += lamps(W, L, sill + 0.35, 0.35, 0.3) + bumpers(W, L, sill + 0.05)
    parts += wheels(W, (L / 2 - 1.2, -(L / 2 - 1.3), -(L / 2 - 2.4)), d, 0.4)
    return parts


def pickup(v):
    L, W, H, c = v["length"], v["width"], v["height"], v["color"]
    d = 0.78
    sill = d * 0.5
    body_h = 0.75
    cab = L * 0.42
    cz = L * 0.08
    cab_h = H - sill - body_h
    bed = L - cab - 0.9
    parts = [
        part("box", (W, body_h, L), (0, sill + body_h / 2, 0), c),
        part("box", (W - 0.1, cab_h, cab), (0, sill + body_h + cab_h / 2, cz), c),
        part("box", (W - 0.3, cab_h * 0.8, 0.05), (0, sill + body_h + cab_h * 0.5, cz + cab / 2 + 0.08), GLASS,
             rotate=(-22, 0, 0)),
        part("box", (W - 0.4, cab_h * 0.6, 0.05), (0, sill + body_h + cab_h * 0.5, cz - cab / 2 - 0.01), GLASS),
        part("box", (W - 0.3, 0.12, bed), (0, sill + body_h + 0.02, -L / 2 + bed / 2 + 0.15), TRIM),  # the open bed
        part("box", (W * 0.55, 0.2, 0.06), (0, sill + body_h * 0.5, L / 2 + 0.02), TRIM),
    ]
    parts += side_windows(W - 0.1, sill + body_h + cab_h * 0.5, cab_h * 0.6, cz - cab / 2 + 0.15, cz + cab / 2 - 0.2, 1)
    parts += lamps(W, L, sill + body_h * 0.7) + bumpers(W, L, sill + 0.1)
    parts += wheels(W, (L / 2 - 0.95, -(L / 2 - 1.0)), d, 0.34)
    return parts


def tractor(v):
    L, W, H, c = v["length"], v["width"], v["height"], v["color"]
    big, small = 1.6, 0.9
    rear, front = -L / 2 + big / 2 + 0.1, L / 2 - small / 2 - 0.2
    bonnet_h = 0.8
    parts = [
        part("box", (W * 0.42, bonnet_h, L * 0.62), (0, small * 0.55 + bonnet_h / 2, L * 0.14), c),  # bonnet
        part("box", (W * 0.38, 0.35, 0.06), (0, small * 0.55 + bonnet_h * 0.5, L / 2 - 0.05), TRIM),  # grille
        part("box", (W * 0.7, 0.9, 1.3), (0, big * 0.55 + 0.1, rear + 0.2), c),  # body over the rear axle
        part("cylinder", (0.14, 1.1, 0.14), (W * 0.12, small * 0.55 + bonnet_h + 0.5, L * 0.3), TRIM, segments=6),
        # The cab: four posts and a roof, glass front and back.
        *mirror_x([part("box", (0.08, H - big - 0.05, 0.08), (W * 0.36, big + (H - big) / 2 - 0.05, rear + 0.75),
                        TRIM),
                   part("box", (0.08, H - big - 0.05, 0.08), (W * 0.36, big + (H - big) / 2 - 0.05, rear - 0.35),
                        TRIM)]),
        part("box", (W * 0.8, 0.1, 1.35), (0, H - 0.05, rear + 0.2), shade(c, 0.85)),
        part("box", (W * 0.7, H - big - 0.2, 0.04), (0, big + (H - big) / 2 - 0.1, rear + 0.76), GLASS),
        part("box", (W * 0.5, 0.25, 0.06), (0, small * 0.55 + bonnet_h * 0.75, L / 2 - 0.04), LAMP, glow=True),
    ]
    # Big driving wheels at the back, small steering wheels at the front, hubs in the body's colour.
    for x in (-(W / 2 - 0.22), W / 2 - 0.22):
        side = 1 if x > 0 else -1
        parts += [part("cylinder", (big, 0.45, big), (x, big / 2, rear), TYRE, rotate=(0, 0, 90), segments=12),
                  part("cylinder", (big * 0.55, 0.04, big * 0.55), (x + side * 0.23, big / 2, rear), "#f1c40f",
                       rotate=(0, 0, 90), segments=8)]
        xf = side * (W / 2 - 0.45)
        parts += [part("cylinder", (small, 0.3, small), (xf, small / 2, front), TYRE, rotate=(0, 0, 90), segments=10),
                  part("cylinder", (small * 0.5, 0.04, small * 0.5), (xf + side * 0.16, small / 2, front), "#f1c40f",
                       rotate=(0, 0, 90), segments=8)]
    return parts


BUILDERS = {"car": car, "van": van, "bus": bus, "truck": truck, "pickup": pickup, "tractor": tractor}


def vehicle_parts(v):
    return BUILDERS[v["style"]](v)
