"""Card colours of the animals and the colour-blindness check of their frame colours.

The frame colours must stay apart for players with deuteranopia and protanopia. Each colour
is passed through the Machado, Oliveira and Fernandes (2009) simulation matrices for full
severity (applied in linear RGB), and every pair is compared by CIEDE2000 in CIELAB, in normal
vision and in both simulations.
"""
import math

# type -> (background, frame, gift); background light and calm, frame saturated, gift bright
CARD = {
    "Cat":      ("#fff1dc", "#f99925", "#ffc02e"),
    "Dog":      ("#f5e9dc", "#6b3420", "#ff8c42"),
    "Monkey":   ("#f2e6da", "#2f180e", "#ffb347"),
    "Elephant": ("#e3ecf8", "#2d70bd", "#5cb3ff"),
    "Penguin":  ("#e2e7f3", "#061849", "#33d6ff"),
    "Dino":     ("#e5f4e2", "#297a44", "#6ff05a"),
    "Cow":      ("#fce7ec", "#dd3c62", "#ff5c85"),
    "Owl":      ("#e9e4fa", "#3a14b8", "#a97dff"),
    "Sheep":    ("#f6eef8", "#c58fc0", "#ffd6f5"),
    "Tiger":    ("#fde8da", "#a93d0a", "#ff7a1a"),
    "Hippo":    ("#fbe5f1", "#bd2978", "#ff61c3"),
    "Zebra":    ("#ededf0", "#29272e", "#f2f2f2"),
    "IceBear":  ("#e2f3fd", "#0492fa", "#8ef3ff"),
    "Moose":    ("#f1ead8", "#ae7d00", "#ffd21f"),
}

MIN_DISTANCE = 10.0   # least CIEDE2000 difference between two frame colours, in every view

PROTAN = ((0.152286, 1.052583, -0.204868),
          (0.114503, 0.786281, 0.099216),
          (-0.003882, -0.048116, 1.051998))
DEUTAN = ((0.367322, 0.860646, -0.227968),
          (0.280085, 0.672501, 0.047413),
          (-0.011820, 0.042940, 0.968881))
VIEWS = (("normal", None), ("deuteranopia", DEUTAN), ("protanopia", PROTAN))


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = max(0.0, min(1.0, c))
    return c * 12.92 if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055


def simulate(rgb, matrix):
    """sRGB (0..1) as seen with the given dichromacy (None: normal vision)."""
    if matrix is None:
        return rgb
    lin = [to_linear(c) for c in rgb]
    out = [sum(matrix[i][j] * lin[j] for j in range(3)) for i in range(3)]
    return tuple(to_srgb(c) for c in out)


def lab(rgb):
    r, g, b = (to_linear(c) for c in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116
    fx, fy, fz = f(x), f(y), f(z)
    return (116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz))


def ciede2000(lab1, lab2):
    L1, a1, b1 = lab1
    L2, a2, b2 = lab2
    c1, c2 = math.hypot(a1, b1), math.hypot(a2, b2)
    cm = (c1 + c2) / 2
    g = 0.5 * (1 - math.sqrt(cm ** 7 / (cm ** 7 + 25 ** 7)))
    a1p, a2p = a1 * (1 + g), a2 * (1 + g)
    c1p, c2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1p = math.degrees(math.atan2(b1, a1p)) % 360
    h2p = math.degrees(math.atan2(b2, a2p)) % 360
    dL = L2 - L1
    dC = c2p - c1p
    if c1p * c2p == 0:
        dh = 0.0
    elif abs(h2p - h1p) <= 180:
        dh = h2p - h1p
    elif h2p - h1p > 180:
        dh = h2p - h1p - 360
    else:
        dh = h2p - h1p + 360
    dH = 2 * math.sqrt(c1p * c2p) * math.sin(math.radians(dh / 2))
    Lm = (L1 + L2) / 2
    cmp_ = (c1p + c2p) / 2
    if c1p * c2p == 0:
        hm = h1p + h2p
    elif abs(h1p - h2p) <= 180:
        hm = (h1p + h2p) / 2
    elif h1p + h2p < 360:
        hm = (h1p + h2p + 360) / 2
    else:
        hm = (h1p + h2p - 360) / 2
    t = (1 - 0.17 * math.cos(math.radians(hm - 30)) + 0.24 * math.cos(math.radians(2 * hm))
         + 0.32 * math.cos(math.radians(3 * hm + 6)) - 0.20 * math.cos(math.radians(4 * hm - 63)))
    dtheta = 30 * math.exp(-(((hm - 275) / 25) ** 2))
    rc = 2 * math.sqrt(cmp_ ** 7 / (cmp_ ** 7 + 25 ** 7))
    sl = 1 + 0.015 * (Lm - 50) ** 2 / math.sqrt(20 + (Lm - 50) ** 2)
    sc = 1 + 0.045 * cmp_
    sh = 1 + 0.015 * cmp_ * t
    rt = -math.sin(math.radians(2 * dtheta)) * rc
    return math.sqrt((dL / sl) ** 2 + (dC / sc) ** 2 + (dH / sh) ** 2
                     + rt * (dC / sc) * (dH / sh))


def frame_distances(card=CARD):
    """(view, distance, type a, type b) for every pair of frame colours, smallest first."""
    names = list(card)
    out = []
    for view, m in VIEWS:
        labs = {n: lab(simulate(hex_rgb(card[n][1]), m)) for n in names}
        for i, a in enumerate(names):
            for b in names[i + 1:]:
                out.append((view, ciede2000(labs[a], labs[b]), a, b))
    out.sort(key=lambda e: e[1])
    return out


def check(card=CARD):
    """Raises when two frame colours are closer than MIN_DISTANCE in some view."""
    d = frame_distances(card)
    bad = [e for e in d if e[1] < MIN_DISTANCE]
    if bad:
        raise SystemExit("frame colours too close:\n" + "\n".join(
            "  %-12s %5.1f  %s / %s" % e for e in bad))
    return d


def rgb_hex(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v * 255))) for v in c)


def swatch_svg(card=CARD):
    """Cards of each animal (background panel, frame, name) in the three views."""
    names = list(card)
    cw, ch, gap = 86, 70, 8
    rows = []
    for r, (view, m) in enumerate(VIEWS):
        y = 30 + r * (ch + 34)
        rows.append('<text x="10" y="%d" font-family="DejaVu Sans" font-size="14">%s</text>'
                    % (y - 8, view))
        for i, n in enumerate(names):
            bg, fr, gift = (rgb_hex(simulate(hex_rgb(c), m)) for c in card[n])
            x = 10 + i * (cw + gap)
            rows.append('<rect x="%d" y="%d" width="%d" height="%d" rx="10" fill="%s" stroke="%s" '
                        'stroke-width="9"/>' % (x, y, cw, ch, bg, fr))
            rows.append('<circle cx="%d" cy="%d" r="9" fill="%s" stroke="#2a1f33" stroke-width="2"/>'
                        % (x + cw - 18, y + 20, gift))
            rows.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-weight="bold" '
                        'font-size="12" fill="%s">%s</text>' % (x + 8, y + ch - 12, fr, n))
    w = 20 + len(names) * (cw + gap)
    h = 30 + 3 * (ch + 34)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">'
            '<rect width="100%%" height="100%%" fill="#ffffff"/>%s</svg>\n' % (w, h, "".join(rows)))


def colour_record(h):
    r, g, b = hex_rgb(h)
    return {"r": round(r, 4), "g": round(g, 4), "b": round(b, 4), "a": 1.0}
