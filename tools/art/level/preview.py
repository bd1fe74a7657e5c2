#!/usr/bin/env python3
"""Lays out skylines the way the game's level builder does and writes them as SVG (and PNG
through rsvg-convert) into an output folder, with the collision shapes drawn over the art,
the spawn points and where an animal dropped there would come to rest.

Usage: python3 tools/art/level/preview.py [--out /tmp/level_preview] [--seed 3] [--sheet]
"""
import argparse
import json
import math
import os
import random
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
IMAGE_DIR = os.path.join(ROOT, "assets", "images", "level")
FRAGMENT = os.path.join(ROOT, "tools", "data", "fragments", "level.json")

PPU = 100.0
VIEW_HEIGHT_PX = 1200.0
STANDARD_SCREEN_RATIO = 1920.0 / 1080.0
MIN_BUILDING_COUNT = 11
CENTER_PIVOT = ("Palm3",)
LEVEL_NAMES = ["None", "CityDay", "CityNight", "TropicIsland", "SnowLand"]
PLAYER_RADIUS = 46.08
SKY = {1: ("#8fd3ff", "#dff4ff"), 2: ("#141a45", "#3a3f7a"), 3: ("#55c8f0", "#c9f3ff"),
       9: ("#7a8cc8", "#7a8cc8")}


def base_name(path):
    last = re.split(r"[/\\]", path)[-1]
    return last[:last.rfind(".")] if "." in last else last


def svg_size(name):
    with open(os.path.join(IMAGE_DIR, name + ".svg"), encoding="utf-8") as f:
        head = f.read(600)
    m = re.search(r'<svg[^>]*width="([\d.]+)"[^>]*height="([\d.]+)"', head)
    return float(m.group(1)), float(m.group(2))


def inline_svg(name):
    with open(os.path.join(IMAGE_DIR, name + ".svg"), encoding="utf-8") as f:
        text = f.read()
    return re.sub(r"<\?xml[^>]*\?>", "", text)


def shapes_px(root, s):
    """Collision pieces of a building in pixels relative to its body, as polygons."""
    comps = root.get("components", {})
    out = []
    box = comps.get("box")
    if box:
        sx, sy = box["size"]["x"] * abs(s[0]) * PPU, box["size"]["y"] * abs(s[1]) * PPU
        cx, cy = box["offset"]["x"] * s[0] * PPU, -box["offset"]["y"] * s[1] * PPU
        out.append([(cx - sx / 2, cy - sy / 2), (cx + sx / 2, cy - sy / 2), (cx + sx / 2, cy + sy / 2),
                    (cx - sx / 2, cy + sy / 2)])
    for path in comps.get("polygon", {}).get("paths", []):
        if len(path) >= 3:
            out.append([(x * s[0] * PPU, -y * s[1] * PPU) for x, y in path])
    return out


def layout(level_data, level, vw, vh, players, rnd):
    """The skyline as the level builder makes it: a list of placed buildings and spawns."""
    ratio = vw / float(vh)
    W = VIEW_HEIGHT_PX * ratio
    sf = min(1.0, ratio / STANDARD_SCREEN_RATIO)
    N = int(max(MIN_BUILDING_COUNT, MIN_BUILDING_COUNT * ratio / STANDARD_SCREEN_RATIO))
    main, others = "", []
    for name, prefab in level_data.items():
        root = prefab[0] if prefab else {}
        b = root.get("components", {}).get("Building")
        if b is None or int(b.get("level", 0)) != level:
            continue
        if int(b.get("type", 1)) == 0:
            main = name
        else:
            others.append(name)
    order = list(range(players))
    rnd.shuffle(order)
    slots = {}
    for k in range(players):
        v = 1 + k * (N - 3) / float(max(1, players - 1)) + rnd.uniform(-0.1, 0.1)
        slots[order[k]] = int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1)
    m = N // 2 + rnd.randint(-1, 1)
    base = -6.0 if level in (1, 2) else -3.0
    d = W / N
    prev_name, prev_roof = "", 0.0
    placed, spawns = [], {}
    for i in range(N):
        if i == m and main:
            name = main
        elif len(others) == 1:
            name = others[0]
        else:
            name = rnd.choice(others)
            while name == prev_name:
                name = rnd.choice(others)
        root = level_data[name][0]
        comps = root["components"]
        bld = comps["Building"]
        sp = (root["scale"]["x"], root["scale"]["y"])
        img = base_name(comps["sprite"]["sprite"]["asset"])
        w_px, h_px = svg_size(img)
        h = h_px / PPU * abs(sp[1])
        H = h * sf
        x = i * d + (d / 2 if i == m else 0) + (d if i > m else 0) - W / 2
        draws = 0
        while True:
            r = rnd.uniform(bld["minHeight"], bld["maxHeight"])
            y = base - H * (1 - r)
            draws += 1
            roof = y + H
            if not (draws < 20 and i != m and prev_roof != 0.0 and
                    (abs(roof - prev_roof) < 0.6 or abs(roof - prev_roof) > 3.0)):
                break
        flip = -1 if i < N // 2 else 1
        s = (sp[0] * flip * sf, sp[1] * sf)
        z = (10 if int(bld.get("type", 1)) == 0 else 30) + int(-5 * sf * (y + h))
        placed.append(dict(i=i, name=name, img=img, x=x, y=y, roof=roof, s=s, z=z, w=w_px, h=h_px,
                           shapes=shapes_px(root, s), draws=draws))
        prev_name, prev_roof = name, roof
        for a, bi in slots.items():
            if bi == i:
                spawns[a] = (x, -(roof + 1.0) * PPU)
    return dict(W=W, N=N, sf=sf, m=m, base=base, buildings=placed, spawns=spawns)


def _surface(polys, x, y_from):
    """Highest point (smallest y) of any polygon at column x, below y_from."""
    best = None
    for poly in polys:
        n = len(poly)
        for k in range(n):
            (ax, ay), (bx, by) = poly[k], poly[(k + 1) % n]
            if (ax - x) * (bx - x) > 0 or ax == bx:
                if ax == bx == x:
                    yy = min(ay, by)
                else:
                    continue
            else:
                t = (x - ax) / (bx - ax)
                yy = ay + t * (by - ay)
            if yy >= y_from and (best is None or yy < best):
                best = yy
    return best


def rest_point(world_polys, sx, sy, R, floor_y):
    """Where a circle of radius R dropped straight down from (sx, sy) first touches."""
    best = floor_y - R
    for k in range(-8, 9):
        dx = R * k / 8.0
        top = _surface(world_polys, sx + dx, sy)
        if top is None:
            continue
        cy = top - math.sqrt(max(0.0, R * R - dx * dx))
        best = min(best, cy)
    return best


def render(lay, level, title, clean=False):
    W = lay["W"]
    sf = lay["sf"]
    k = min(W / 1500.0, 1200.0 / 1000.0)
    floor_y = 600 - 117 * k
    ox, oy = W / 2.0, 600.0
    top, bottom = SKY[level]
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="1200" viewBox="0 0 %g 1200">'
           % (round(W), W),
           '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
           '<stop offset="1" stop-color="%s"/></linearGradient></defs>' % (top, bottom),
           '<rect width="100%" height="100%" fill="url(#sky)"/>']
    if level == 3:
        out.append('<rect x="0" y="%g" width="%g" height="%g" fill="#f6dc9a"/>' % (oy + 300, W, 300))
        out.append('<rect x="0" y="%g" width="%g" height="90" fill="#2fb5d6" opacity="0.8"/>' % (1110, W))
    world = []
    for b in sorted(lay["buildings"], key=lambda b: b["z"]):
        X, Y = b["x"] + ox, -b["y"] * PPU + oy
        piv = b["h"] / 2.0 if b["img"] in CENTER_PIVOT else b["h"]
        out.append('<g transform="translate(%g %g) scale(%g %g) translate(%g %g)">%s</g>'
                   % (X, Y, b["s"][0], abs(b["s"][1]), -b["w"] / 2.0, -piv, inline_svg(b["img"])))
        for p in b["shapes"]:
            world.append([(X + px, Y + py) for px, py in p])
        if b["img"] == "Palm3":
            for cx, cy in ((-0.4, 1.17), (0.64, 1.24)):
                px, py = X + cx * b["s"][0] * PPU, Y - cy * b["s"][1] * PPU
                if os.path.exists(os.path.join(IMAGE_DIR, "Coconut.svg")):
                    cw, ch = svg_size("Coconut")
                    k = abs(b["s"][1])
                    out.append('<g transform="translate(%g %g) scale(%g) translate(%g %g)">%s</g>'
                               % (px, py, k, -cw / 2.0, -ch / 2.0, inline_svg("Coconut")))
                else:
                    out.append('<circle cx="%g" cy="%g" r="%g" fill="#6b4226"/>' % (px, py, 19 * abs(b["s"][1])))
    for p in ([] if clean else world):
        out.append('<polygon points="%s" fill="#ff1f7a" fill-opacity="0.28" stroke="#ff1f7a" '
                   'stroke-width="2"/>' % " ".join("%g,%g" % q for q in p))
    # reference lines: the level's base line and the arena floor
    out.append('<line x1="0" x2="%g" y1="%g" y2="%g" stroke="#ffffff" stroke-dasharray="12 8" '
               'stroke-width="2" opacity="0.8"/>' % (W, -lay["base"] * PPU + oy, -lay["base"] * PPU + oy))
    out.append('<line x1="0" x2="%g" y1="%g" y2="%g" stroke="#00ff66" stroke-width="3" opacity="0.8"/>'
               % (W, floor_y + oy, floor_y + oy))
    R = PLAYER_RADIUS * sf
    for b in lay["buildings"]:
        sx, sy = b["x"] + ox, -(b["roof"] + 1.0) * PPU + oy
        ry = rest_point(world, sx, sy, R, floor_y + oy)
        b["rest"] = (ry - oy + R) / -PPU
        if clean:
            continue
        out.append('<circle cx="%g" cy="%g" r="%g" fill="none" stroke="#ffffff" stroke-width="2" '
                   'stroke-dasharray="6 4"/>' % (sx, ry, R))
    for a, (x, y) in ([] if clean else sorted(lay["spawns"].items())):
        sx, sy = x + ox, y + oy
        ry = rest_point(world, sx, sy, R, floor_y + oy)
        out.append('<circle cx="%g" cy="%g" r="%g" fill="#ffe14d" fill-opacity="0.35" stroke="#ffb000" '
                   'stroke-width="3"/>' % (sx, sy, R * 0.35))
        out.append('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="#ffb000" stroke-width="2" '
                   'stroke-dasharray="4 4"/>' % (sx, sy, sx, ry))
        out.append('<circle cx="%g" cy="%g" r="%g" fill="#ffe14d" fill-opacity="0.6" stroke="#2b2140" '
                   'stroke-width="3"/>' % (sx, ry, R))
        out.append('<text x="%g" y="%g" font-family="DejaVu Sans" font-size="28" font-weight="bold" '
                   'text-anchor="middle" fill="#2b2140">%d</text>' % (sx, ry + 10, a + 1))
    out.append('<text x="20" y="44" font-family="DejaVu Sans" font-size="30" font-weight="bold" '
               'fill="#ffffff" stroke="#2b2140" stroke-width="1">%s</text>' % title)
    out.append("</svg>")
    return "\n".join(out)


def sheet(level_data, level, night_bg):
    names = [n for n, p in level_data.items()
             if p and int(p[0]["components"].get("Building", {}).get("level", 0)) == level]
    x = 20
    parts = []
    hmax = 0
    for n in names:
        root = level_data[n][0]
        img = base_name(root["components"]["sprite"]["sprite"]["asset"])
        w, h = svg_size(img)
        hmax = max(hmax, h)
        parts.append((n, img, x, w, h, root))
        x += w + 40
    H = hmax + 80
    top, bottom = SKY[level]
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">' % (x, H * 2),
           '<rect width="100%%" height="100%%" fill="%s"/>' % top]
    for row in (0, 1):
        for n, img, px, w, h, root in parts:
            y0 = row * H + (H - 40 - h)
            out.append('<g transform="translate(%g %g)">%s</g>' % (px, y0, inline_svg(img)))
            if img == "Palm3" and os.path.exists(os.path.join(IMAGE_DIR, "Coconut.svg")):
                cw, ch = svg_size("Coconut")
                for cx, cy in ((-0.4, 1.17), (0.64, 1.24)):
                    out.append('<g transform="translate(%g %g)">%s</g>'
                               % (px + w / 2.0 + cx * PPU - cw / 2.0, y0 + h / 2.0 - cy * PPU - ch / 2.0,
                                  inline_svg("Coconut")))
            if row == 1:
                piv = h / 2.0 if img in CENTER_PIVOT else h
                for p in shapes_px(root, (1, 1)):
                    out.append('<polygon points="%s" fill="#ff1f7a" fill-opacity="0.3" stroke="#ff1f7a" '
                               'stroke-width="2"/>' % " ".join("%g,%g" % (px + w / 2.0 + a, y0 + piv + b)
                                                                for a, b in p))
    out.append("</svg>")
    return "\n".join(out)


def stats(data, levels, views, runs=300):
    """Checks many random skylines: roof band, neighbour gaps, landings, nothing floating."""
    for level in levels:
        for view, (vw, vh) in views:
            roofs, rests, gaps = [], [], []
            missed = floating = offroof = 0
            for seed in range(runs):
                lay = layout(data, level, vw, vh, 5, random.Random(seed))
                k = min(lay["W"] / 1500.0, 1.2)
                floor_y = 600 - 117 * k
                world = [[(b["x"] + x, -b["y"] * PPU + y) for x, y in p]
                         for b in lay["buildings"] for p in b["shapes"]]
                R = PLAYER_RADIUS * lay["sf"]
                prev = None
                for b in lay["buildings"]:
                    H = b["h"] / PPU * abs(b["s"][1])
                    bottom = b["y"] - (H / 2.0 if b["img"] in CENTER_PIVOT else 0.0)
                    if bottom > -6.0 + 1e-6:
                        floating += 1
                    sx, sy = b["x"], -(b["roof"] + 1.0) * PPU
                    ry = rest_point(world, sx, sy, R, floor_y)
                    rest = -(ry + R) / PPU
                    if ry >= floor_y - R - 0.5:
                        offroof += 1
                    roofs.append(b["roof"])
                    rests.append(rest)
                    if prev is not None and b["i"] != lay["m"]:
                        gap = abs(b["roof"] - prev)
                        gaps.append(gap)
                        if gap < 0.6 or gap > 3.0:
                            missed += 1
                    prev = b["roof"]
            rests.sort()
            print("%-12s %-5s roofs %.2f..%.2f  landings %.2f..%.2f (5%%: %.2f, 95%%: %.2f)  "
                  "band misses %d/%d  floating %d  fell to floor %d"
                  % (LEVEL_NAMES[level], view, min(roofs), max(roofs), rests[0], rests[-1],
                     rests[len(rests) // 20], rests[-len(rests) // 20], missed, len(gaps), floating,
                     offroof))


def write(out_dir, stem, text, zoom):
    svg = os.path.join(out_dir, stem + ".svg")
    png = os.path.join(out_dir, stem + ".png")
    with open(svg, "w", encoding="utf-8") as f:
        f.write(text)
    subprocess.run(["rsvg-convert", "-z", str(zoom), "-o", png, svg], check=True)
    return png


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default="/tmp/level_preview")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--players", type=int, default=5)
    ap.add_argument("--zoom", type=float, default=0.5)
    ap.add_argument("--sheet", action="store_true")
    ap.add_argument("--clean", action="store_true", help="art only, no shapes or markers")
    ap.add_argument("--stats", action="store_true", help="check many layouts, print a summary")
    ap.add_argument("--levels", default="1,2,3")
    ap.add_argument("--views", default="16:9,4:3,32:9")
    ap.add_argument("--only", default="", help="comma-separated prefab names for a close sheet")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with open(FRAGMENT, encoding="utf-8") as f:
        data = json.load(f)["Level"]
    levels = [int(v) for v in args.levels.split(",")]
    views = {"16:9": (1920, 1080), "4:3": (1600, 1200), "32:9": (3840, 1080), "5:4": (1500, 1200),
             "21:9": (2560, 1080)}
    if args.stats:
        stats(data, levels, [(v, views[v]) for v in args.views.split(",")])
        return
    if args.only:
        names = args.only.split(",")
        sub = {n: data[n] for n in names}
        for n in names:
            sub[n][0]["components"]["Building"]["level"] = 9
        print(write(args.out, "close", sheet(sub, 9, False), 1.0))
        return
    if args.sheet:
        for level in levels:
            print(write(args.out, "sheet_%s" % LEVEL_NAMES[level], sheet(data, level, level == 2), 0.5))
        return
    for level in levels:
        for view in args.views.split(","):
            vw, vh = views[view]
            rnd = random.Random("%d-%d-%s" % (args.seed, level, view))
            lay = layout(data, level, vw, vh, args.players, rnd)
            title = "%s %s N=%d sf=%.3f main at %d" % (LEVEL_NAMES[level], view, lay["N"], lay["sf"], lay["m"])
            stem = "%s_%s_s%d" % (LEVEL_NAMES[level], view.replace(":", "x"), args.seed)
            if args.clean:
                stem += "_clean"
            png = write(args.out, stem, render(lay, level, title, args.clean), args.zoom)
            roofs = " ".join("%s:%.2f/%.2f" % (b["name"], b["roof"], b.get("rest", 0))
                             for b in lay["buildings"])
            print(png)
            print("   roof/rest:", roofs)


if __name__ == "__main__":
    sys.exit(main())
