#!/usr/bin/env python3
"""Checks the sky content: the fragment parses, every image it names exists, the images that
the skybox, the sun, the moon and the satellites load by name exist, every backdrop layer covers
a 32:9 view, the sun's disk sits on its hit circle, and the intro's clear colour pixel is an
opaque sky colour. Prints the raster sizes. Exits non-zero on a failure.

    python3 tools/art/sky/check_sky.py
"""
import json
import os
import re
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
IMAGES = os.path.join(ROOT, "assets", "images")
FRAGMENT = os.path.join(ROOT, "tools", "data", "fragments", "sky.json")
HALF_WIDE_VIEW = 4266.67 / 2.0

NAMED = {"skybox": ["Cloud1", "Cloud2", "Satellite"],
         "skybox/sun": ["Rays", "Disk", "Eyes", "Sunglasses", "Mouth", "MouthO"],
         "skybox/moon": ["Body", "MouthOpen", "MouthSleep", "EyesOpen", "EyesSleep"],
         "background": ["BackgroundIntro"]}


def folder_for(asset):
    if "/Background/" in asset:
        return "background"
    if "/Level/" in asset:
        return "level"
    return "skybox"


def base_name(asset):
    last = re.split(r"[/\\]", asset)[-1]
    return last[:last.rfind(".")] if "." in last else last


def find(folder, name):
    for ext in (".svg", ".png"):
        p = os.path.join(IMAGES, folder, name + ext)
        if os.path.exists(p):
            return p
    return None


def png_size(p):
    with open(p, "rb") as fh:
        return struct.unpack(">II", fh.read(24)[16:24])


def png_pixel(p, x, y):
    """RGBA of one pixel of an 8-bit RGB or RGBA PNG (enough for our own rasters)."""
    data = open(p, "rb").read()
    pos, idat, w, h, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        ln, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + ln]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), "unexpected PNG format"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + ln
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    prev = bytearray(stride)
    for row in range(y + 1):
        ft = raw[row * (stride + 1)]
        line = bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ft == 1:
                line[i] = (line[i] + a) & 255
            elif ft == 2:
                line[i] = (line[i] + b) & 255
            elif ft == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ft == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
        prev = line
    px = prev[x * bpp:(x + 1) * bpp]
    return tuple(px) + ((255,) if bpp == 3 else ())


def world(obj, objs, root):
    px, sx = obj["pos"]["x"] * 100.0, obj["scale"]["x"]
    cur = obj
    while cur.get("parent") and cur["parent"] != root:
        par = next((o for o in objs if o["name"] == cur["parent"]), None)
        if par is None:
            break
        px = par["pos"]["x"] * 100.0 + px * par["scale"]["x"]
        sx *= par["scale"]["x"]
        cur = par
    return px, sx


def main():
    failures = []
    with open(FRAGMENT, encoding="utf-8") as fh:
        data = json.load(fh)
    level = data["Level"]
    keys = list(level.keys())
    if keys != ["SkyboxDay", "SkyboxNight", "SkyboxIsland", "Sun"]:
        failures.append("prefab order is %s" % keys)
    for prefab, objs in level.items():
        names = set(o["name"] for o in objs)
        layers = {}
        for o in objs:
            for key in ("name", "parent", "pos", "scale", "rotZ", "components"):
                if key not in o:
                    failures.append("%s/%s lacks %s" % (prefab, o.get("name"), key))
            if o["parent"] not in (None, prefab) and o["parent"] not in names:
                failures.append("%s/%s: parent %s missing" % (prefab, o["name"], o["parent"]))
            sprite = o["components"].get("sprite")
            if not sprite:
                continue
            asset = sprite["sprite"]["asset"]
            folder = folder_for(asset)
            if prefab == "Sun":
                folder = "skybox/sun"
            if not find(folder, base_name(asset)):
                failures.append("%s/%s: image %s/%s missing" % (prefab, o["name"], folder,
                                                               base_name(asset)))
            if folder == "background" and prefab != "Sun":
                x, sx = world(o, objs, prefab)
                half = 1300.0 * abs(sx)
                # a layer is a group of tiles, or a single sprite straight under the root
                layer = o["name"] if o["parent"] in (None, prefab) else o["parent"]
                layers.setdefault(layer, []).append((x - half, x + half))
        # every background layer reaches both edges of a 32:9 view without a gap
        for layer, spans in layers.items():
            spans.sort()
            reach = spans[0][0]
            ok = reach <= -HALF_WIDE_VIEW
            for a, b in spans:
                if a > reach + 0.5:
                    ok = False
                reach = max(reach, b)
            if not ok or reach < HALF_WIDE_VIEW:
                failures.append("%s: layer %s does not cover a 32:9 view" % (prefab, layer))
    for folder, names in NAMED.items():
        for n in names:
            if not find(folder, n):
                failures.append("image %s/%s missing" % (folder, n))
    disk = next(o for o in level["Sun"] if o["name"] == "Sonne")
    cx = (0.0 + disk["pos"]["x"] * 0.25) * 100.0
    cy = -(3.0 + disk["pos"]["y"] * 0.25) * 100.0
    if abs(cx - 3.25) > 2.0 or abs(cy + 433.9) > 2.0:
        failures.append("sun disk at (%.1f, %.1f) px, hit circle at (3.25, -433.9)" % (cx, cy))
    intro = find("background", "BackgroundIntro")
    w, h = png_size(intro)
    clear = png_pixel(intro, w // 2, 2)
    print("clear colour from BackgroundIntro (%d, 2): #%02x%02x%02x alpha %d" % (
        w // 2, clear[0], clear[1], clear[2], clear[3]))
    if clear[3] != 255:
        failures.append("the intro's clear colour pixel is not opaque")
    total = 0
    for fname in sorted(os.listdir(os.path.join(IMAGES, "background"))):
        p = os.path.join(IMAGES, "background", fname)
        pw, ph = png_size(p)
        total += os.path.getsize(p)
        print("background/%-20s %4d x %4d px  %7d bytes  (drawn 2600 x %d)" % (
            fname, pw, ph, os.path.getsize(p), round(ph * 2600.0 / pw)))
    print("background rasters: %d bytes in all" % total)
    for f in failures:
        print("FAIL:", f)
    print("sky check:", "ok" if not failures else "%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
