#!/usr/bin/env python3
"""Contact sheets for looking at the menu art: every image rasterised at twice its nominal size
(as the game imports it), drawn at the sizes the game shows it, on a mid-grey and a dark panel,
with tinted copies made by multiplying (the way the game tints).

  python3 tools/art/menu/contact_sheet.py OUT_DIR      writes OUT_DIR/*.png
"""
import base64
import math
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
IMG = os.path.join(ROOT, "assets", "images")

PLATE = (0.8, 0.1, 0.1)
NORMAL = (1.0, 0.698, 0.2)
HOVER = (1.0, 0.9, 0.2)
PRESSED = (0.6, 0.4, 0.1)
ICONS = ["Back", "Fire", "Music", "Options", "Pause", "Play", "Quit", "Restart"]

_cache = {}


def nominal(path):
    head = open(path, encoding="utf-8").read(600)
    w = float(re.search(r'width="([\d.]+)"', head).group(1))
    h = float(re.search(r'height="([\d.]+)"', head).group(1))
    return w, h


def _png_alpha_bbox(png):
    """Bounding box (x0, y0, x1, y1) of the pixels with alpha above zero of an RGBA PNG."""
    import struct
    import zlib
    pos, idat, w = 8, b"", 0
    while pos < len(png):
        n, kind = struct.unpack(">I4s", png[pos:pos + 8])
        chunk = png[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", chunk[:10])
            assert depth == 8 and ctype == 6
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + n
    raw, stride, bpp = zlib.decompress(idat), w * 4, 4
    prev, rows, i = bytearray(stride), [], 0
    for _ in range(h):
        ft, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b, c = prev[x], prev[x - bpp] if x >= bpp else 0
            if ft == 1:
                line[x] = (line[x] + a) & 255
            elif ft == 2:
                line[x] = (line[x] + b) & 255
            elif ft == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif ft == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    xs = [x for r in rows for x in range(w) if r[4 * x + 3]]
    ys = [y for y, r in enumerate(rows) if any(r[3::4])]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def visible_size(rel):
    """Visible width and height in nominal pixels (raster bbox at 2x, halved)."""
    data = base64.b64decode(raster(rel).split(",", 1)[1])
    x0, y0, x1, y1 = _png_alpha_bbox(data)
    return (x1 - x0) / 2.0, (y1 - y0) / 2.0


def raster(rel):
    """PNG data URI of an image rasterised at 2x, like the game's import."""
    if rel in _cache:
        return _cache[rel]
    path = os.path.join(IMG, rel + ".svg")
    w, h = nominal(path)
    tmp = tempfile.NamedTemporaryFile(suffix=".png", delete=False).name
    subprocess.run(["rsvg-convert", "-w", str(int(w * 2)), "-h", str(int(h * 2)), "-o", tmp,
                    path], check=True)
    data = base64.b64encode(open(tmp, "rb").read()).decode()
    os.unlink(tmp)
    _cache[rel] = "data:image/png;base64," + data
    return _cache[rel]


class Sheet:
    def __init__(self, width, title):
        self.width, self.title = width, title
        self.rows, self.filters = [], {}

    def tint(self, c):
        if c is None:
            return ""
        key = "t%d" % len(self.filters)
        for k, v in self.filters.items():
            if v == c:
                key = k
                break
        self.filters[key] = c
        return ' filter="url(#%s)"' % key

    def row(self, cells, height):
        """cells: list of (layers, draw_w, draw_h, label); layers: list of (image, tint, rot)."""
        self.rows.append((cells, height))

    def render(self, out_png):
        panels = [("#808080", "#222"), ("#1c1b22", "#ddd")]
        pad, label_h = 14, 16
        total_h = sum(h + label_h + pad for _, h in self.rows) + pad + 30
        body = []
        for p, (bg, fg) in enumerate(panels):
            ox = p * self.width
            body.append('<rect x="%d" y="0" width="%d" height="%d" fill="%s"/>'
                        % (ox, self.width, total_h, bg))
            body.append('<text x="%d" y="20" font-family="sans-serif" font-size="14" '
                        'fill="%s">%s</text>' % (ox + pad, fg, self.title))
            y = 30 + pad
            for cells, h in self.rows:
                x = ox + pad
                for layers, w, ch, label in cells:
                    cy = y + (h - ch) / 2
                    if callable(layers):
                        body.append(layers(self, x, cy))
                        layers = []
                    for img, tint, rot in layers:
                        tr = ""
                        if rot:
                            tr = ' transform="rotate(%g %g %g)"' % (rot, x + w / 2, cy + ch / 2)
                        body.append('<g%s><image x="%g" y="%g" width="%g" height="%g" '
                                    'preserveAspectRatio="xMidYMid meet" href="%s"%s/></g>'
                                    % (tr, x, cy, w, ch, raster(img), self.tint(tint)))
                    body.append('<text x="%g" y="%g" font-family="sans-serif" font-size="11" '
                                'fill="%s">%s</text>' % (x, y + h + 12, fg, label))
                    x += w + pad
                y += h + label_h + pad
        defs = "".join(
            '<filter id="%s" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
            'values="%g 0 0 0 0  0 %g 0 0 0  0 0 %g 0 0  0 0 0 %g 0"/></filter>'
            % (k, c[0], c[1], c[2], c[3] if len(c) > 3 else 1) for k, c in self.filters.items())
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">'
               '<defs>%s</defs>%s</svg>' % (2 * self.width, total_h, defs, "".join(body)))
        src = out_png[:-4] + ".svg"
        with open(src, "w") as fh:
            fh.write(svg)
        subprocess.run(["rsvg-convert", "-o", out_png, src], check=True)
        print(out_png)


def img(sheet, rel, x, y, w, h, tint=None, rot=0, aspect="xMidYMid meet"):
    tr = ' transform="rotate(%g %g %g)"' % (rot, x + w / 2, y + h / 2) if rot else ""
    return ('<g%s><image x="%g" y="%g" width="%g" height="%g" preserveAspectRatio="%s" '
            'href="%s"%s/></g>' % (tr, x, y, w, h, aspect, raster(rel), sheet.tint(tint)))


def nine(sheet, rel, x, y, w, h, tint, src=256, m_src=45, m=13):
    """Draws a raster as a nine-part box, the way the game stretches the slider style."""
    out = []
    xs_s, xd = [0, m_src, src - m_src, src], [x, x + m, x + w - m, x + w]
    ys_d = [y, y + m, y + h - m, y + h]
    for i in range(3):
        for j in range(3):
            out.append('<svg x="%g" y="%g" width="%g" height="%g" viewBox="%g %g %g %g" '
                       'preserveAspectRatio="none"><image width="%d" height="%d" href="%s"%s/>'
                       '</svg>' % (xd[i], ys_d[j], xd[i + 1] - xd[i], ys_d[j + 1] - ys_d[j],
                                   xs_s[i], xs_s[j], xs_s[i + 1] - xs_s[i],
                                   xs_s[j + 1] - xs_s[j], src, src, raster(rel),
                                   sheet.tint(tint)))
    return "".join(out)


def sheet_widgets(out):
    s = Sheet(1100, "slider box (nine-part), readouts, card frame, aiming arrow, stars, flags")
    s.row([(lambda sh, x, y: nine(sh, "menu/Slider", x, y + 30, 560, 46, (0.2, 0.2, 0.2))
            + nine(sh, "menu/Slider", x, y + 30, 300, 46, PLATE)
            + img(sh, "menu/Slider", x + 286, y + 12, 30, 86, NORMAL, aspect="none"),
            560, 110, "slider track + fill (handle approximated)"),
           (lambda sh, x, y: nine(sh, "menu/Slider", x, y, 194, 86, (0.3, 0.3, 0.3))
            + img(sh, "menu/Arrow", x + 14, y + 11, 64, 64, (0.9, 0.1, 0.1), -55),
            194, 86, "angle readout"),
           (lambda sh, x, y: nine(sh, "menu/Slider", x, y, 194, 86, (0.3, 0.3, 0.3))
            + img(sh, "menu/Power", x + 14, y + 11, 64, 64, (0.9, 0.1, 0.1)),
            194, 86, "power readout"),
           ([("menu/Slider", None, 0)], 72, 72, "Slider 72px")], 110)
    def card(fc, bg, k):
        def draw(sh, x, y):
            return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" '
                    'fill-opacity="0.9"/>' % (x + 14 * k, y + 14 * k, 172 * k, 234 * k, 26 * k, bg)
                    + img(sh, "menu/PlayerFrame", x, y, 200 * k, 262 * k, fc, aspect="none"))
        return (draw, 200 * k, 262 * k, "card %s" % (fc,))
    s.row([card((0.9, 0.2, 0.2), "#ffe9c9", 1), card((0.2, 0.5, 0.95), "#dff1ff", 1),
           card((0.95, 0.75, 0.1), "#fff7d6", 1), card((0.3, 0.75, 0.3), "#e6ffe0", 1.14),
           ([("menu/PlayerFrame", None, 0)], 200, 262, "frame untinted")], 300)
    s.row([(lambda sh, x, y: '<rect x="%g" y="%g" width="340" height="90" fill="#7ec8f0"/>'
            % (x, y) + img(sh, "menu/ArrowAim", x + 10, y + 5, 320, 80, (1, 0.1, 0.1, 0.75)),
            340, 90, "ArrowAim x (1, .1, .1, .75) on sky"),
           ([("menu/ArrowAim", (1, 0.1, 0.1, 0.75), 0)], 320, 80, "on panel"),
           ([("menu/Star", (1, 1, 0.1), 0)], 80, 80, "star yellow 80"),
           ([("menu/Star", (0.3, 1, 0.2), 0)], 60, 60, "green 60"),
           ([("menu/Star", (1, 0.2, 0.2), 0)], 40, 40, "red 40"),
           ([("menu/Star", (0.2, 0.8, 1), 0)], 40, 40, "blue 40"),
           ([("menu/Star", None, 0)], 64, 64, "white")], 90)
    s.row([([("menu/FlagHessen", None, 0)], 416, 234, "FlagHessen"),
           ([("menu/FlagAmerica", None, 0)], 416, 234, "FlagAmerica"),
           ([("menu/FlagHessen", (0.5, 0.5, 0.5, 0.7), 0)], 208, 117, "off (dimmed)")], 234)
    s.render(os.path.join(out, "widgets.png"))


def sheet_throwables(out):
    s = Sheet(1000, "throwables: 4x nominal; at match size (visible area fitted to the yarn "
                    "ball); tinted by gift colours")
    names = ["YarnBall", "GiftBox", "IceCream", "EasterEgg", "Pumpkin", "Star"]
    ref_w, ref_h = visible_size("player/YarnBall")
    cells = []
    for n in names:
        w, h = nominal(os.path.join(IMG, "player", n + ".svg"))
        cells.append(([("player/" + n, (0.86, 0.12, 0.12) if n == "YarnBall" else None, 0)],
                      w * 3, h * 3, n))
    w, h = nominal(os.path.join(IMG, "level", "Coconut.svg"))
    cells.append(([("level/Coconut", None, 0)], w * 3, h * 3, "Coconut"))
    s.row(cells, 192)
    gifts = [(0.95, 0.25, 0.3), (0.2, 0.65, 1.0), (0.3, 0.85, 0.3), (1.0, 0.8, 0.15),
             (0.75, 0.4, 1.0)]
    cells = []
    for n in names:
        vw, vh = visible_size("player/" + n)
        k = math.sqrt(ref_w * ref_h / (vw * vh))
        w, h = nominal(os.path.join(IMG, "player", n + ".svg"))
        tint = (0.86, 0.12, 0.12) if n in ("YarnBall",) else None
        cells.append(([("player/" + n, tint, 0)], w * k, h * k,
                      "%.0fx%.0f" % (vw * k, vh * k)))
    cells.append(([("level/Coconut", None, 0)], 40, 40, "Coconut 40"))
    cells.append(([("player/YarnBall", (0.804, 0, 0), 0)], 91.5, 91.5, "intro ball"))
    s.row(cells, 92)
    for n in ("GiftBox", "EasterEgg"):
        vw, vh = visible_size("player/" + n)
        k = math.sqrt(ref_w * ref_h / (vw * vh))
        w, h = nominal(os.path.join(IMG, "player", n + ".svg"))
        s.row([([("player/" + n, g, 0)], w * 2, h * 2, "%s x gift" % n) for g in gifts]
              + [([("player/" + n, g, 0)], w * k, h * k, "match") for g in gifts], 128)
    s.render(os.path.join(out, "throwables.png"))


def sheet_intro(out):
    """The title words where they land, in a 16:9 and a 4:3 view of the intro (scaled by 0.4)."""
    k = 0.4
    body, x_off = [], 0
    for vw in (2133, 1600):
        body.append('<g transform="translate(%g,0) scale(%g)">' % (x_off, k))
        body.append('<rect x="0" y="0" width="%d" height="1200" fill="#8fd3f5"/>' % vw)
        cx, cy = vw / 2, 600
        body.append('<rect x="0" y="%g" width="%d" height="100" fill="#7a5a3a"/>'
                    % (cy + 500.4, vw))
        body.append('<rect x="%g" y="%g" width="720" height="12" fill="#7a5a3a"/>'
                    % (cx + 132, cy + 428.4))
        body.append('<rect x="%g" y="%g" width="110" height="205" rx="40" fill="none" '
                    'stroke="#333" stroke-width="4" stroke-dasharray="12 8"/>'
                    % (cx - 105, cy + 295))
        for name, px, py, w in (("IntroWimmel", -472.8, -202.8, 749.76),
                                ("IntroPottz", 332.4, 146.4, 1020.0)):
            nw, nh = nominal(os.path.join(IMG, "menu", name + ".svg"))
            h = w * nh / nw
            body.append('<image x="%g" y="%g" width="%g" height="%g" href="%s"/>'
                        % (cx + px - w / 2, cy + py - h / 2, w, h, raster("menu/" + name)))
            body.append('<rect x="%g" y="%g" width="%g" height="%g" fill="none" stroke="#fff" '
                        'stroke-width="2" stroke-dasharray="6 6"/>'
                        % (cx + px - w / 2, cy + py - h / 2, w, h))
        body.append('</g>')
        x_off += vw * k + 20
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>'
           % (x_off, 1200 * k, "".join(body)))
    src = os.path.join(out, "intro.svg")
    with open(src, "w") as fh:
        fh.write(svg)
    subprocess.run(["rsvg-convert", "-o", os.path.join(out, "intro.png"), src], check=True)
    print(os.path.join(out, "intro.png"))


def icon_cell(name, colour, size, label):
    return ([("menu/icon/%sButton" % name, PLATE, 0), ("menu/icon/%sOverlay" % name, colour, 0)],
            size, size, label)


def sheet_icons(out):
    s = Sheet(1000, "round icons: plate x ICON_PLATE, symbol x normal / hover / pressed; "
                    "108, 60 px")
    for size in (108, 60):
        s.row([icon_cell(n, NORMAL, size, n) for n in ICONS], size)
    s.row([icon_cell(n, HOVER, 93, "hover") for n in ICONS[:4]]
          + [icon_cell(n, PRESSED, 93, "pressed") for n in ICONS[4:]], 93)
    s.row([([("menu/%s" % n, None, 0)], 60, 60, "plain " + n) for n in ICONS], 60)
    s.row([([("menu/icon/%sButton" % n, None, 0)], 60, 60, "plate") for n in ICONS[:1]]
          + [([("menu/icon/%sOverlay" % n, None, 0)], 60, 60, "symbol") for n in ICONS], 60)
    s.render(os.path.join(out, "icons.png"))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "/tmp/menu_sheets"
    os.makedirs(out, exist_ok=True)
    which = sys.argv[2:] or [k for k in globals() if k.startswith("sheet_")]
    for k in which:
        globals()[k if k.startswith("sheet_") else "sheet_" + k](out)


if __name__ == "__main__":
    main()
