#!/usr/bin/env python3
"""Previews the rigged animals without the engine.

Reads each animal's rig.json, anims.json and part images from assets/images/player/ and
assembles the figure the way the game does: the part tree with "pos" and "rot", each image
enlarged by 4 and anchored by its "pivot", draw order by the summed "z" with tree order for
ties, the eye parts shown or hidden by eye state, clip keys interpolated linearly. Writes SVG
galleries to an output folder (default build/animals_preview, not committed) and rasterises
them with rsvg-convert.

    python3 tools/art/animals/preview.py [OUT_DIR]
"""
import json
import math
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the tool folder free of caches

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
PLAYER = os.path.join(ROOT, "assets", "images", "player")
PART_SCALE = 4.0
TAIL_SWING = {"Cat": (3.1, 10.0), "Tiger": (3.7, 9.0), "Dino": (2.7, 5.0)}
BALL_RADIUS = 15 / 0.09   # rig px: the held yarn ball at the standard scale

_uid = [0]


class Figure:
    def __init__(self, type_name):
        self.type = type_name
        folder = os.path.join(PLAYER, type_name)
        with open(os.path.join(folder, "rig.json"), encoding="utf-8") as fh:
            self.parts = json.load(fh)["parts"]
        with open(os.path.join(folder, "anims.json"), encoding="utf-8") as fh:
            self.clips = json.load(fh)["clips"]
        self.images = {}
        for p in self.parts:
            if "file" in p:
                base = os.path.splitext(p["file"])[0]
                with open(os.path.join(folder, base + ".svg"), encoding="utf-8") as fh:
                    self.images[p["name"]] = _parse_svg(fh.read())

    def pose(self, clip=None, t=0.0):
        """Part name -> (x, y, rot degrees) for a time in a clip (rest pose without a clip)."""
        pose = {p["name"]: (p["pos"][0], p["pos"][1], p["rot"]) for p in self.parts}
        if clip is None:
            return pose
        c = self.clips[clip]
        for name, tr in c["tracks"].items():
            if name not in pose:
                continue
            x, y, r = pose[name]
            if tr["pos"]:
                x, y = _sample(tr["pos"], t, c["length"], c["loop"])
            if tr["rot"]:
                (r,) = _sample(tr["rot"], t, c["length"], c["loop"])
            pose[name] = (x, y, r)
        if clip == "idle" and self.type in TAIL_SWING and "Tail" in pose:
            period, amp = TAIL_SWING[self.type]
            x, y, _ = pose["Tail"]
            pose["Tail"] = (x, y, amp * math.sin(2 * math.pi * t / period))
        return pose

    def events(self, clip):
        return self.clips[clip]["events"]

    def svg(self, pose, eyes="open", ball=False):
        """SVG of the figure in rig px around its origin."""
        children, roots = {}, []
        for p in self.parts:
            (children.setdefault(p["parent"], []) if p["parent"] else roots).append(p)
        names = {p["name"].lower(): p["name"] for p in reversed(self.parts)}
        has_facetilt = "facetilt" in names
        shown = {"eyes": eyes == "open", "eyesclosed": eyes == "closed",
                 "eyestilt": eyes == "dead", "facetilt": eyes == "dead",
                 "face": eyes != "dead" or not has_facetilt}
        hidden = {names[k] for k, v in shown.items() if k in names and not v}
        seq = []
        hands = {}

        def walk(p, m, z, visible):
            x, y, r = pose[p["name"]]
            m2 = _mul(m, _tr(x, y, r))
            zz = z + int(p["z"])
            vis = visible and p["name"] not in hidden
            hands[p["name"]] = (m2[4], m2[5])
            if "file" in p and vis:
                seq.append((zz, len(seq), p, m2))
            for c in children.get(p["name"], []):
                walk(c, m2, zz, vis)
        for r in roots:
            walk(r, (1, 0, 0, 1, 0, 0), 0, True)
        seq.sort(key=lambda e: (e[0], e[1]))
        out = []
        for _, _, p, m in seq:
            w, h, vb, inner = self.images[p["name"]]
            u, v = p["pivot"]
            W, H = w * PART_SCALE, h * PART_SCALE
            out.append('<g transform="matrix(%s)"><svg x="%.2f" y="%.2f" width="%.2f" '
                       'height="%.2f" viewBox="%s" overflow="visible">%s</svg></g>'
                       % (",".join("%.5f" % v_ for v_ in m), -u * W, -v * H, W, H, vb,
                          _unique(inner)))
        hold = next((hands[n] for n in ("Hold", "HandRight", "Hand") if n in hands), None)
        if ball and hold:
            out.append(_ball(hold[0], hold[1]))
        return "".join(out)


def _ball(x, y):
    """The yarn ball where the game holds it (its own image when there is one)."""
    r = BALL_RADIUS
    path = os.path.join(PLAYER, "YarnBall.svg")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as fh:
            text = re.sub(r"<\?xml[^>]*>", "", fh.read()).strip()
        w, h, vb, inner = _parse_svg(text)
        return ('<svg x="%.1f" y="%.1f" width="%.1f" height="%.1f" viewBox="%s">%s</svg>'
                % (x - r, y - r, 2 * r, 2 * r, vb, _unique(inner)))
    s = ('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#e8457a" fill-opacity="0.8" stroke="#2a1f33" '
         'stroke-width="24"/>' % (x, y, r))
    for k in (-0.45, 0.0, 0.45):
        s += ('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" stroke="#9c1c4a" stroke-width="14" '
              'fill="none"/>' % (x - r * 0.9, y + r * k, x, y + r * k - r * 0.4, x + r * 0.9,
                                 y + r * k))
    return s


def _parse_svg(text):
    m = re.match(r'<svg[^>]*width="([\d.]+)" height="([\d.]+)" viewBox="([^"]+)">(.*)</svg>',
                 text.strip(), re.S)
    return float(m.group(1)), float(m.group(2)), m.group(3), m.group(4)


def _unique(inner):
    _uid[0] += 1
    suf = "_e%d" % _uid[0]
    inner = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (m.group(1), suf), inner)
    return re.sub(r'url\(#([^)]+)\)', lambda m: 'url(#%s%s)' % (m.group(1), suf), inner)


def _tr(x, y, deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return (c, s, -s, c, x, y)


def _mul(m, n):
    a, b, c, d, e, f = m
    a2, b2, c2, d2, e2, f2 = n
    return (a * a2 + c * b2, b * a2 + d * b2, a * c2 + c * d2, b * c2 + d * d2,
            a * e2 + c * f2 + e, b * e2 + d * f2 + f)


def _sample(keys, t, length, loop):
    """Linear interpolation of [time, values...] keys, holding the ends; a looping clip wraps
    from its last key toward its first, reached at length + the first key's time."""
    vals = lambda k: k[1:]
    if loop:
        t = t % length if length > 0 else 0.0
    if t <= keys[0][0]:
        if loop and len(keys) > 1 and keys[-1][0] < length:
            last, first = keys[-1], keys[0]
            span = length + first[0] - last[0]
            u = (t + length - last[0]) / span if span > 0 else 0
            return [a + (b - a) * u for a, b in zip(vals(last), vals(first))]
        return vals(keys[0])
    for k0, k1 in zip(keys, keys[1:]):
        if k0[0] <= t <= k1[0]:
            span = k1[0] - k0[0]
            u = (t - k0[0]) / span if span > 0 else 1.0
            return [a + (b - a) * u for a, b in zip(vals(k0), vals(k1))]
    last = keys[-1]
    if loop and len(keys) > 1:
        first = keys[0]
        span = length + first[0] - last[0]
        u = (t - last[0]) / span if span > 0 else 0
        return [a + (b - a) * u for a, b in zip(vals(last), vals(first))]
    return vals(last)


def load_colours():
    path = os.path.join(ROOT, "tools", "data", "fragments", "animals.json")
    out = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as fh:
            data = json.load(fh)["Player"]
        for name, recs in data.items():
            comp = recs[0]["components"]["Player"]
            out[name] = tuple(_hex(comp[k]) for k in ("backgroundColor", "frameColor"))
    return out


def _hex(c):
    return "#%02x%02x%02x" % tuple(round(c[k] * 255) for k in ("r", "g", "b"))


def _single(type_name, suffix):
    with open(os.path.join(PLAYER, type_name + suffix + ".svg"), encoding="utf-8") as fh:
        return _parse_svg(fh.read())


def write(path, w, h, body, bg="#ffffff"):
    with open(path, "w", encoding="utf-8") as fh:
        fh.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">'
                 '<rect width="100%%" height="100%%" fill="%s"/>%s</svg>\n' % (w, h, bg, body))
    png = path[:-4] + ".png"
    subprocess.run(["rsvg-convert", path, "-o", png], check=True)
    return png


def place(fig_svg, x, y, scale):
    return '<g transform="translate(%.2f %.2f) scale(%.5f)">%s</g>' % (x, y, scale, fig_svg)


def gallery_small(types, out):
    """Every animal idle at match size (0.09, about 92 px) on a sky tone and in a card panel
    at card size (0.1, about 102 px)."""
    colours = load_colours()
    cell = 112
    body = []
    for i, t in enumerate(types):
        fig = Figure(t)
        x = 20 + i * cell + cell / 2
        body.append('<rect x="%d" y="10" width="%d" height="130" fill="#9fd3f0"/>' % (20 + i * cell, cell))
        body.append('<rect x="%d" y="118" width="%d" height="22" fill="#6b6f86"/>' % (20 + i * cell, cell))
        body.append(place(fig.svg(fig.pose("idle", 0.6)), x, 118 - 46, 0.09))
        bg, frame = colours.get(t, ("#eeeeee", "#888888"))
        px, py = 20 + i * cell + (cell - 100) / 2, 160
        body.append('<rect x="%.1f" y="%d" width="100" height="131" rx="14" fill="%s" '
                    'stroke="%s" stroke-width="8"/>' % (px, py, bg, frame))
        body.append('<svg x="%.1f" y="%d" width="86" height="117" overflow="hidden">%s</svg>'
                    % (px + 7, py + 7, place(fig.svg(fig.pose("idle", 1.5)), 43, 0.45 * 117, 0.1)))
        body.append('<text x="%.1f" y="%d" font-family="DejaVu Sans" font-size="11" '
                    'text-anchor="middle" fill="%s">%s</text>' % (x, 306, frame, t))
    return write(os.path.join(out, "gallery_small.svg"), 40 + cell * len(types), 320, "".join(body))


# colour-blindness simulation for the card grid (linear-RGB matrices, full severity)
CVD = {"deuteranopia": "0.367322 0.860646 -0.227968 0 0 0.280085 0.672501 0.047413 0 0 "
                       "-0.011820 0.042940 0.968881 0 0 0 0 0 1 0",
       "protanopia": "0.152286 1.052583 -0.204868 0 0 0.114503 0.786281 0.099216 0 0 "
                     "-0.003882 -0.048116 1.051998 0 0 0 0 0 1 0"}


def card_grid(types, out):
    """The player selection grid (7 columns of 200 x 262 cards), as seen normally and through
    the deuteranopia and protanopia simulations."""
    colours = load_colours()
    gw, gh = 7 * 200 + 6 * 36, 2 * 262 + 40
    grid = []
    for i, t in enumerate(types):
        fig = Figure(t)
        x, y = (i % 7) * 236, (i // 7) * 302
        bg, frame = colours.get(t, ("#eeeeee", "#888888"))
        grid.append('<rect x="%d" y="%d" width="200" height="262" rx="30" fill="%s"/>'
                    % (x, y, frame))
        grid.append('<rect x="%d" y="%d" width="172" height="234" rx="26" fill="%s" '
                    'fill-opacity="0.9"/>' % (x + 14, y + 14, bg))
        grid.append('<svg x="%d" y="%d" width="172" height="234">%s</svg>'
                    % (x + 14, y + 14, place(fig.svg(fig.pose("walk", 0.1 * i)), 86, 105.3, 0.1)))
        grid.append('<rect x="%d" y="%d" width="200" height="262" rx="30" fill="none" '
                    'stroke="%s" stroke-width="16"/>' % (x, y, frame))
        grid.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-weight="bold" '
                    'font-size="30" text-anchor="middle" fill="%s">%s</text>'
                    % (x + 100, y + 218, frame, t.upper() if len(t) < 8 else t))
    grid = "".join(grid)
    body = ['<g transform="translate(20 20)">%s</g>' % grid]
    for k, (name, m) in enumerate(CVD.items()):
        body.append('<filter id="cvd%d" color-interpolation-filters="linearRGB">'
                    '<feColorMatrix type="matrix" values="%s"/></filter>' % (k, m))
        body.append('<g transform="translate(20 %d)" filter="url(#cvd%d)">%s</g>'
                    % (20 + (k + 1) * (gh + 40), k, _unique(grid)))
    return write(os.path.join(out, "card_grid.svg"), gw + 40, 3 * (gh + 40) + 20,
                 "".join(body), "#20243a")


POSES = [("rest", None, 0.0, "open"), ("idle", "idle", 1.2, "open"), ("blink", "idle", 0.3, "closed"),
         ("walk a", "walk", 0.15, "open"), ("walk b", "walk", 0.45, "open"),
         ("wind-up", "throw", 0.24, "open"), ("release", "throw", 0.34, "open"),
         ("follow", "throw", 0.5, "open"), ("death", "death", 0.1, "dead"),
         ("dead", "death", 0.7, "dead")]


def gallery_large(types, out, scale=0.25):
    cw, ch = 1100 * scale + 20, 1180 * scale + 30
    body = []
    for j, t in enumerate(types):
        fig = Figure(t)
        y = j * ch
        body.append('<text x="6" y="%.0f" font-family="DejaVu Sans" font-size="14">%s</text>'
                    % (y + 16, t))
        for i, (label, clip, tt, eyes) in enumerate(POSES):
            x = 70 + i * cw
            body.append('<rect x="%.0f" y="%.0f" width="%.0f" height="%.0f" fill="%s"/>'
                        % (x, y + 4, cw - 6, ch - 8, "#e9f3fa" if i % 2 else "#f4f8fb"))
            body.append('<line x1="%.0f" x2="%.0f" y1="%.1f" y2="%.1f" stroke="#9aa" '
                        'stroke-width="1"/>' % (x, x + cw - 6, y + 4 + 1052 * scale, y + 4 + 1052 * scale))
            ball = clip == "throw" and tt < 0.34 + 1e-6
            body.append(place(fig.svg(fig.pose(clip, tt), eyes, ball), x + cw / 2,
                              y + 4 + 540 * scale, scale))
            body.append('<text x="%.0f" y="%.0f" font-family="DejaVu Sans" font-size="11" '
                        'fill="#556">%s</text>' % (x + 4, y + ch - 8, label))
        # the single images, drawn as the game does (3.3x, bottom on the circle's bottom)
        for k, suffix in enumerate(("", "_closed", "_dead")):
            w, h, vb, inner = _single(t, suffix)
            x = 70 + (len(POSES) + k) * cw
            body.append('<rect x="%.0f" y="%.0f" width="%.0f" height="%.0f" fill="#fbf3e4"/>'
                        % (x, y + 4, cw - 6, ch - 8))
            W, H = w * 3.3 * scale, h * 3.3 * scale
            oy = y + 4 + 540 * scale
            body.append('<svg x="%.2f" y="%.2f" width="%.2f" height="%.2f" viewBox="%s">%s</svg>'
                        % (x + cw / 2 - W / 2, oy + 512 * scale - H, W, H, vb, _unique(inner)))
            body.append('<text x="%.0f" y="%.0f" font-family="DejaVu Sans" font-size="11" '
                        'fill="#556">single%s</text>' % (x + 4, y + ch - 8, suffix))
    return write(os.path.join(out, "gallery_large.svg"), int(70 + (len(POSES) + 3) * cw),
                 int(ch * len(types)), "".join(body))


def gallery_silhouettes(types, out):
    """Every animal idle at match size as a flat black shape: the silhouette must tell them."""
    cell = 112
    body = ['<filter id="sil"><feColorMatrix type="matrix" values="0 0 0 0 0.1 0 0 0 0 0.1 '
            '0 0 0 0 0.15 0 0 0 1 0"/></filter>']
    for i, t in enumerate(types):
        fig = Figure(t)
        body.append('<g filter="url(#sil)">%s</g>'
                    % place(fig.svg(fig.pose("idle", 0.6)), 20 + i * cell + cell / 2, 64, 0.09))
        body.append('<text x="%.1f" y="%d" font-family="DejaVu Sans" font-size="11" '
                    'text-anchor="middle">%s</text>' % (20 + i * cell + cell / 2, 132, t))
    return write(os.path.join(out, "silhouettes.svg"), 40 + cell * len(types), 140,
                 "".join(body), "#eef3f6")


def gallery_big_idle(types, out, scale=0.32):
    """All animals idle side by side, large, to judge them as a family."""
    cw = 1150 * scale
    body = []
    for i, t in enumerate(types):
        fig = Figure(t)
        col, row = i % 7, i // 7
        x, y = 10 + col * cw + cw / 2, 10 + row * 1120 * scale + 560 * scale
        body.append(place(fig.svg(fig.pose("idle", 0.4)), x, y, scale))
    return write(os.path.join(out, "gallery_family.svg"), int(20 + 7 * cw),
                 int(20 + 2 * 1120 * scale), "".join(body), "#dff0f8")


def swatches(out):
    sys.path.insert(0, HERE)
    import colours
    path = os.path.join(out, "frame_colours.svg")
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(colours.swatch_svg())
    png = path[:-4] + ".png"
    subprocess.run(["rsvg-convert", path, "-o", png], check=True)
    return png


def run(out):
    os.makedirs(out, exist_ok=True)
    types = [t for t in TYPES if os.path.exists(os.path.join(PLAYER, t, "rig.json"))]
    for png in (gallery_small(types, out), gallery_big_idle(types, out),
                gallery_large(types, out), card_grid(types, out), gallery_silhouettes(types, out),
                swatches(out)):
        print(png)


def main():
    run(sys.argv[1] if len(sys.argv) > 1 else "/tmp/animals_preview")


TYPES = ["Cat", "Dog", "Monkey", "Elephant", "Penguin", "Dino", "Cow", "Owl", "Sheep", "Tiger",
         "Hippo", "Zebra", "IceBear", "Moose"]

if __name__ == "__main__":
    main()
