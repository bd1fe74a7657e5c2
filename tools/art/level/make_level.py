#!/usr/bin/env python3
"""Regenerates the skyline buildings of all levels: one SVG per building in
assets/images/level/ and the prefab fragment tools/data/fragments/level.json.

Usage: python3 tools/art/level/make_level.py
"""
import json
import os
import sys
from collections import OrderedDict

sys.dont_write_bytecode = True

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import city  # noqa: E402
import island  # noqa: E402
from parts import Art  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
IMAGE_DIR = os.path.join(ROOT, "assets", "images", "level")
FRAGMENT = os.path.join(ROOT, "tools", "data", "fragments", "level.json")
PPU = 100.0

CITY_DAY, CITY_NIGHT, TROPIC_ISLAND = 1, 2, 3
MAIN, BIG, SMALL, DECORATION = 0, 1, 2, 3

# Images whose pivot is their centre instead of the middle of the lower edge.
CENTER_PIVOT = ("Palm3",)

# (base name, drawing, width, height, type, minHeight, maxHeight)
# Heights: the share r of the image standing above the level's base line; chosen so roofs
# land between about -4.5 and +0.5 units. The island's base line lies 3 units above the lower
# edge of the view, so island buildings are tall (long stilts, rocks and poles) and keep
# (1 - maxHeight) x height x 0.7 >= 3 units: even on a 5:4 view, scaled down to 0.7, their
# foot stays below the view and nothing floats.
CITY = [
    ("Office", city.office, 176, 640, BIG, 0.38, 0.90),
    ("Townhouse", city.townhouse, 160, 460, SMALL, 0.49, 0.98),
    ("Tower", city.tower, 164, 800, BIG, 0.30, 0.80),
    ("Church", city.church, 186, 700, BIG, 0.35, 0.86),
    ("Shop", city.shop, 184, 420, SMALL, 0.53, 0.98),
    ("Cafe", city.cafe, 170, 480, SMALL, 0.58, 0.98),
    ("Apartment", city.apartment, 180, 600, BIG, 0.41, 0.92),
    ("Hotel", city.hotel, 170, 720, BIG, 0.32, 0.85),
    ("TownHall", city.town_hall, 320, 720, MAIN, 0.50, 0.80),
]

ISLAND = [
    ("Palm3", island.palm, 330, 540, DECORATION, 0.75, 0.90),
    ("IslandHut", island.hut, 180, 800, SMALL, 0.06, 0.30),
    ("IslandLighthouse", island.lighthouse, 170, 820, BIG, 0.20, 0.42),
    ("IslandBeachBar", island.beach_bar, 190, 800, SMALL, 0.06, 0.32),
    ("IslandLifeguard", island.lifeguard, 170, 840, BIG, 0.12, 0.41),
    ("IslandRock", island.rock, 180, 820, SMALL, 0.05, 0.40),
    ("IslandTiki", island.tiki, 150, 820, BIG, 0.08, 0.42),
    ("IslandHall", island.hall, 330, 820, MAIN, 0.15, 0.40),
]


def catalogue():
    """Every building as (prefab name, level, drawing, w, h, type, min, max, night)."""
    out = []
    for level, prefix, night in ((CITY_DAY, "Day", False), (CITY_NIGHT, "Night", True)):
        for base, fn, w, h, kind, lo, hi in CITY:
            out.append((prefix + base, level, fn, w, h, kind, lo, hi, night))
    for base, fn, w, h, kind, lo, hi in ISLAND:
        out.append((base, TROPIC_ISLAND, fn, w, h, kind, lo, hi, False))
    return out


def draw(name, fn, w, h, night):
    art = Art(name, w, h, night)
    fn(art)
    return art


def _r(v):
    return round(v, 3) + 0.0


def to_units(art, name):
    """Converts image pixels (y down, origin top-left) to data units around the pivot."""
    oy = art.h / 2.0 if name in CENTER_PIVOT else art.h

    def pt(x, y):
        return (_r((x - art.w / 2.0) / PPU), _r((oy - y) / PPU))
    return pt


def _convex(points):
    n = len(points)
    sign = 0
    for i in range(n):
        (ax, ay), (bx, by), (cx, cy) = points[i], points[(i + 1) % n], points[(i + 2) % n]
        cross = (bx - ax) * (cy - by) - (by - ay) * (cx - bx)
        if abs(cross) < 1e-9:
            continue
        s = 1 if cross > 0 else -1
        if sign and s != sign:
            return False
        sign = s
    return sign != 0


def check_shapes(name, art):
    """Collision pieces must be convex with at most 8 corners and lie on the image."""
    problems = []
    pieces = list(art.polys_px)
    if art.box_px:
        x0, y0, x1, y1 = art.box_px
        pieces.append([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])
    for p in pieces:
        if len(p) < 3 or len(p) > 8:
            problems.append("%s: piece with %d corners" % (name, len(p)))
        elif not _convex(p):
            problems.append("%s: concave piece %s" % (name, p))
        for x, y in p:
            if x < -1 or y < -1 or x > art.w + 1 or y > art.h + 1:
                problems.append("%s: point %s off the image" % (name, (x, y)))
    return problems


def record(name, level, kind, lo, hi, art):
    pt = to_units(art, name)
    comps = OrderedDict()
    comps["sprite"] = {"sprite": {"asset": "Assets/Sprites/Level/%s.png" % name}}
    comps["Building"] = OrderedDict([("level", level), ("type", kind), ("minHeight", lo),
                                     ("maxHeight", hi)])
    if art.box_px:
        x0, y0, x1, y1 = art.box_px
        a, b = pt(x0, y0), pt(x1, y1)
        comps["box"] = OrderedDict([
            ("size", OrderedDict([("x", _r(b[0] - a[0])), ("y", _r(a[1] - b[1]))])),
            ("offset", OrderedDict([("x", _r((a[0] + b[0]) / 2.0)), ("y", _r((a[1] + b[1]) / 2.0))])),
        ])
    if art.polys_px:
        comps["polygon"] = {"paths": [[list(pt(x, y)) for x, y in p] for p in art.polys_px]}
    return OrderedDict([("name", name), ("pos", OrderedDict([("x", 0.0), ("y", 0.0)])),
                        ("scale", OrderedDict([("x", 1.0), ("y", 1.0)])), ("components", comps)])


def main():
    os.makedirs(IMAGE_DIR, exist_ok=True)
    os.makedirs(os.path.dirname(FRAGMENT), exist_ok=True)
    level = OrderedDict()
    problems = []
    for name, lvl, fn, w, h, kind, lo, hi, night in catalogue():
        art = draw(name, fn, w, h, night)
        problems += check_shapes(name, art)
        with open(os.path.join(IMAGE_DIR, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(art.doc.text())
        level[name] = [record(name, lvl, kind, lo, hi, art)]
    with open(FRAGMENT, "w", encoding="utf-8") as f:
        json.dump({"Level": level}, f, indent=1)
        f.write("\n")
    for p in problems:
        print("warning:", p, file=sys.stderr)
    print("wrote %d buildings" % len(level))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
