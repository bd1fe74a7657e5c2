#!/usr/bin/env python3
"""Checks the animals' rig files, animation files, images and prefab fragment as the game will
read them. Prints one line per animal and exits non-zero on the first kind of fault found.

    python3 tools/art/animals/check_animals.py
"""
import json
import math
import os
import sys
import xml.dom.minidom

sys.dont_write_bytecode = True  # keep the tool folder free of caches

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import colours  # noqa: E402
from make_animals import FRAGMENT, IMAGE_ROOT, TYPES, THROWABLE  # noqa: E402
from preview import Figure, _parse_svg  # noqa: E402

CLIPS = {"idle": True, "walk": True, "throw": False, "death": None}
EVENTS = {"throw": "throw", "death": "death"}
NEEDED = ["Body", "Head", "Eyes", "EyesClosed", "EyesTilt", "FootLeft", "FootRight"]
TAILS = ["Cat", "Tiger", "Dino", "Dog"]
PART_SCALE = 4.0


def check_rig(t, faults):
    path = os.path.join(IMAGE_ROOT, t, "rig.json")
    with open(path, encoding="utf-8") as fh:
        rig = json.load(fh)
    seen = set()
    for rec in rig["parts"]:
        name = rec.get("name")
        where = "%s part %s" % (t, name)
        for key in ("name", "parent", "pos", "rot", "z"):
            if key not in rec:
                faults.append("%s: no %r" % (where, key))
        if name in seen:
            faults.append("%s: listed twice" % where)
        if rec.get("parent") and rec["parent"] not in seen:
            faults.append("%s: parent %r not listed before it" % (where, rec["parent"]))
        if not (isinstance(rec.get("pos"), list) and len(rec["pos"]) == 2):
            faults.append("%s: pos is not [x, y]" % where)
        if "file" in rec:
            piv = rec.get("pivot")
            if not (isinstance(piv, list) and len(piv) == 2):
                faults.append("%s: file without a [u, v] pivot" % where)
            base = os.path.splitext(rec["file"])[0]
            svg = os.path.join(IMAGE_ROOT, t, base + ".svg")
            if not os.path.exists(svg):
                faults.append("%s: image %s.svg missing" % (where, base))
            else:
                try:
                    xml.dom.minidom.parse(svg)
                except Exception as exc:  # the game's importer would choke on it too
                    faults.append("%s: %s.svg is not well-formed (%s)" % (where, base, exc))
        seen.add(name)
    for n in NEEDED + (["Tail"] if t in TAILS else []):
        if n not in seen:
            faults.append("%s: no part %s" % (t, n))
    if not any(n in seen for n in ("Hold", "HandRight", "Hand")):
        faults.append("%s: no hand part" % t)
    return rig


def check_anims(t, rig, faults):
    with open(os.path.join(IMAGE_ROOT, t, "anims.json"), encoding="utf-8") as fh:
        clips = json.load(fh)["clips"]
    names = {p["name"] for p in rig["parts"]}
    for clip, loop in CLIPS.items():
        c = clips.get(clip)
        if c is None:
            faults.append("%s: no clip %s" % (t, clip))
            continue
        if loop is not None and c["loop"] != loop:
            faults.append("%s: clip %s loop should be %s" % (t, clip, loop))
        ev = [e[1] for e in c["events"]]
        if clip in EVENTS and EVENTS[clip] not in ev:
            faults.append("%s: clip %s lacks the event %r" % (t, clip, EVENTS[clip]))
        for e in c["events"]:
            if not 0 <= e[0] <= c["length"]:
                faults.append("%s: %s event at %s outside the clip" % (t, clip, e[0]))
        for part, tr in c["tracks"].items():
            if part not in names:
                faults.append("%s: %s track for missing part %s" % (t, clip, part))
            if "pos" not in tr or "rot" not in tr:
                faults.append("%s: %s track %s needs pos and rot" % (t, clip, part))
                continue
            for k in tr["pos"]:
                if len(k) != 3 or not 0 <= k[0] <= c["length"]:
                    faults.append("%s: %s %s bad pos key %s" % (t, clip, part, k))
            for k in tr["rot"]:
                if len(k) != 2 or not 0 <= k[0] <= c["length"]:
                    faults.append("%s: %s %s bad rot key %s" % (t, clip, part, k))
            if [k[0] for k in tr["pos"]] != sorted(k[0] for k in tr["pos"]):
                faults.append("%s: %s %s pos keys out of order" % (t, clip, part))
    if t == "Dog":
        rest = {p["name"]: p["pos"] for p in rig["parts"]}
        for clip, c in clips.items():
            tr = c["tracks"]
            if "Tail" in tr and "Head" in tr:
                want = [[k[0], round(rest["Tail"][0] + k[1] - rest["Head"][0], 2),
                         round(rest["Tail"][1] + k[2] - rest["Head"][1], 2)]
                        for k in tr["Head"]["pos"]]
                if tr["Tail"]["pos"] != want:
                    faults.append("Dog: %s tail keys do not follow the head" % clip)


def figure_box(t):
    """Box of the drawn rest figure in rig px, from the rig as the game builds it."""
    fig = Figure(t)
    pose = fig.pose()
    by = {p["name"]: p for p in fig.parts}
    xs, ys = [], []

    def world(name):
        m = (1, 0, 0, 1, 0, 0)
        chain = []
        while name:
            chain.append(name)
            name = by[name]["parent"]
        for n in reversed(chain):
            x, y, r = pose[n]
            a = math.radians(r)
            c, s = math.cos(a), math.sin(a)
            m = (m[0] * c + m[2] * s, m[1] * c + m[3] * s, -m[0] * s + m[2] * c,
                 -m[1] * s + m[3] * c, m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5])
        return m
    for p in fig.parts:
        if "file" not in p or p["name"] in ("EyesClosed", "EyesTilt", "FaceTilt"):
            continue
        w, h = fig.images[p["name"]][:2]
        u, v = p["pivot"]
        m = world(p["name"])
        for cx, cy in ((0, 0), (1, 0), (0, 1), (1, 1)):
            lx, ly = (cx - u) * w * PART_SCALE, (cy - v) * h * PART_SCALE
            xs.append(m[0] * lx + m[2] * ly + m[4])
            ys.append(m[1] * lx + m[3] * ly + m[5])
    hold = next((world(n) for n in ("Hold", "HandRight", "Hand") if n in by), None)
    body = world("Body")
    bw, bh = fig.images["Body"][:2]
    bu, bv = by["Body"]["pivot"]
    body_mid = body[5] + (0.5 - bv) * bh * PART_SCALE
    return (min(xs), min(ys), max(xs), max(ys)), (hold[4], hold[5]), body_mid


def check_sizes(t, faults):
    (x0, y0, x1, y1), hold, body_mid = figure_box(t)
    height = y1 - y0
    if not 512 <= y1 <= 522:   # part images keep a pixel or two of margin around the drawing
        faults.append("%s: soles at %.1f rig px, want 512" % (t, y1))
    if not 930 <= height <= 1060:
        faults.append("%s: figure %.0f rig px tall, want about 1024" % (t, height))
    if abs(hold[1] - body_mid) > 60 or hold[0] < 60:
        faults.append("%s: hold point %s not at the front paw near the body's centre (%.0f)"
                      % (t, hold, body_mid))
    for suffix in ("", "_closed", "_dead"):
        path = os.path.join(IMAGE_ROOT, t + suffix + ".svg")
        if not os.path.exists(path):
            faults.append("%s: single image %s missing" % (t, t + suffix))
            continue
        with open(path, encoding="utf-8") as fh:
            w, h = _parse_svg(fh.read())[:2]
        if not 290 <= h <= 330:
            faults.append("%s%s: single image %.0f px tall, want about 310" % (t, suffix, h))
    return x1 - x0, height, hold


def check_fragment(faults):
    with open(FRAGMENT, encoding="utf-8") as fh:
        frag = json.load(fh)
    player = frag.get("Player", {})
    if list(player) != TYPES:
        faults.append("fragment: types %s not in order" % list(player))
    for t, recs in player.items():
        root = recs[0]
        comps = root["components"]
        if root["name"] != t or root["pos"] != {"x": 0, "y": 0} or root["scale"] != {"x": 1, "y": 1}:
            faults.append("fragment %s: name, pos or scale wrong" % t)
        p = comps["Player"]
        for k in ("backgroundColor", "frameColor", "giftColor"):
            if set(p.get(k, {})) != {"r", "g", "b", "a"}:
                faults.append("fragment %s: %s is not a colour" % (t, k))
        if p.get("throwablePrefab") != {"asset": THROWABLE}:
            faults.append("fragment %s: throwablePrefab" % t)
        if comps.get("circle") != {"radius": 5.12, "offset": {"x": 0, "y": 0}}:
            faults.append("fragment %s: circle" % t)
        if comps.get("rigidbody") != {"mass": 50, "gravity": 1, "drag": 1}:
            faults.append("fragment %s: rigidbody" % t)


def main():
    faults = []
    for t in TYPES:
        rig = check_rig(t, faults)
        check_anims(t, rig, faults)
        w, h, hold = check_sizes(t, faults)
        print("%-9s %2d parts, figure %4.0f x %4.0f rig px, hold at (%.0f, %.0f)"
              % (t, len(rig["parts"]), w, h, hold[0], hold[1]))
    check_fragment(faults)
    d = colours.frame_distances()
    print("frame colours: closest pair %.1f (%s: %s / %s), least allowed %.1f"
          % (d[0][1], d[0][0], d[0][2], d[0][3], colours.MIN_DISTANCE))
    if d[0][1] < colours.MIN_DISTANCE:
        faults.append("frame colours too close")
    if faults:
        print("\n".join(faults))
        sys.exit(1)
    print("all animals ok")


if __name__ == "__main__":
    main()
