#!/usr/bin/env python3
"""Composes the skies as the game draws them, for looking at (output under /tmp/sky_preview).

For each backdrop prefab it places every sprite at its world position and scale (walking the
parents), sorts by draw order, draws background rasters 2600 px wide and SVGs at their nominal
size, lays the five clouds out as the skybox does, adds the sun or the moon, the waves, and a
skyline in front (the level's buildings when their fragment exists, stand-in blocks otherwise),
then renders 2133 x 1200 and 4267 x 1200 pictures centred on the origin. It also makes a sun
sheet (normal, surprised, cool) and a moon sheet (asleep, awake).

    python3 tools/art/sky/preview_sky.py [--out DIR]
"""
import base64
import json
import math
import os
import random
import re
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
IMAGES = os.path.join(ROOT, "assets", "images")
FRAGMENTS = os.path.join(ROOT, "tools", "data", "fragments")
PPU = 100.0

CLOUDS = [("Cloud2", 1.5, 6.5, 0.26), ("Cloud2", 1.25, 5.0, 0.21), ("Cloud1", 1.5, 6.0, 0.2),
          ("Cloud1", 1.0, 5.5, 0.36), ("Cloud1", 1.25, 6.3, 0.33)]
SUN_PARTS = {"Strahlen": ("Rays", 1024), "Sonne": ("Disk", 649), "Augen": ("Eyes", 304),
             "Sunglasses": ("Sunglasses", 304), "Mund": ("Mouth", 311),
             "Mund O": ("MouthO", 137)}
MOON_PARTS = [("Moon", "Body", 1024, (0, 5.12), None), ("MouthOpen", "MouthOpen", 216,
                                                        (0, 2.71), True),
              ("MouthSleep", "MouthSleep", 304, (0, 2.71), False),
              ("EyesOpen", "EyesOpen", 485, (-0.005, 6.5), True),
              ("EyesSleep", "EyesSleep", 484, (0, 6.5), False)]
NIGHT_TINT = "0.55 0 0 0 0 0 0.6 0 0 0 0 0 0.8 0 0 0 0 0 0.8 0"


# ------------------------------------------------------------------ image lookup

_cache = {}


def image(folder, name):
    """(data uri, drawn width, drawn height) as the game's lookup gives them, or None."""
    key = (folder, name)
    if key in _cache:
        return _cache[key]
    base = os.path.join(IMAGES, folder, name)
    res = None
    if os.path.exists(base + ".svg"):
        text = open(base + ".svg", encoding="utf-8").read()
        m = re.search(r'<svg[^>]*\bwidth="([\d.]+)"[^>]*\bheight="([\d.]+)"', text)
        w, h = float(m.group(1)), float(m.group(2))
        res = ("data:image/svg+xml;base64," + base64.b64encode(text.encode()).decode(), w, h)
    elif os.path.exists(base + ".png"):
        data = open(base + ".png", "rb").read()
        pw, ph = struct.unpack(">II", data[16:24])
        s = 2600.0 / pw if folder == "background" else 1.0
        res = ("data:image/png;base64," + base64.b64encode(data).decode(), pw * s, ph * s)
    else:
        print("Image not found: %s/%s" % (folder, name))
    _cache[key] = res
    return res


def folder_for(asset):
    if "/Background/" in asset:
        return "background"
    if "/Level/" in asset:
        return "level"
    return "skybox"


def base_name(asset):
    last = re.split(r"[/\\]", asset)[-1]
    return last[:last.rfind(".")] if "." in last else last


class Sprite:
    """One picture in the composed scene: centre (or bottom-left for waves) in world px."""

    def __init__(self, img, x, y, sx, sy, rot=0.0, z=0, anchor="centre", tint=None,
                 opacity=1.0):
        self.img, self.x, self.y, self.sx, self.sy = img, x, y, sx, sy
        self.rot, self.z, self.anchor, self.tint, self.opacity = rot, z, anchor, tint, opacity

    def svg(self):
        uri, w, h = self.img
        if self.anchor == "centre":
            ox, oy = -w / 2.0, -h / 2.0
        else:
            ox, oy = 0.0, -h
        t = "translate(%.2f,%.2f) rotate(%.3f) scale(%.4f,%.4f)" % (self.x, self.y, self.rot,
                                                                   self.sx, self.sy)
        extra = ' filter="url(#night)"' if self.tint else ""
        return ('<g transform="%s" opacity="%.3f"%s><image x="%.2f" y="%.2f" width="%.2f" '
                'height="%.2f" preserveAspectRatio="none" xlink:href="%s"/></g>'
                % (t, self.opacity, extra, ox, oy, w, h, uri))


# ------------------------------------------------------------------ skybox as the game builds it

def world_of(obj, objs, root):
    px, py = obj["pos"]["x"] * PPU, -obj["pos"]["y"] * PPU
    sx, sy = obj["scale"]["x"], obj["scale"]["y"]
    cur = obj
    while cur.get("parent") and cur["parent"] != root:
        par = next((o for o in objs if o["name"] == cur["parent"]), None)
        if par is None:
            break
        px = par["pos"]["x"] * PPU + px * par["scale"]["x"]
        py = -par["pos"]["y"] * PPU + py * par["scale"]["y"]
        sx *= par["scale"]["x"]
        sy *= par["scale"]["y"]
        cur = par
    return px, py, sx, sy


def build_skybox(level, prefab_name, objs, view_w, mode, rng, sun_prefab, awake=False,
                 surprised=False):
    sprites = []
    for o in objs:
        comp = o.get("components", {}).get("sprite")
        if not isinstance(comp, dict) or not isinstance(comp.get("sprite"), dict):
            continue
        name = o["name"]
        if mode == "GAME" and name.startswith("BackgroundIntro"):
            continue
        if mode in ("INTRO", "MENU") and name == "Sand":
            continue
        asset = comp["sprite"]["asset"]
        img = image(folder_for(asset), base_name(asset))
        if img is None:
            continue
        x, y, sx, sy = world_of(o, objs, prefab_name)
        order = int(comp.get("order", 0))
        sp = Sprite(img, x, y, sx, sy, -o.get("rotZ", 0.0), -1000 + order)
        if name.startswith("Wave"):
            sp.anchor = "bottom-left"
            sp.z = 900
            if name != "Wave1":
                continue             # the second wave is hidden during the first 5 s
            sp.x = -15.36 * PPU
        if name == "Star":
            k = 0.5 + 0.5 * math.sin(rng.uniform(0, 2 * math.pi))
            sp.opacity = 0.45 + 0.55 * k
            sp.sx *= 0.85 + 0.25 * k
            sp.sy *= 0.85 + 0.25 * k
        sprites.append(sp)
    defs = list(CLOUDS)
    rng.shuffle(defs)
    slot = (view_w + 600.0) / 5.0
    for i, (img_name, scale, height, _speed) in enumerate(defs):
        s = scale * rng.uniform(0.9, 1.1)
        mirror = -1.0 if rng.random() < 0.5 else 1.0
        x = -view_w / 2.0 - 300.0 + slot * (i + rng.uniform(0.2, 0.8))
        y = -(height - 1.5 + rng.uniform(-0.3, 0.3)) * PPU
        sprites.append(Sprite(image("skybox", img_name), x, y, s * mirror, s, 0, -995,
                              tint=(level == "night")))
    if level == "night":
        sprites += moon_sprites((0.0, -350.0), awake)
    else:
        sprites += sun_sprites(sun_prefab, cool=(level == "island"), surprised=surprised)
    return sprites


def sun_sprites(prefab, cool, surprised, origin=(0.0, 0.0), zoom=1.0):
    out = []
    for o in sorted(prefab, key=lambda r: int(r.get("components", {}).get("sprite", {})
                                                .get("order", 0))):
        n = o["name"]
        if n not in SUN_PARTS:
            continue
        if (cool and n == "Augen") or (not cool and n == "Sunglasses"):
            continue
        if n == ("Mund" if surprised else "Mund O"):
            continue
        img = image("skybox/sun", SUN_PARTS[n][0])
        s = SUN_PARTS[n][1] * 0.25 / img[1] * zoom
        if surprised and n == "Augen":
            s *= 1.2
        x = origin[0] + (0.0 + o["pos"]["x"] * 0.25) * PPU * zoom
        y = origin[1] - (3.0 + o["pos"]["y"] * 0.25) * PPU * zoom
        out.append(Sprite(img, x, y, s, s, 0, -998))
    return out


def moon_sprites(pos, awake, zoom=1.0, rot=0.0):
    out = []
    for name, img_name, width, off, shown_awake in MOON_PARTS:
        if shown_awake is not None and shown_awake != awake:
            continue
        img = image("skybox/moon", img_name)
        s = width / img[1] * 0.15 * zoom
        x = pos[0] + off[0] * PPU * 0.15 * zoom
        y = pos[1] - off[1] * PPU * 0.15 * zoom
        if rot:
            a = math.radians(rot)
            dx, dy = x - pos[0], y - pos[1]
            x = pos[0] + dx * math.cos(a) - dy * math.sin(a)
            y = pos[1] + dx * math.sin(a) + dy * math.cos(a)
        out.append(Sprite(img, x, y, s, s, rot, -998))
    return out


# ------------------------------------------------------------------ a skyline in front

LEVEL_NO = {"day": 1, "night": 2, "island": 3}


def skyline(level, view_w, rng):
    """Buildings laid out like the level builder does, from the level fragment if it exists."""
    path_ = os.path.join(FRAGMENTS, "level.json")
    prefabs = []
    if os.path.exists(path_):
        data = json.load(open(path_, encoding="utf-8")).get("Level", {})
        for name, recs in data.items():
            b = recs[0].get("components", {}).get("Building") if recs else None
            if b and int(b.get("level", 0)) == LEVEL_NO[level]:
                prefabs.append((name, recs[0], int(b.get("type", 1))))
    ratio = view_w / 1200.0
    n = int(max(11, 11 * ratio / (1920.0 / 1080.0)))
    d = view_w / n
    m = n // 2 + rng.randint(-1, 1)
    base = -6.0 if level in ("day", "night") else -3.0
    out = []
    prev_roof = 0.0
    ordinary = [p for p in prefabs if p[2] != 0]
    main = [p for p in prefabs if p[2] == 0]
    prev = None
    roofs = []
    for i in range(n):
        x = i * d + (d / 2 if i == m else 0) + (d if i > m else 0) - view_w / 2.0
        if ordinary:
            p = main[-1] if (i == m and main) else None
            while p is None or (p[0] == prev and len(ordinary) > 1):
                p = rng.choice(ordinary)
                if i == m and main:
                    break
            prev = p[0]
            rec = p[1]
            asset = rec["components"]["sprite"]["sprite"]["asset"]
            img = image("level", base_name(asset))
            spy = abs(rec["scale"]["y"])
            h = img[2] / PPU * spy if img else 0.0
            b = rec["components"]["Building"]
            lo, hi = b["minHeight"], b["maxHeight"]
        else:
            img, h, spy = None, rng.uniform(4.2, 7.5), 1.0
            lo, hi = 0.35, 0.8
        for k in range(20):
            r = rng.uniform(lo, hi)
            foot = base - h * (1 - r)
            roof = foot + h
            if k == 19 or i == m or i == 0 or prev_roof == 0.0 or 0.6 <= abs(
                    roof - prev_roof) <= 3.0:
                break
        prev_roof = roof
        flip = -1.0 if i < n // 2 else 1.0
        z = (10 if (i == m) else 30) + int(-5 * (foot + h))
        if img:
            sx = rec["scale"]["x"] * flip
            cy = -foot * PPU - (img[2] * spy / 2.0 if base_name(asset) != "Palm3" else 0.0)
            out.append(Sprite(img, x, cy, sx, spy, 0, z))
        else:
            out.append(("block", x, foot, h, z, i))
        roofs.append((x, roof, prev if ordinary else None))
    return out, roofs


BLOCK_COLOURS = ["#e86f5a", "#4fb0c6", "#f4b942", "#8e7cc3", "#5fbf77", "#f08fb0",
                 "#ff9f43", "#3f8fd8"]
NIGHT_BLOCKS = ["#5a4a8a", "#2f5f86", "#6b4f6f", "#3d4f7a", "#4a6a6a", "#7a4f5f"]


def block_svg(b, level):
    _, x, foot, h, z, i = b
    w = 150 + (i * 37) % 40
    cols = NIGHT_BLOCKS if level == "night" else BLOCK_COLOURS
    col = cols[i % len(cols)]
    top = -(foot + h) * PPU
    bottom = -foot * PPU
    win = "#ffd77a" if level == "night" else "#bfe8ff"
    parts = ['<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="8" fill="%s" '
             'stroke="#2a2340" stroke-width="6"/>' % (x - w / 2, top, w, bottom - top, col)]
    yy = top + 30
    while yy < 620:
        for k in range(3):
            parts.append('<rect x="%.1f" y="%.1f" width="26" height="34" rx="5" fill="%s" '
                         'stroke="#2a2340" stroke-width="4"/>' % (x - w / 2 + 18 + k * 44, yy,
                                                                   win))
        yy += 64
    return "".join(parts)


def animals(roofs, n=3):
    img = image("player", "Cat")
    out = []
    if not img:
        return out
    for idx in (1, len(roofs) // 2, len(roofs) - 2)[:n]:
        if roofs[idx][2] == "Palm3":
            idx += 1
        x, roof, _ = roofs[idx]
        s = 92.0 / img[2]
        out.append(Sprite(img, x, -roof * PPU - 46.0, s, s, 0, 500))
    return out


# ------------------------------------------------------------------ composing

def compose(sprites, width, height, extra_svg="", top=-600.0):
    sprites = sorted(enumerate(sprites), key=lambda e: (e[1].z if isinstance(e[1], Sprite)
                                                        else e[1][0], e[0]))
    body = []
    for _, s in sprites:
        body.append(s.svg() if isinstance(s, Sprite) else s[1])
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="%.1f %.1f %d %d"><defs><filter id="night">'
            '<feColorMatrix type="matrix" values="%s"/></filter></defs>'
            '<rect x="-5000" y="-5000" width="10000" height="10000" fill="#000"/>%s%s</svg>'
            % (width, height, -width / 2.0, top, width, height, NIGHT_TINT, "".join(body),
               extra_svg))


def render(svg_text, out_png):
    tmp = out_png[:-4] + ".svg"
    with open(tmp, "w", encoding="utf-8") as fh:
        fh.write(svg_text)
    subprocess.run(["rsvg-convert", "-o", out_png, tmp], check=True)
    os.remove(tmp)
    print(out_png)


def main():
    out = "/tmp/sky_preview"
    if "--out" in sys.argv:
        out = sys.argv[sys.argv.index("--out") + 1]
    os.makedirs(out, exist_ok=True)
    data = json.load(open(os.path.join(FRAGMENTS, "sky.json"), encoding="utf-8"))["Level"]
    sun_prefab = data["Sun"]
    for level, prefab in (("day", "SkyboxDay"), ("night", "SkyboxNight"),
                          ("island", "SkyboxIsland")):
        for view_w in (2133, 4267):
            rng = random.Random(view_w + len(level))
            sprites = build_skybox(level, prefab, data[prefab], view_w, "GAME", rng, sun_prefab)
            town, roofs = skyline(level, view_w, rng)
            for b in town:
                if isinstance(b, Sprite):
                    sprites.append(b)
                else:
                    sprites.append((b[4], block_svg(b, level)))
            sprites += animals(roofs)
            render(compose(sprites, view_w, 1200), os.path.join(out, "%s_%d.png" % (level,
                                                                                    view_w)))
            # the bare sky as well, to judge it on its own
            rng = random.Random(view_w + len(level))
            bare = build_skybox(level, prefab, data[prefab], view_w, "GAME", rng, sun_prefab)
            render(compose(bare, view_w, 1200), os.path.join(out, "%s_%d_sky.png" % (level,
                                                                                      view_w)))
        rng = random.Random(3)
        menu = build_skybox(level, prefab, data[prefab], 2133, "MENU", rng, sun_prefab)
        render(compose(menu, 2133, 1200), os.path.join(out, "%s_menu.png" % level))
    # the intro: a 16:9 and a square window (which shows 1600 x 1600 px up to y = -1000)
    for w, h, name in ((2133, 1200, "intro_16x9"), (1600, 1600, "intro_square")):
        rng = random.Random(5)
        sprites = build_skybox("day", "SkyboxDay", data["SkyboxDay"], w, "INTRO", rng,
                               sun_prefab)
        cat = image("player", "Cat")
        if cat:
            s = 205.0 / cat[2]
            sprites.append(Sprite(cat, -50, 500.4 - 102, s, s, 0, 500))
        ball = image("player", "YarnBall")
        if ball:
            s = 92.0 / ball[1]
            sprites.append(Sprite(ball, 480, 428.4 - 46, s, s, 0, 2001))
        guides = ('<rect x="-600" y="500.4" width="1200" height="24" fill="#ff00ff" '
                  'opacity="0.25"/><rect x="132" y="428.4" width="720" height="12" '
                  'fill="#ff00ff" opacity="0.35"/>')
        render(compose(sprites, w, h, guides, top=600.0 - h), os.path.join(out, name + ".png"))
    sheets(out, sun_prefab)


def sheets(out, sun_prefab):
    # sun: normal, surprised, cool, drawn at twice size on a day sky colour
    sprites = []
    for i, (cool, surprised) in enumerate(((False, False), (False, True), (True, False))):
        origin = (-600 + i * 600, 300 + 434 * 2)
        sprites += sun_sprites(sun_prefab, cool, surprised, origin=origin, zoom=2.0)
    bg = '<rect x="-900" y="-10" width="1800" height="620" fill="#7cc4f0"/>'
    render(compose_sheet(sprites, 1800, 600, bg), os.path.join(out, "sun_sheet.png"))
    sprites = []
    for i, awake in enumerate((False, True)):
        sprites += moon_sprites((-300 + i * 600, 520), awake, zoom=3.0, rot=-5.0 if not awake
                                else 0.0)
    bg = '<rect x="-600" y="-10" width="1200" height="620" fill="#1b2255"/>'
    render(compose_sheet(sprites, 1200, 600, bg), os.path.join(out, "moon_sheet.png"))
    # the satellite, upright and tumbling, in front of a night sky
    sat = image("skybox", "Satellite")
    sprites = [Sprite(sat, -300, 300, 1, 1, 0, 0), Sprite(sat, 300, 300, 1, 1, 35, 0)]
    render(compose_sheet(sprites, 1200, 600, bg), os.path.join(out, "satellite_sheet.png"))


def compose_sheet(sprites, w, h, bg):
    body = "".join(s.svg() for s in sprites)
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="%d 0 %d %d">%s%s</svg>' % (w, h, -w // 2, w, h, bg,
                                                                        body))


if __name__ == "__main__":
    main()
