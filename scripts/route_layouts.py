#!/usr/bin/env python3
"""Writes the layouts of the Countryside, Beach and Space routes and of the endless ring
(assets/data/layouts/). Run from the repository root after changing the numbers here."""
import json
import math
import random

OUT = "assets/data/layouts/"


def col(r, g, b, a=1.0):
    return {"r": round(r, 3), "g": round(g, 3), "b": round(b, 3), "a": a}


def v(x, y, z):
    return {"x": round(x, 3), "y": round(y, 3), "z": round(z, 3)}


def box(name, c, s, color, **kw):
    b = {"name": name, "center": v(*c), "size": v(*s), "color": color}
    b.update(kw)
    return b


STOP = {
    "minPassengers": 2, "maxPassengers": 4, "spawnLead": 20,
    "spawnLocations": [v(0.6, 0, -1.5), v(0.6, 0, 0), v(0.6, 0, 1.5), v(1.1, 0, -0.8), v(1.1, 0, 0.8),
                       v(0.2, 0, -3), v(0.2, 0, 3), v(-0.4, 0, -1)],
    "kerbLinkEnds": [v(-1.6, 0, 3.9), v(-1.6, 0, -2.2)],
}

CROWD = {"ageGroupsWeights": {"PremadeEntries": [{"weight": 2, "item": 1}, {"weight": 6, "item": 2},
                                                 {"weight": 2, "item": 3}]},
         "maxImmediatePaymentPassengers": 2, "discontentUpdateInterval": 0.5,
         "someoneKickedOutDiscontentIncrease": 0.1, "stealInDarkChance": 0.0,
         "currentDay": 14, "currentMonth": 5, "currentYear": 2024}


class Path:
    """An axis-aligned polyline with rounded corners of radius r, measured exactly."""

    def __init__(self, corners, r):
        self.corners, self.r = corners, r
        self.pieces = []  # ("line", a, b) or ("arc", centre, start_angle, sweep)
        pts = corners
        prev = pts[0]
        for i in range(1, len(pts) - 1):
            a, b, c = pts[i - 1], pts[i], pts[i + 1]
            d1 = norm(sub(b, a))
            d2 = norm(sub(c, b))
            p_in = sub(b, mul(d1, r))
            p_out = add(b, mul(d2, r))
            self.pieces.append(("line", prev, p_in))
            centre = add(p_in, mul(d2, r))
            self.pieces.append(("arc", p_in, p_out, centre))
            prev = p_out
        self.pieces.append(("line", prev, pts[-1]))
        self.length = sum(self.piece_len(p) for p in self.pieces)

    def piece_len(self, p):
        if p[0] == "line":
            return dist(p[1], p[2])
        return math.pi / 2 * self.r

    def at(self, d):
        for p in self.pieces:
            l = self.piece_len(p)
            if d <= l or p is self.pieces[-1]:
                f = d / l if l else 0
                if p[0] == "line":
                    return add(p[1], mul(sub(p[2], p[1]), f)), norm(sub(p[2], p[1]))
                _, a, b, c = p
                th = f * math.pi / 2
                pos = add(c, add(mul(sub(a, c), math.cos(th)), mul(sub(b, c), math.sin(th))))
                tan = norm(add(mul(sub(a, c), -math.sin(th)), mul(sub(b, c), math.cos(th))))
                return pos, tan
            d -= l

    def knots(self, step=8.0):
        out = []
        d = 0.0
        # Knots every `step` on the lines and every 22.5 degrees on the arcs.
        for p in self.pieces:
            l = self.piece_len(p)
            n = 4 if p[0] == "arc" else max(1, int(round(l / step)))
            for k in range(n):
                out.append(self.at(d + l * k / n)[0])
            d += l
        out.append(self.at(self.length)[0])
        return [v(x, 0, z) for x, z in out]


def sub(a, b): return (a[0] - b[0], a[1] - b[1])
def add(a, b): return (a[0] + b[0], a[1] + b[1])
def mul(a, s): return (a[0] * s, a[1] * s)
def dist(a, b): return math.hypot(a[0] - b[0], a[1] - b[1])
def norm(a):
    l = math.hypot(*a)
    return (a[0] / l, a[1] / l)
def right_of(t): return (t[1], -t[0])


def yaw_of(t): return math.degrees(math.atan2(t[0], t[1]))


# The road's middle is 2.5 m left of the track (the bus keeps to the right lane).
ROAD_OFFSET = -2.5


def road(width, color):
    """The road itself, a ribbon the scene lays along the track."""
    return {"width": width, "depth": 0.3, "offset": ROAD_OFFSET, "color": color}


def road_boxes(path, width, color, line_color=None, verge=None):
    """The dashes in the middle of the road, along each line piece."""
    out = []
    for p in path.pieces:
        if p[0] == "line":
            a, b = p[1], p[2]
            l = dist(a, b)
            if l < 0.5:
                continue
            t = norm(sub(b, a))
            if line_color:
                n = int(l // 6)
                if n > 0:
                    first = add(add(a, mul(t, 1.5)), mul(right_of(t), ROAD_OFFSET))
                    step = mul(t, 6)
                    out.append(box("RoadLine", (first[0], 0.005, first[1]), (0.2, 0.01, 3), line_color, solid=False,
                                   yaw=round(yaw_of(t), 3), repeat=n, step=v(step[0], 0, step[1])))
    return out


def stop_layout(path, ds):
    return [dict(STOP) for _ in ds]



def stop_pads(path, ds, color, kerb=None):
    out = []
    for d in ds:
        pos, t = path.at(d)
        r = right_of(t)
        c = add(pos, mul(r, 4.4))
        out.append(box("StopPad", (c[0], -0.075, c[1]), (4.2, 0.45, 20), color, yaw=round(yaw_of(t), 3), walkable=True))
        if kerb:
            k = add(pos, mul(r, 2.15))
            out.append(box("Kerb", (k[0], -0.065, k[1]), (0.3, 0.47, 20), kerb, yaw=round(yaw_of(t), 3)))
    return out


def stop_lamps(path, ds, color):
    out = []
    for d in ds:
        pos, t = path.at(d + 8)
        c = add(pos, mul(right_of(t), 6.0))
        out.append({"position": v(c[0], 4.5, c[1]), "color": color, "intensity": 2.0, "range": 14})
    return out


def near_track(path, x, z, clear):
    for d in range(0, int(path.length), 4):
        p, _ = path.at(d)
        if math.hypot(p[0] - x, p[1] - z) < clear:
            return True
    return False


def scatter(rng, path, n, area, clear, make):
    out = []
    tries = 0
    while len(out) < n and tries < n * 50:
        tries += 1
        x = rng.uniform(area[0], area[1])
        z = rng.uniform(area[2], area[3])
        if near_track(path, x, z, clear):
            continue
        out.extend(make(x, z))
    return out


def layout(route, path, ds, boxes, road_spec, lamps, night, sky, ambient, sun, sun_intensity):
    return {
        "route": route, "isNight": night, "skyColor": sky, "ambient": ambient, "sunColor": sun,
        "sunIntensity": sun_intensity, "sunEuler": v(50, -30, 0), "trackKnots": path.knots(),
        "stopTime": 5, "playerStart": v(-0.2, 0, 2.4), "playerYaw": 75,
        # Thieves work in the dark, so only the night shift has them.
        "crowd": dict(CROWD, stealInDarkChance=0.3) if night else CROWD,
        "stops": stop_layout(path, ds), "boxes": boxes, "road": road_spec, "lamps": lamps,
        "enableBreakableWindows": True, "enableRandomShakes": True,
    }


def percentages(path, ds):
    return [round(d / path.length, 4) for d in ds]


def write(name, data):
    with open(OUT + name + ".json", "w") as f:
        json.dump(data, f, separators=(",", ":"))


# ---- Countryside: a country road between fields, fences, a barn and haystacks ---------------

def countryside(night):
    rng = random.Random(6)
    path = Path([(0, 100), (0, 300), (140, 300), (140, 160)], 14)
    ds = [30, 100, 165, 240, 290, 400]
    grass = col(0.42, 0.62, 0.28) if not night else col(0.16, 0.24, 0.14)
    boxes = [box("Grass", (70, -0.16, 200), (400, 0.28, 400), grass)]
    boxes += road_boxes(path, 9, col(0.3, 0.29, 0.27), col(0.92, 0.9, 0.8))
    boxes += stop_pads(path, ds, col(0.62, 0.56, 0.45))
    crops = [col(0.85, 0.72, 0.3), col(0.55, 0.7, 0.25), col(0.72, 0.55, 0.3)]
    # Fields in strips of crop rows, left and right of the road.
    fields = [(-70, -14, 110, 290), (62, 124, 120, 284), (-70, 200, 312, 380), (156, 220, 150, 290)]
    for k, (x0, x1, z0, z1) in enumerate(fields):
        c = crops[k % len(crops)]
        boxes.append(box("Field", ((x0 + x1) / 2, -0.01, (z0 + z1) / 2), (x1 - x0, 0.02, z1 - z0),
                         col(c["r"] * 0.7, c["g"] * 0.7, c["b"] * 0.6), solid=False))
        rows = int((x1 - x0) // 2.5)
        boxes.append(box("CropRow", (x0 + 1, 0.25, (z0 + z1) / 2), (0.9, 0.5, z1 - z0 - 2), c, solid=False,
                         repeat=rows, step=v(2.5, 0, 0)))
    # Fences along the road's verge.
    brown = col(0.45, 0.3, 0.16)
    for x, z0, z1 in [(-9, 110, 288), (9, 120, 286)]:
        boxes.append(box("FencePost", (x, 0.6, z0), (0.15, 1.2, 0.15), brown, repeat=int((z1 - z0) // 3), step=v(0, 0, 3)))
        boxes.append(box("FenceRail", (x, 0.9, (z0 + z1) / 2), (0.08, 0.12, z1 - z0), brown, solid=False))
    for z, x0, x1 in [(309, 0, 140)]:
        boxes.append(box("FencePost", (x0, 0.6, z), (0.15, 1.2, 0.15), brown, repeat=int((x1 - x0) // 3), step=v(3, 0, 0)))
        boxes.append(box("FenceRail", ((x0 + x1) / 2, 0.9, z), (x1 - x0, 0.12, 0.08), brown, solid=False))
    # The farm: a red barn, a farmhouse and haystacks.
    window = col(1, 0.8, 0.45) if night else col(0.55, 0.7, 0.85)
    boxes.append(box("Barn", (40, 4, 250), (14, 8, 20), col(0.66, 0.16, 0.12)))
    boxes.append(box("BarnRoof", (40, 8.4, 250), (15, 0.8, 21), col(0.3, 0.3, 0.32)))
    boxes.append(box("BarnDoor", (32.95, 2.5, 250), (0.1, 5, 6), col(0.9, 0.88, 0.8), solid=False))
    boxes.append(box("Farmhouse", (40, 3, 215), (10, 6, 9), col(0.92, 0.88, 0.75)))
    boxes.append(box("FarmhouseRoof", (40, 6.3, 215), (11, 0.6, 10), col(0.45, 0.2, 0.15)))
    for wz in (212, 218):
        boxes.append(box("HouseWindow", (34.97, 3.2, wz), (0.05, 1.2, 1.0), window, solid=False, glow=night))
    boxes.append(box("Silo", (56, 6, 262), (5, 12, 5), col(0.75, 0.75, 0.72), shape="cylinder"))
    boxes.append(box("SiloTop", (56, 12, 262), (5, 3, 5), col(0.6, 0.6, 0.6), shape="sphere", solid=False))
    for hx, hz in [(70, 140), (78, 150), (64, 160), (100, 135), (92, 200), (-40, 150), (-30, 240)]:
        boxes.append(box("Haystack", (hx, 0.9, hz), (2.4, 1.8, 2.4), col(0.9, 0.78, 0.35), shape="cylinder"))
    # Trees in the hedgerows and a wood behind the fields.
    def tree(x, z):
        h = rng.uniform(3.0, 5.5)
        return [box("TreeTrunk", (x, 1.1, z), (0.4, 2.2, 0.4), brown),
                box("TreeCrown", (x, 2.2 + h / 2, z), (h, h, h), col(0.2, 0.42, 0.18), shape="sphere", solid=False)]
    boxes += scatter(rng, path, 40, (-120, 240, 60, 400), 16, tree)
    # Hills on the horizon.
    for hx, hz, s in [(-160, 200, 120), (260, 260, 140), (60, 480, 160), (250, 40, 110)]:
        boxes.append(box("Hill", (hx, -s * 0.3, hz), (s, s * 0.7, s), col(0.35, 0.52, 0.26) if not night else col(0.1, 0.16, 0.1),
                         shape="sphere", solid=False))
    lamps = stop_lamps(path, ds, col(1, 0.82, 0.55)) if night else []
    if night:
        sky, amb, sun, si = col(0.04, 0.05, 0.12), col(0.1, 0.11, 0.18), col(0.55, 0.6, 0.85), 0.12
    else:
        sky, amb, sun, si = col(0.6, 0.78, 0.95), col(0.45, 0.46, 0.45), col(1, 0.95, 0.85), 1.05
    return path, ds, layout("routes/countryside", path, ds, boxes, road(9, col(0.3, 0.29, 0.27)), lamps, night, sky, amb, sun, si)


# ---- Beach: the sea front, with sand, the sea, palms, parasols and beach huts ----------------

def beach(night):
    rng = random.Random(8)
    path = Path([(0, 100), (0, 420), (70, 420)], 16)
    ds = [30, 95, 165, 235, 290, 370]
    # The sand and the sea lie beyond the stops' promenade (east), the hotels across the road.
    sand = col(0.86, 0.76, 0.54) if not night else col(0.35, 0.32, 0.26)
    sea = col(0.12, 0.45, 0.7) if not night else col(0.03, 0.08, 0.18)
    boxes = [box("Sand", (42, -0.17, 250), (70, 0.3, 330), sand),
             box("Sea", (192, -0.3, 260), (230, 0.3, 600), sea, solid=False),
             box("Surf", (77.5, -0.14, 250), (1.2, 0.05, 330), col(0.95, 0.97, 1), solid=False),
             box("Street", (-60, -0.16, 260), (110, 0.28, 400), col(0.78, 0.74, 0.66))]
    boxes += road_boxes(path, 9, col(0.26, 0.26, 0.28), col(0.95, 0.95, 0.9))
    boxes.append(box("Pavement", (4.4, -0.075, 258), (4.2, 0.45, 316), col(0.85, 0.8, 0.7), walkable=True))
    boxes.append(box("Kerb", (2.15, -0.065, 258), (0.3, 0.47, 316), col(0.8, 0.8, 0.78)))
    boxes += stop_pads(path, ds[-1:], col(0.85, 0.8, 0.7))
    boxes.append(box("SeaWall", (6.75, 0.2, 258), (0.3, 0.4, 316), col(0.9, 0.9, 0.86)))
    # Palms along the promenade.
    for z in range(110, 410, 18):
        boxes.append(box("PalmTrunk", (8.2, 2.5, z), (0.35, 5, 0.35), col(0.55, 0.42, 0.28), shape="cylinder"))
        boxes.append(box("PalmCrown", (8.2, 5.3, z), (3.2, 1.0, 3.2), col(0.2, 0.55, 0.22), shape="sphere", solid=False))
    # Parasols and towels on the sand.
    colours = [col(0.95, 0.25, 0.2), col(0.98, 0.85, 0.2), col(0.2, 0.6, 0.95), col(0.95, 0.5, 0.8)]
    for k in range(26):
        x, z = rng.uniform(16, 70), rng.uniform(100, 400)
        c = colours[k % 4]
        boxes.append(box("ParasolPole", (x, 1.1, z), (0.08, 2.2, 0.08), col(0.9, 0.9, 0.9), shape="cylinder"))
        boxes.append(box("Parasol", (x, 2.2, z), (2.6, 0.35, 2.6), c, shape="sphere", solid=False))
        boxes.append(box("Towel", (x + 1.4, 0.0, z), (1.0, 0.02, 1.9), colours[(k + 1) % 4], solid=False))
    # Beach huts here and there at the back of the sand.
    for k, z in enumerate(range(128, 400, 34)):
        c = colours[k % 4]
        boxes.append(box("BeachHut", (13, 1.4, z), (3, 2.8, 3.2), c))
        boxes.append(box("BeachHutRoof", (13, 3.0, z), (3.4, 0.4, 3.6), col(0.95, 0.95, 0.95)))
        boxes.append(box("HouseWindow", (11.47, 1.8, z), (0.05, 0.8, 0.9), col(1, 0.8, 0.45) if night else col(0.55, 0.7, 0.85),
                         solid=False, glow=night))
    # Hotels across the road.
    for k, z in enumerate(range(120, 400, 36)):
        h = 10 + (k * 7) % 14
        boxes.append(box("Hotel", (-26, h / 2, z), (14, h, 24), [col(0.95, 0.92, 0.85), col(0.85, 0.92, 0.95)][k % 2]))
        wc = col(1, 0.82, 0.5) if night else col(0.45, 0.65, 0.85)
        for level in range(int(h // 3.2)):
            boxes.append(box("HouseWindow", (-18.97, 2 + level * 3.2, z - 9), (0.05, 1.4, 1.6), wc, solid=False,
                             glow=night, repeat=6, step=v(0, 0, 3.6)))
    # A pier out into the sea, and a lighthouse at its end.
    boxes.append(box("Pier", (110, 0.6, 250), (64, 0.4, 5), col(0.5, 0.38, 0.25)))
    boxes.append(box("PierPosts", (82, 0.0, 252), (0.4, 1.6, 0.4), col(0.4, 0.3, 0.2), repeat=10, step=v(6, 0, 0)))
    boxes.append(box("Lighthouse", (144, 7, 250), (4, 14, 4), col(0.95, 0.95, 0.95), shape="cylinder"))
    boxes.append(box("LighthouseBand", (144, 9, 250), (4.1, 2, 4.1), col(0.85, 0.15, 0.12), shape="cylinder", solid=False))
    boxes.append(box("LighthouseLamp", (144, 14.8, 250), (2.4, 1.6, 2.4), col(1, 0.92, 0.6), shape="sphere", solid=False,
                     glow=night))
    lamps = []
    if night:
        for z in range(120, 420, 30):
            lamps.append({"position": v(6, 4.5, z), "color": col(1, 0.82, 0.55), "intensity": 2.0, "range": 14})
    if night:
        sky, amb, sun, si = col(0.03, 0.05, 0.13), col(0.1, 0.12, 0.2), col(0.55, 0.6, 0.85), 0.12
    else:
        sky, amb, sun, si = col(0.5, 0.78, 0.98), col(0.5, 0.5, 0.48), col(1, 0.97, 0.88), 1.15
    return path, ds, layout("routes/beach", path, ds, boxes, road(9, col(0.26, 0.26, 0.28)), lamps, night, sky, amb, sun, si)


# ---- Space: a station on a low-gravity world: regolith, craters, domes, towers, stars ---------

def space(night):
    rng = random.Random(10)
    path = Path([(0, 100), (0, 260), (120, 260), (120, 380)], 16)
    ds = [30, 100, 200, 240, 300, 360]
    ground = col(0.55, 0.5, 0.48) if not night else col(0.3, 0.28, 0.3)
    boxes = [box("Regolith", (60, -0.16, 240), (420, 0.28, 420), ground)]
    boxes += road_boxes(path, 9, col(0.2, 0.22, 0.26), col(0.3, 0.85, 1.0))
    boxes += stop_pads(path, ds, col(0.72, 0.74, 0.78), kerb=col(0.3, 0.85, 1.0))
    # Craters: dark rims with lighter floors.
    def crater(x, z):
        s = rng.uniform(6, 18)
        return [box("CraterRim", (x, 0.0, z), (s, 0.6, s), col(0.42, 0.38, 0.37), shape="cylinder", solid=False),
                box("CraterFloor", (x, 0.06, z), (s * 0.75, 0.6, s * 0.75), col(0.34, 0.3, 0.3), shape="cylinder",
                    solid=False)]
    boxes += scatter(rng, path, 26, (-120, 260, 40, 440), 22, crater)
    # The station: domes, a tower with a light on top, tubes between them.
    glass = col(0.75, 0.9, 1.0, 0.55)
    for x, z, s in [(30, 160, 22), (60, 205, 16), (-28, 220, 18), (90, 320, 20), (160, 300, 14)]:
        boxes.append(box("Dome", (x, 0, z), (s, s * 0.8, s), glass, shape="sphere"))
        boxes.append(box("DomeBase", (x, 0.4, z), (s + 1, 0.8, s + 1), col(0.85, 0.86, 0.9), shape="cylinder"))
        boxes.append(box("DomeLight", (x, s * 0.4 + 0.5, z), (0.8, 0.8, 0.8), col(1, 0.35, 0.25), shape="sphere",
                         solid=False, glow=True))
    boxes.append(box("Tube", (45, 1.5, 182), (2.2, 2.2, 30), col(0.85, 0.86, 0.9), yaw=33.0))
    for x, z in [(20, 240), (-40, 140), (150, 200)]:
        boxes.append(box("Tower", (x, 9, z), (1.2, 18, 1.2), col(0.8, 0.8, 0.85)))
        boxes.append(box("TowerLight", (x, 18.6, z), (1.0, 1.0, 1.0), col(0.3, 1, 0.5), shape="sphere", solid=False, glow=True))
        boxes.append(box("Dish", (x, 14, z + 1.2), (4, 4, 0.6), col(0.9, 0.9, 0.95), shape="sphere", solid=False))
    # Landing pad lights along the road's verge.
    boxes.append(box("VergeLight", (-7.5, 0.15, 104), (0.3, 0.3, 0.3), col(0.3, 0.85, 1.0), shape="sphere", solid=False,
                     glow=True, repeat=20, step=v(0, 0, 8)))
    def rock(x, z):
        s = rng.uniform(0.8, 3.5)
        return [box("Rock", (x, s * 0.3, z), (s, s * 0.7, s * 1.2), col(0.45, 0.42, 0.4), shape="sphere")]
    boxes += scatter(rng, path, 40, (-120, 260, 40, 440), 12, rock)
    # Stars and a ringed planet in the black sky.
    for k in range(120):
        a = rng.uniform(0, 2 * math.pi)
        e = rng.uniform(0.12, 1.2)
        r = 420
        x, y, z = 60 + r * math.cos(a) * math.cos(e), r * math.sin(e), 240 + r * math.sin(a) * math.cos(e)
        s = rng.uniform(0.8, 2.2)
        boxes.append(box("Star", (x, y, z), (s, s, s), col(1, 1, 0.95), shape="sphere", solid=False, glow=True))
    boxes.append(box("Planet", (-150, 160, 520), (150, 150, 150), col(0.75, 0.55, 0.35), shape="sphere", solid=False,
                     glow=True))
    boxes.append(box("PlanetRing", (-150, 160, 520), (260, 2, 260), col(0.55, 0.45, 0.35), shape="cylinder",
                     solid=False, glow=True, yaw=20.0))
    lamps = []
    for d in ds:
        pos, t = path.at(d + 8)
        c = add(pos, mul(right_of(t), 6.0))
        lamps.append({"position": v(c[0], 4.5, c[1]), "color": col(0.6, 0.85, 1), "intensity": 2.0, "range": 14})
    if night:
        sky, amb, sun, si = col(0.0, 0.0, 0.02), col(0.08, 0.08, 0.12), col(0.7, 0.75, 1.0), 0.15
    else:
        sky, amb, sun, si = col(0.05, 0.04, 0.1), col(0.32, 0.32, 0.36), col(1, 0.98, 0.95), 1.2
    return path, ds, layout("routes/space", path, ds, boxes, road(9, col(0.2, 0.22, 0.26)), lamps, night, sky, amb, sun, si)


# ---- The endless ring --------------------------------------------------------------------

def endless():
    tile, per = 40.0, 4
    side = tile * per
    o = (100.0, 100.0)
    corners = [(o[0], o[1]), (o[0], o[1] + side), (o[0] + side, o[1] + side), (o[0] + side, o[1])]
    grass = col(0.38, 0.58, 0.3)
    road = col(0.24, 0.24, 0.26)
    line = col(0.95, 0.95, 0.9)

    def straight(kind):
        b = [box("Road", (-2.5, -0.15, 0), (9, 0.3, tile), road),
             box("RoadLine", (-2.5, 0.005, -tile / 2 + 1.5), (0.2, 0.01, 3), line, solid=False, repeat=7, step=v(0, 0, 6)),
             box("Kerb", (2.15, -0.065, 0), (0.3, 0.47, tile), col(0.72, 0.72, 0.7)),
             box("Pavement", (4.4, -0.075, 0), (4.2, 0.45, tile), col(0.6, 0.58, 0.55)),
             box("Verge", (13.25, -0.14, 0), (13.5, 0.3, tile), grass, solid=False),
             box("OuterVerge", (-13.5, -0.14, 0), (13, 0.3, tile), grass, solid=False)]
        if kind == 1:  # houses
            for z, h, c in [(-12, 6, col(0.82, 0.7, 0.5)), (10, 8, col(0.7, 0.75, 0.6))]:
                b.append(box("House", (14, h / 2, z), (8, h, 10), c))
                b.append(box("Roof", (14, h + 0.25, z), (8.6, 0.5, 10.6), col(0.35, 0.25, 0.2)))
                b.append(box("HouseWindow", (9.97, h * 0.55, z), (0.05, 1.2, 1.0), col(0.55, 0.7, 0.85), solid=False,
                             repeat=2, step=v(0, 0, 3)))
            b.append(box("TreeTrunk", (-10, 1.1, 0), (0.4, 2.2, 0.4), col(0.4, 0.28, 0.16)))
            b.append(box("TreeCrown", (-10, 4, 0), (4, 4, 4), col(0.22, 0.48, 0.22), shape="sphere", solid=False))
        elif kind == 2:  # fields
            b.append(box("CropRow", (9, 0.25, 0), (0.9, 0.5, tile - 4), col(0.85, 0.72, 0.3), solid=False,
                         repeat=4, step=v(2.5, 0, 0)))
            b.append(box("Haystack", (-12, 0.9, 6), (2.4, 1.8, 2.4), col(0.9, 0.78, 0.35), shape="cylinder"))
            b.append(box("FencePost", (-8, 0.6, -tile / 2 + 1), (0.15, 1.2, 0.15), col(0.45, 0.3, 0.16),
                         repeat=13, step=v(0, 0, 3)))
        else:  # beach front
            b.append(box("Sand", (-13.5, -0.12, 0), (13, 0.3, tile), col(0.93, 0.84, 0.62), solid=False))
            b.append(box("PalmTrunk", (7.5, 2.5, 12), (0.35, 5, 0.35), col(0.55, 0.42, 0.28), shape="cylinder"))
            b.append(box("PalmCrown", (7.5, 5.3, 12), (3.2, 1.0, 3.2), col(0.2, 0.55, 0.22), shape="sphere", solid=False))
            b.append(box("Parasol", (-12, 2.2, -6), (2.6, 0.35, 2.6), col(0.95, 0.25, 0.2), shape="sphere", solid=False))
            b.append(box("ParasolPole", (-12, 1.1, -6), (0.08, 2.2, 0.08), col(0.9, 0.9, 0.9), shape="cylinder"))
        return {"routeType": kind, "boxes": b}

    h = tile / 2
    # The corner: the bend in short straight pieces round the tile's inner corner, the road
    # outside the track's quarter circle, the kerb and pavement inside it.
    corner_boxes = [box("Ground", (0, -0.16, 0), (tile, 0.3, tile), grass, solid=False)]
    pieces = 8
    for k in range(pieces):
        th = (k + 0.5) * (math.pi / 2) / pieces
        # In the chunk's space the bend's middle is (h, h); the bus comes in along -x.
        radial = (-math.sin(th), -math.cos(th))
        tangent = (-math.cos(th), math.sin(th))
        yaw = round(math.degrees(math.atan2(tangent[0], tangent[1])), 3)
        for name, r, width, y, height, c, solid in [
                ("Road", h + 2.5, 9.0, -0.15, 0.3, road, False),
                ("Kerb", h - 2.15, 0.3, -0.065, 0.47, col(0.72, 0.72, 0.7), True),
                ("Pavement", h - 4.4, 4.2, -0.075, 0.45, col(0.6, 0.58, 0.55), True)]:
            length = 2 * (r + width / 2) * math.sin(math.pi / 4 / pieces) + 0.3
            corner_boxes.append(box(name, (h + radial[0] * r, y, h + radial[1] * r), (width, height, length), c,
                                    yaw=yaw, solid=solid))
    corner_boxes += [box("TreeTrunk", (h - 9, 1.1, h - 9), (0.5, 2.2, 0.5), col(0.4, 0.28, 0.16)),
                     box("TreeCrown", (h - 9, 4.5, h - 9), (5, 5, 5), col(0.22, 0.48, 0.22), shape="sphere", solid=False)]
    corner = {"routeType": 1, "boxes": corner_boxes}
    boxes = [box("Grass", (180, -0.2, 180), (600, 0.28, 600), grass)]
    # The middle of the ring, a park.
    boxes.append(box("Pond", (180, -0.04, 180), (30, 0.1, 30), col(0.2, 0.45, 0.7), shape="cylinder", solid=False))
    data = {
        "route": "routes/endless", "isNight": False, "skyColor": col(0.55, 0.72, 0.9), "ambient": col(0.45, 0.46, 0.5),
        "sunColor": col(1, 0.96, 0.88), "sunIntensity": 1.0, "sunEuler": v(50, -30, 0),
        "trackKnots": [v(x, 0, z) for x, z in corners],
        "initialDistancePercentage": round(10.0 / (4 * (tile * (per - 1) + math.pi * tile / 4)), 4),
        "stopTime": 5, "playerStart": v(-0.2, 0, 2.4), "playerYaw": 75, "crowd": CROWD,
        "stops": [dict(STOP, minPassengers=2, maxPassengers=2)],
        "boxes": boxes, "lamps": [],
        "endless": {"locationsPerSide": per, "tileSize": tile, "initialChunks": 8,
                    "passengersAmounts": [2, 2, 3, 3, 4, 4, 5],
                    "buildAhead": 7, "removeBehind": 2, "triggerResetTime": 10,
                    "straightChunks": [straight(1), straight(2), straight(3)], "cornerChunks": [corner]},
        "enableRandomShakes": True,
    }
    write("endless", data)


if __name__ == "__main__":
    info = {}
    for name, fn in [("countryside", countryside), ("beach", beach), ("space", space)]:
        for night in (False, True):
            path, ds, data = fn(night)
            write(name + ("_night" if night else ""), data)
        info[name] = percentages(path, ds)
    endless()
    print(json.dumps(info))
