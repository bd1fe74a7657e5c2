"""The snow land's level picture (600 x 338): a snowy skyline on a bright winter day."""
import math
import random

from svgkit import Svg, OUTLINE, f, poly_d, shade, light, smooth_closed, stroke

W, H = 600, 338
OW = 2.2   # outline of the buildings

# Buildings: left edge, width, height above the bottom edge, wall colour, kind.
BUILDINGS = [
    (-6, 78, 150, "#c9574a", "flat"),
    (60, 80, 208, "#3f8f9a", "flat"),
    (130, 74, 128, "#a86b3c", "cabin"),
    (196, 100, 238, "#f0d9a8", "tower"),
    (286, 70, 166, "#5b7fc4", "flat"),
    (346, 80, 204, "#8e6bb8", "flat"),
    (414, 70, 118, "#b5773f", "cabin"),
    (474, 74, 182, "#5aa36a", "flat"),
    (538, 70, 140, "#e0893a", "flat"),
]


def _sky(svg):
    sky = svg.linear([(0, "#7fc3ef"), (0.6, "#c4e6fb"), (1, "#eef8ff")], 0, 0, 0, 1)
    out = ['<rect width="%d" height="%d" fill="%s"/>' % (W, H, sky)]
    # a pale winter sun with a soft glow
    out.append('<circle cx="470" cy="70" r="60" fill="%s"/>' % svg.radial(
        [(0, "#fff8d8", 0.9), (0.4, "#fff8d8", 0.35), (1, "#fff8d8", 0)]))
    out.append('<circle cx="470" cy="70" r="24" fill="#fff3b8" stroke="#f2c34e" '
               'stroke-width="2"/>')
    for cx, cy, s in ((120, 60, 1.0), (330, 38, 0.8)):
        blobs = [(-30, 6, 16), (-10, -4, 20), (14, -2, 18), (32, 7, 13), (0, 9, 15)]
        shapes = "".join('<circle cx="%s" cy="%s" r="%s"/>' % (f(cx + x * s), f(cy + y * s),
                                                               f(r * s)) for x, y, r in blobs)
        out.append('<g fill="#7a8fb8" transform="translate(0,1.5)">%s</g>' % shapes.replace(
            '"/>', '" stroke="#7a8fb8" stroke-width="4"/>'))
        out.append('<g fill="#ffffff">%s</g>' % shapes)
    return out


def _mountains(svg):
    out = []
    ranges = [([(-20, 250), (60, 150), (120, 200), (200, 118), (290, 210), (330, 190),
                (420, 120), (500, 190), (560, 150), (640, 240)], "#a9bde3"),
              ([(-20, 262), (40, 210), (130, 240), (250, 178), (360, 245), (470, 196),
                (560, 236), (640, 215)], "#c2d2ef")]
    for peaks, col in ranges:
        d = poly_d(peaks + [(640, H), (-20, H)])
        out.append('<path d="%s" fill="%s" stroke="#7486b3" stroke-width="1.6" '
                   'stroke-linejoin="round"/>' % (d, col))
        # snow on the peaks
        for i in range(1, len(peaks) - 1):
            (x0, y0), (x1, y1), (x2, y2) = peaks[i - 1], peaks[i], peaks[i + 1]
            if y1 < y0 and y1 < y2:
                t = 0.32
                a = (x1 + (x0 - x1) * t, y1 + (y0 - y1) * t)
                b = (x1 + (x2 - x1) * t, y1 + (y2 - y1) * t)
                mid = ((a[0] + b[0]) / 2, max(a[1], b[1]) - 2)
                cap = [a, (x1, y1), b, ((b[0] + mid[0]) / 2, b[1] - 5), mid,
                       ((a[0] + mid[0]) / 2, a[1] - 4)]
                out.append('<path d="%s" fill="#ffffff" stroke="#7486b3" stroke-width="1.2" '
                           'stroke-linejoin="round"/>' % poly_d(cap))
    return out


def _snow_cap(x0, x1, y, depth=13, over=6, rng=None):
    """A pillow of snow lying on a flat top from x0 to x1 at height y, with icicles."""
    a, b = x0 - over, x1 + over
    top = smooth_closed([(a, y + 1), (a + 3, y - depth * 0.7), ((a + b) / 2 - (b - a) * 0.2,
                         y - depth), ((a + b) / 2 + (b - a) * 0.25, y - depth * 0.9),
                         (b - 3, y - depth * 0.6), (b, y + 1), ((a + b) / 2, y + 4)], 0.6)
    out = ['<path d="%s" fill="#ffffff" stroke="%s" stroke-width="%s"/>' % (top, OUTLINE, f(OW))]
    out.append(stroke("M%s,%s Q%s,%s %s,%s" % (f(a + 5), f(y - depth * 0.45),
                                              f(a + (b - a) * 0.25), f(y - depth * 0.95),
                                              f(a + (b - a) * 0.45), f(y - depth * 0.9)),
                      "#dff1ff", 2.2))
    if rng is not None:
        x = x0 + 6
        while x < x1 - 6:
            ln = rng.uniform(4, 9)
            out.append('<path d="M%s,%s L%s,%s L%s,%s Z" fill="#dff4ff" stroke="%s" '
                       'stroke-width="1.1" stroke-linejoin="round"/>'
                       % (f(x - 2), f(y + 3), f(x), f(y + 3 + ln), f(x + 2), f(y + 3), OUTLINE))
            x += rng.uniform(9, 16)
    return out


def _windows(x0, x1, top, rng, cols, wh=13, lit=0.45):
    out = []
    ww = min(11.0, (x1 - x0 - 10) / cols - 6)
    gap = (x1 - x0 - cols * ww) / (cols + 1)
    y = top + 16
    while y < H - 40:
        for c in range(cols):
            x = x0 + gap + c * (ww + gap)
            col = "#ffe07a" if rng.random() < lit else "#d6ecff"
            out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="2.5" fill="%s" '
                       'stroke="%s" stroke-width="1.5"/>'
                       % (f(x), f(y), f(ww), f(wh), col, OUTLINE))
            out.append('<rect x="%s" y="%s" width="%s" height="2.4" rx="1.2" fill="#ffffff" '
                       'opacity="0.7"/>' % (f(x + 1.8), f(y + 2), f(ww * 0.45)))
        y += wh + 10
    return out


def _building(svg, x0, bw, bh, col, kind, rng):
    x1, top = x0 + bw, H - bh
    wall = svg.linear([(0, light(col, 0.18)), (0.7, col), (1, shade(col, 0.25))], 0, 0, 1, 0)
    out = []
    if kind == "cabin":
        roof_top = top - 34
        out.append('<rect x="%s" y="%s" width="%s" height="%s" fill="%s" stroke="%s" '
                   'stroke-width="%s"/>' % (f(x0), f(top), f(bw), f(bh + 4), wall, OUTLINE, f(OW)))
        for k in range(1, int(bh / 11)):
            out.append(stroke("M%s,%s L%s,%s" % (f(x0 + 2), f(top + k * 11), f(x1 - 2),
                                                 f(top + k * 11)), shade(col, 0.3), 1.2))
        roof = [(x0 - 9, top + 3), ((x0 + x1) / 2, roof_top), (x1 + 9, top + 3)]
        out.append('<path d="%s" fill="#ffffff" stroke="%s" stroke-width="%s" '
                   'stroke-linejoin="round"/>' % (poly_d(roof), OUTLINE, f(OW)))
        out.append('<path d="%s" fill="#d7ecfb"/>' % poly_d(
            [((x0 + x1) / 2, roof_top + 4), (x1 + 5, top + 1), ((x0 + x1) / 2 + 8, top + 1)]))
        cx = (x0 + x1) / 2
        out.append('<rect x="%s" y="%s" width="18" height="16" rx="3" fill="#ffd56b" '
                   'stroke="%s" stroke-width="1.6"/>' % (f(cx - 9), f(top + 14), OUTLINE))
        out.append(stroke("M%s,%s L%s,%s M%s,%s L%s,%s" % (f(cx), f(top + 14), f(cx), f(top + 30),
                                                           f(cx - 9), f(top + 22), f(cx + 9),
                                                           f(top + 22)), OUTLINE, 1.4))
        out.append('<rect x="%s" y="%s" width="16" height="%s" rx="3" fill="%s" stroke="%s" '
                   'stroke-width="1.6"/>' % (f(cx - 8), f(H - 40), 40, shade(col, 0.35), OUTLINE))
        # chimney with a curl of smoke
        out.insert(0, '<rect x="%s" y="%s" width="10" height="24" fill="#8d4a3a" stroke="%s" '
                      'stroke-width="%s"/>' % (f(x1 - 22), f(roof_top + 6), OUTLINE, f(OW)))
        out.insert(0, stroke("M%s,%s c-6,-8 6,-12 0,-20 c-5,-7 5,-10 2,-16"
                             % (f(x1 - 17), f(roof_top + 2)), "#ffffff", 4.5,
                             ' opacity="0.8"'))
        return out
    out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="3" fill="%s" stroke="%s" '
               'stroke-width="%s"/>' % (f(x0), f(top), f(bw), f(bh + 6), wall, OUTLINE, f(OW)))
    # a ledge under the roof
    out.append('<rect x="%s" y="%s" width="%s" height="7" rx="2" fill="%s" stroke="%s" '
               'stroke-width="1.6"/>' % (f(x0 - 3), f(top), f(bw + 6), shade(col, 0.2), OUTLINE))
    if kind == "tower":
        cx = (x0 + x1) / 2
        out.append('<circle cx="%s" cy="%s" r="17" fill="#fffaf0" stroke="%s" stroke-width="2"/>'
                   % (f(cx), f(top + 32), OUTLINE))
        out.append(stroke("M%s,%s L%s,%s L%s,%s" % (f(cx), f(top + 21), f(cx), f(top + 32),
                                                    f(cx + 8), f(top + 36)), OUTLINE, 2.2))
        out += _windows(x0 + 4, x1 - 4, top + 46, rng, 4)
        out.append('<path d="M%s,%s h26 v-30 a13,13 0 0 0 -26,0 Z" fill="#8a5a3a" stroke="%s" '
                   'stroke-width="2"/>' % (f(cx - 13), f(H), OUTLINE))
    else:
        out += _windows(x0 + 4, x1 - 4, top + 4, rng, 3 if bw > 74 else 2)
    out += _snow_cap(x0 - 1, x1 + 1, top, rng=rng)
    return out


def _pine(x, base, h):
    out = ['<rect x="%s" y="%s" width="7" height="14" fill="#7a4a2a" stroke="%s" '
           'stroke-width="1.6"/>' % (f(x - 3.5), f(base - 14), OUTLINE)]
    for k in range(3):
        w = h * (0.42 - k * 0.1)
        yb = base - 10 - k * h * 0.26
        yt = yb - h * 0.42
        tri = [(x - w, yb), (x, yt), (x + w, yb)]
        out.append('<path d="%s" fill="#2f8a55" stroke="%s" stroke-width="1.8" '
                   'stroke-linejoin="round"/>' % (poly_d(tri), OUTLINE))
        out.append('<path d="%s" fill="#ffffff"/>' % poly_d(
            [(x - w * 0.55, yt + (yb - yt) * 0.55), (x, yt + 1.5), (x + w * 0.55,
                                                                     yt + (yb - yt) * 0.55),
             (x + w * 0.2, yt + (yb - yt) * 0.45), (x, yt + (yb - yt) * 0.6),
             (x - w * 0.2, yt + (yb - yt) * 0.45)]))
    return out


def _snowman(x, base):
    out = []
    for cy, r in ((base - 13, 14), (base - 34, 10), (base - 49, 7.5)):
        out.append('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" stroke="%s" stroke-width="2"/>'
                   % (f(x), f(cy), f(r), OUTLINE))
    out.append('<circle cx="%s" cy="%s" r="%s" fill="#d8ecfb"/>' % (f(x + 4), f(base - 9), 8))
    out.append('<path d="M%s,%s l9,2 l-9,2 Z" fill="#ff8a1f" stroke="%s" stroke-width="1"/>'
               % (f(x + 1), f(base - 50), OUTLINE))
    for ex in (-3, 2.5):
        out.append('<circle cx="%s" cy="%s" r="1.4" fill="%s"/>' % (f(x + ex), f(base - 52.5),
                                                                    OUTLINE))
    out.append('<path d="M%s,%s h14 v-3 h-3 v-9 h-8 v9 h-3 Z" fill="%s" stroke="%s" '
               'stroke-width="1.4"/>' % (f(x - 7), f(base - 55), "#3b3b5a", OUTLINE))
    out.append(stroke("M%s,%s q7,3 12,0" % (f(x - 7), f(base - 42)), "#e2312d", 4))
    out.append(stroke("M%s,%s l-14,-10 M%s,%s l13,-11" % (f(x - 9), f(base - 34), f(x + 9),
                                                         f(base - 35)), "#7a4a2a", 2))
    return out


def level_snow_land():
    rng = random.Random(7)
    svg = Svg(W, H, prefix="sn")
    out = _sky(svg) + _mountains(svg)
    for x0, bw, bh, col, kind in sorted(BUILDINGS, key=lambda b: -b[2]):
        out += _building(svg, x0, bw, bh, col, kind, rng)
    for x, h in ((128, 62), (410, 54), (590, 70)):
        out += _pine(x, H - 12, h)
    # the snowbank in front
    bank = [(-10, H - 18)]
    for k in range(13):
        bank.append((k * 50 + 15, H - 22 - 6 * math.sin(k * 1.7)))
    bank += [(W + 10, H - 16), (W + 10, H + 10), (-10, H + 10)]
    out.append('<path d="%s" fill="#ffffff" stroke="%s" stroke-width="%s"/>'
               % (smooth_closed(bank, 0.5), OUTLINE, f(OW)))
    out.append('<rect x="0" y="%s" width="%d" height="14" fill="#e3f1fc"/>' % (H - 12, W))
    out += _snowman(52, H - 14)
    # falling snow
    for _ in range(90):
        x, y, r = rng.uniform(0, W), rng.uniform(0, H - 20), rng.uniform(1.0, 2.6)
        out.append('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" opacity="%s"/>'
                   % (f(x), f(y), f(r), f(rng.uniform(0.65, 0.95))))
    for _ in range(10):
        x, y, r = rng.uniform(10, W - 10), rng.uniform(10, H - 60), rng.uniform(4, 6)
        arms = " ".join("M%s,%s L%s,%s" % (f(x), f(y), f(x + r * math.cos(a)),
                                           f(y + r * math.sin(a)))
                        for a in (math.radians(30 + 60 * k) for k in range(6)))
        out.append(stroke(arms, "#ffffff", 1.4, ' opacity="0.9"'))
    svg.add(*out)
    return svg


def write_all(out_dir):
    path = "%s/LevelSnowLand.svg" % out_dir
    level_snow_land().write(path)
    return [path]
