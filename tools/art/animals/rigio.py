"""Writes an animal to disk: part images, rig.json, anims.json and the three single images.

The animal is drawn once in figure space (nominal px). Each part's image is the box around
its items; the joint decides the pivot inside that box and, relative to the parent's joint,
the part's rig position. Rig pixels are nominal pixels times PART_SCALE.
"""
import json
import math
import os

import anims
from paint import Ctx, items_bbox, items_svg
from geom import f

PART_SCALE = 4.0
SINGLE_SCALE = 3.3        # the game enlarges the single image by this much
SVG_HEAD = '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s %s %s %s">'


def dumps(obj, ind=0):
    """JSON with one record or key per line and short arrays kept on one line."""
    pad = " " * ind
    if isinstance(obj, dict):
        if not obj:
            return "{}"
        inner = ",\n".join(pad + " " + json.dumps(k) + ": " + dumps(v, ind + 1)
                           for k, v in obj.items())
        return "{\n" + inner + "\n" + pad + "}"
    if isinstance(obj, list):
        if all(not isinstance(v, (dict, list)) for v in obj):
            return json.dumps(obj)
        if all(isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v) for v in obj):
            return "[" + ", ".join(json.dumps(v) for v in obj) + "]"
        if all(isinstance(v, dict) and all(not isinstance(x, dict) for x in v.values())
               for v in obj):
            # flat records (rig parts): one per line
            inner = ",\n".join(pad + " " + json.dumps(v) for v in obj)
            return "[\n" + inner + "\n" + pad + "]"
        inner = ",\n".join(pad + " " + dumps(v, ind + 1) for v in obj)
        return "[\n" + inner + "\n" + pad + "]"
    return json.dumps(obj)


def part_box(items):
    x0, y0, x1, y1 = items_bbox(items)
    x0, y0 = math.floor(x0 - 1), math.floor(y0 - 1)
    x1, y1 = math.ceil(x1 + 1), math.ceil(y1 + 1)
    return x0, y0, x1 - x0, y1 - y0


def part_svg(animal, part):
    x0, y0, w, h = part_box(part.items)
    ctx = Ctx("%s_%s_" % (animal.name, part.name))
    body = items_svg(part.items, ctx)
    return (SVG_HEAD % (w, h, x0, y0, w, h)) + body + "</svg>\n", (x0, y0, w, h)


def rig_records(animal):
    """Rig records and the rest positions (rig px) of every part."""
    parts = animal.parts()
    by_name = {p.name: p for p in parts}
    recs, rest, svgs = [], {}, {}
    for p in parts:
        if p.parent:
            pj = by_name[p.parent].joint
            pos = ((p.joint[0] - pj[0]) * PART_SCALE, (p.joint[1] - pj[1]) * PART_SCALE)
        else:
            pos = (p.joint[0] * PART_SCALE, p.joint[1] * PART_SCALE)
        pos = (round(pos[0], 2), round(pos[1], 2))
        rec = {"name": p.name, "parent": p.parent, "pos": [pos[0], pos[1]], "rot": 0, "z": p.z}
        if p.items is not None:
            text, (x0, y0, w, h) = part_svg(animal, p)
            rec["file"] = p.name + ".svg"
            rec["pivot"] = [round((p.joint[0] - x0) / w, 4), round((p.joint[1] - y0) / h, 4)]
            svgs[p.name + ".svg"] = text
        recs.append(rec)
        rest[p.name] = pos
    return recs, rest, svgs


def draw_order(parts):
    """Parts in the order the game draws them: summed z, ties in tree order."""
    by_name = {p.name: p for p in parts}
    children = {}
    roots = []
    for p in parts:
        (children.setdefault(p.parent, []) if p.parent else roots).append(p)
    seq = []

    def walk(p, z):
        zz = z + int(p.z)
        seq.append((zz, len(seq), p))
        for c in children.get(p.name, []):
            walk(c, zz)
    for r in roots:
        walk(r, 0)
    seq.sort(key=lambda e: (e[0], e[1]))
    return [p for _, _, p in seq if by_name[p.name].items is not None]


HIDDEN = {"open": ("EyesClosed", "EyesTilt", "FaceTilt"),
          "closed": ("Eyes", "EyesTilt", "FaceTilt"),
          "dead": ("Eyes", "EyesClosed", "Face")}


def single_svg(animal, eyes):
    """The whole animal in one image, bottom edge on the soles, centred on x = 0, drawn so
    that at SINGLE_SCALE it is as large as the part figure at PART_SCALE."""
    parts = [p for p in draw_order(animal.parts()) if p.name not in HIDDEN[eyes]]
    items = [it for p in parts for it in p.items]
    x0, y0, x1, y1 = items_bbox(items)
    half = math.ceil(max(-x0, x1) + 1)
    top = math.floor(y0 - 1)
    bottom = 128.0
    k = PART_SCALE / SINGLE_SCALE
    w, h = 2 * half, bottom - top
    ctx = Ctx("%s_%s_" % (animal.name, eyes))
    return ((SVG_HEAD % (f(w * k), f(h * k), -half, top, w, f(h))) + items_svg(items, ctx)
            + "</svg>\n")


def write_animal(animal, image_root):
    folder = os.path.join(image_root, animal.name)
    os.makedirs(folder, exist_ok=True)
    recs, rest, svgs = rig_records(animal)
    # drop part images left from an older version of the animal
    for old in os.listdir(folder):
        if old.endswith(".svg") and old not in svgs:
            os.remove(os.path.join(folder, old))
    for name, text in svgs.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as fh:
            fh.write(text)
    with open(os.path.join(folder, "rig.json"), "w", encoding="utf-8") as fh:
        fh.write(dumps({"parts": recs}) + "\n")
    with open(os.path.join(folder, "anims.json"), "w", encoding="utf-8") as fh:
        fh.write(dumps(anims.build(animal, rest)) + "\n")
    for eyes, suffix in (("open", ""), ("closed", "_closed"), ("dead", "_dead")):
        with open(os.path.join(image_root, animal.name + suffix + ".svg"), "w",
                  encoding="utf-8") as fh:
            fh.write(single_svg(animal, eyes))
