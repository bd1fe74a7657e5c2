"""Sky sprites drawn as SVG: clouds, stars, the satellite, the beach, the sea waves and boats.

Width/height attributes are nominal pixels; the game rasterises them at twice that and draws
them at their nominal size times the object's scale.
"""
import math
import random

from svgkit import (OUTLINE, document, path, circle, ellipse, rect, group, linear_gradient,
                    radial_gradient, mix, shade, light, f, star_points, rounded_polygon,
                    blob_path)

# waves repeat every WAVE_PERIOD nominal px; at the waves' scale of 4 that is 768 world px, a
# whole fraction of the 3072 px that a wave slides in its turn, so the slide loops seamlessly
WAVE_PERIOD = 192.0
WAVE_SCALE = 4.0
WAVE_W = WAVE_PERIOD * 9
WAVE_H = 44.0
SAND_SCALE = 4.0
SAND_W, SAND_H = 1100.0, 92.0


# ------------------------------------------------------------------ clouds

def _cloud(width, height, lobes):
    """A puffy cloud: the union of round lobes on a rounded base, outlined as one shape, with
    one soft shade along its lower right and one highlight on its upper left."""
    sw = 4.0
    pad = sw + 1.0
    # lobes in pixels, each kept inside the picture with its outline
    circles = [(x, y, min(r, y - pad, height - pad - y)) for x, y, r in lobes]
    base_top = height * 0.52
    left = min(x - r for x, _, r in circles) + height * 0.12
    right = max(x + r for x, _, r in circles) - height * 0.12
    base = rect(left, base_top, right - left, height - pad - base_top,
                (height - pad - base_top) / 2.0)
    shapes = [circle(x, y, r) for x, y, r in circles] + [base]
    union = "".join(shapes)
    defs = ['<clipPath id="u">%s</clipPath>' % union]
    items = [
        # outline: the lobes stroked twice as wide underneath, then filled on top
        group(shapes, fill=OUTLINE, stroke=OUTLINE, stroke_width=f(sw * 2),
              stroke_linejoin="round"),
        group(shapes, fill="#c8d6ef"),
        # the lit part: the same union moved up and left, cut to the cloud
        group([group(shapes, fill="#ffffff", transform="translate(-7,-11)")],
              clip_path="url(#u)"),
    ]
    hl = []
    for x, y, r in sorted(circles, key=lambda c: -c[2])[:2]:
        hx, hy = x - r * 0.42, y - r * 0.42
        hl.append(ellipse(hx, hy, r * 0.26, r * 0.13, fill="#f2f7ff",
                          transform="rotate(-35 %s %s)" % (f(hx), f(hy))))
    items.append(group(hl, clip_path="url(#u)"))
    return document(width, height, items, defs)


def cloud1():
    return _cloud(260.0, 120.0, [(56, 80, 33), (104, 58, 44), (158, 53, 46), (207, 79, 34)])


def cloud2():
    return _cloud(330.0, 130.0, [(60, 86, 34), (110, 63, 45), (168, 52, 47), (226, 64, 44),
                                 (273, 87, 33)])


# ------------------------------------------------------------------ star

def star():
    size = 32.0
    c = size / 2.0
    pts = star_points(c, c + 1, 14.0, 6.4, 5)
    d = rounded_polygon(pts, 2.6)
    items = [
        path(d, fill="#fff1a6", stroke=OUTLINE, stroke_width="2", stroke_linejoin="round"),
        path(rounded_polygon(star_points(c + 1.5, c + 2.5, 9.0, 4.2, 5), 1.6), fill="#ffd45c",
             opacity="0.55"),
        ellipse(c - 3.5, c - 3, 2.6, 1.5, fill="#ffffff", transform="rotate(-35 %s %s)" % (
            f(c - 3.5), f(c - 3))),
        path(d, fill="none", stroke=OUTLINE, stroke_width="2", stroke_linejoin="round"),
    ]
    return document(size, size, items)


# ------------------------------------------------------------------ satellite

def satellite():
    """Drawn upright; 325 px tall. Its body (116 x 211 px, centred) is what throws can hit."""
    w, h = 300.0, 325.0
    sw = 5.0
    cx = w / 2.0
    body_x, body_y, body_w, body_h = cx - 58, h / 2 - 105.5, 116.0, 211.0
    gold, gold_dark = "#f0bd45", "#c98b2c"
    panel, panel_dark = "#3f73d8", "#2c54a8"
    items = []
    # arms to the panels
    for x1, x2 in ((66, body_x), (body_x + body_w, w - 66)):
        items.append(rect(x1, body_y + 96, x2 - x1, 12, 4, fill="#b9c3d4", stroke=OUTLINE,
                          stroke_width="4"))
    # solar panels
    for px in (8.0, w - 8 - 60):
        items.append(rect(px, body_y + 28, 60, 150, 6, fill=panel, stroke=OUTLINE,
                          stroke_width=f(sw)))
        items.append(rect(px + 40, body_y + 30, 18, 146, 3, fill=panel_dark, opacity="0.7"))
        for r in range(1, 5):
            items.append(path("M%s,%s h60" % (f(px), f(body_y + 28 + r * 30)), stroke="#1f3f86",
                              stroke_width="2.2", fill="none"))
        items.append(path("M%s,%s v150" % (f(px + 30), f(body_y + 28)), stroke="#1f3f86",
                          stroke_width="2.2", fill="none"))
        items.append(path("M%s,%s l22,0 l-14,40 l-14,0 Z" % (f(px + 8), f(body_y + 36)),
                          fill="#b8d0ff", opacity="0.7"))
        items.append(rect(px, body_y + 28, 60, 150, 6, fill="none", stroke=OUTLINE,
                          stroke_width=f(sw)))
    # thruster bell at the bottom
    by = body_y + body_h
    items.append(path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z" % (
        f(cx - 22), f(by - 4), f(cx - 34), f(by + 44), f(cx), f(by + 52), f(cx + 34),
        f(by + 44), f(cx + 22), f(by - 4)), fill="#9aa5b8", stroke=OUTLINE, stroke_width=f(sw),
        stroke_linejoin="round"))
    items.append(path("M%s,%s L%s,%s L%s,%s Z" % (f(cx + 6), f(by), f(cx + 28), f(by + 44),
                                                  f(cx + 12), f(by + 46)),
                      fill="#6f7b92", opacity="0.7"))
    # body with gold foil
    items.append(rect(body_x, body_y, body_w, body_h, 16, fill=gold, stroke=OUTLINE,
                      stroke_width=f(sw)))
    items.append(rect(body_x + body_w - 34, body_y + 4, 30, body_h - 8, 12, fill=gold_dark,
                      opacity="0.6"))
    items.append(rect(body_x + 12, body_y + 12, 10, body_h - 40, 5, fill="#fff0b8",
                      opacity="0.85"))
    for r in (0.33, 0.66):
        items.append(path("M%s,%s h%s" % (f(body_x + 4), f(body_y + body_h * r), f(body_w - 8)),
                          stroke="#a8731f", stroke_width="2.5", fill="none"))
    # a round sensor window
    items.append(circle(cx, body_y + 122, 19, fill="#263a6e", stroke=OUTLINE,
                        stroke_width="4"))
    items.append(circle(cx - 6, body_y + 115, 6, fill="#8fb6ff"))
    # a red beacon and rivets
    items.append(circle(cx + 34, body_y + 30, 7, fill="#ff5a5a", stroke=OUTLINE,
                        stroke_width="3"))
    for rx in (body_x + 16, body_x + body_w - 16):
        items.append(circle(rx, body_y + body_h - 16, 3.5, fill="#a8731f"))
    items.append(rect(body_x, body_y, body_w, body_h, 16, fill="none", stroke=OUTLINE,
                      stroke_width=f(sw)))
    # dish antenna on top
    dy = body_y - 4
    items.append(rect(cx - 6, dy - 22, 12, 28, 3, fill="#b9c3d4", stroke=OUTLINE,
                      stroke_width="4"))
    items.append(path("M%s,%s Q%s,%s %s,%s Z" % (f(cx - 48), f(dy - 42), f(cx), f(dy + 4),
                                                  f(cx + 48), f(dy - 42)),
                      fill="#eef2f8", stroke=OUTLINE, stroke_width=f(sw),
                      stroke_linejoin="round"))
    items.append(path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        f(cx + 10), f(dy - 40), f(cx + 30), f(dy - 30), f(cx + 46), f(dy - 41), f(cx + 30),
        f(dy - 18), f(cx + 10), f(dy - 22)), fill="#c6cfdd", opacity="0.8"))
    items.append(path("M%s,%s L%s,%s" % (f(cx), f(dy - 26), f(cx), f(dy - 42)), stroke=OUTLINE,
                      stroke_width="4", stroke_linecap="round"))
    items.append(circle(cx, dy - 44, 5.5, fill="#ff5a5a", stroke=OUTLINE, stroke_width="3"))
    return document(w, h, items)


# ------------------------------------------------------------------ beach and sea

def sand():
    """The beach under the island's huts: drawn at 1/4 size and scaled 4x by its object."""
    rng = random.Random(17)
    w, h = SAND_W, SAND_H
    top = []
    n = 44
    for i in range(n + 1):
        x = w * i / n
        y = 6.0 + 1.6 * math.sin(i * 0.9) + 1.0 * math.sin(i * 2.3 + 1)
        top.append((x, y))
    edge = "M-2,%s " % f(top[0][1]) + " ".join("L%s,%s" % (f(x), f(y)) for x, y in top) + \
        " L%s,%s" % (f(w + 2), f(top[-1][1]))
    fill_d = edge + " L%s,%s L-2,%s Z" % (f(w + 2), f(h + 2), f(h + 2))
    defs = [linear_gradient("s", [(0, "#f2cf86"), (0.25, "#f8dd9c"), (1, "#efcb84")])]
    items = [path(fill_d, fill="url(#s)")]
    # wet band along the water line and its foam lace
    wet = edge + " " + " ".join("L%s,%s" % (f(x), f(y + 5)) for x, y in reversed(top)) + " Z"
    items.append(path(wet, fill="#e1b56f", opacity="0.75"))
    items.append(path(edge, fill="none", stroke="#ffffff", stroke_width="2.2", opacity="0.9",
                      transform="translate(0,1.8)"))
    # ripples (shade) and glints (highlight)
    for _ in range(70):
        x, y = rng.uniform(0, w), rng.uniform(18, h - 4)
        l = rng.uniform(6, 16)
        items.append(path("M%s,%s q%s,-2 %s,0" % (f(x), f(y), f(l / 2), f(l)), fill="none",
                          stroke="#dcae66", stroke_width="0.9", stroke_linecap="round",
                          opacity="0.7"))
    for _ in range(60):
        items.append(circle(rng.uniform(0, w), rng.uniform(14, h - 2), rng.uniform(0.35, 0.7),
                            fill=rng.choice(["#fff3cf", "#d9a85e"])))
    # a few shells and starfish
    for i in range(9):
        x, y = 60 + i * 118 + rng.uniform(-30, 30), rng.uniform(30, h - 14)
        if i % 3 == 0:
            items.append(path(rounded_polygon(star_points(x, y, 4.2, 1.9, 5,
                                                          rng.uniform(0, 70)), 0.6),
                              fill="#ff8a5c", stroke=OUTLINE, stroke_width="0.7"))
        else:
            items.append(path("M%s,%s a3,2.6 0 0 1 6,0 Z" % (f(x - 3), f(y)), fill="#ffe3e8",
                              stroke=OUTLINE, stroke_width="0.6"))
    items.append(path(edge, fill="none", stroke=OUTLINE, stroke_width="1.2",
                      stroke_linejoin="round"))
    return document(w, h, items, defs)


def _crest(x0):
    """The crest line of one wave period, from its left trough to the next; the steep face is
    on the left, the side the waves travel to."""
    p = WAVE_PERIOD
    return ("C%s,%s %s,%s %s,%s " % (f(x0 + 8), f(18), f(x0 + 14), f(7), f(x0 + 34), f(7)) +
            "C%s,%s %s,%s %s,%s " % (f(x0 + 62), f(7), f(x0 + 92), f(18), f(x0 + 112), f(20)) +
            "C%s,%s %s,%s %s,%s " % (f(x0 + 118), f(20), f(x0 + 122), f(12), f(x0 + 136),
                                     f(12)) +
            "C%s,%s %s,%s %s,%s" % (f(x0 + 154), f(12), f(x0 + 172), f(20), f(x0 + p), f(20)))


def _wave(seed, foam_shift):
    rng = random.Random(seed)
    w, h = WAVE_W, WAVE_H
    n = int(w / WAVE_PERIOD)
    line = "M0,20 " + " ".join(_crest(k * WAVE_PERIOD) for k in range(n))
    body = line + " L%s,%s L0,%s Z" % (f(w), f(h + 1), f(h + 1))
    defs = [linear_gradient("w", [(0, "#58d3e0"), (0.45, "#2fb4cf"), (1, "#1f8fbf")]),
            '<clipPath id="c"><path d="%s"/></clipPath>' % body]
    items = [path(body, fill="url(#w)")]
    inner = []
    for k in range(n):
        x0 = k * WAVE_PERIOD
        # highlight band just under the big crest and foam curl at its face
        inner.append(path("M%s,13 C%s,9 %s,9 %s,13 C%s,15 %s,19 %s,22" % (
            f(x0 + 12), f(x0 + 26), f(x0 + 48), f(x0 + 70), f(x0 + 82), f(x0 + 94),
            f(x0 + 104)), fill="none", stroke="#9ff0f0", stroke_width="3", opacity="0.8",
            stroke_linecap="round"))
        # bubbles and glints, different in each wave
        for _ in range(4):
            bx = x0 + (rng.uniform(0, WAVE_PERIOD) + foam_shift) % WAVE_PERIOD
            by = rng.uniform(24, h - 4)
            inner.append(ellipse(bx, by, rng.uniform(3, 7), rng.uniform(0.8, 1.4),
                                 fill="#bff6f6", opacity=f(rng.uniform(0.35, 0.7))))
        for _ in range(2):
            bx = x0 + (rng.uniform(0, WAVE_PERIOD) + foam_shift) % WAVE_PERIOD
            inner.append(circle(bx, rng.uniform(22, h - 6), rng.uniform(0.8, 1.6),
                                fill="#ffffff", opacity="0.8"))
        # a soft shade band deeper down
    inner.append(rect(0, h - 10, w, 12, fill="#1a7fb0", opacity="0.5"))
    items.append(group(inner, clip_path="url(#c)"))
    # white foam caps riding on each crest
    for k in range(n):
        x0 = k * WAVE_PERIOD
        items.append(path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
            f(x0 + 8.5), f(17), f(x0 + 14), f(6), f(x0 + 34), f(5.5), f(x0 + 60), f(8),
            f(x0 + 48), f(9.5), f(x0 + 30), f(9), f(x0 + 22), f(12),
            f(x0 + 19), f(14.5), f(x0 + 14), f(12.5), f(x0 + 8.5), f(17)),
            fill="#ffffff"))
        items.append(circle(x0 + 17, 13.5, 2.6, fill="#ffffff"))
        items.append(path("M%s,13 C%s,10.5 %s,10.5 %s,12.5" % (
            f(x0 + 121), f(x0 + 127), f(x0 + 140), f(x0 + 150)), fill="none", stroke="#ffffff",
            stroke_width="2.4", stroke_linecap="round"))
    items.append(path(line, fill="none", stroke=OUTLINE, stroke_width="1.5",
                      stroke_linejoin="round"))
    # the left end (seen entering on very wide views) rounds off like a swell running in
    taper = "M-1,%s C8,%s 22,12 64,-2" % (f(h), f(h - 14))
    defs.append('<clipPath id="t"><path d="%s L%s,-2 L%s,%s L-1,%s Z"/></clipPath>' % (
        taper, f(w + 2), f(w + 2), f(h + 2), f(h + 2)))
    items = [group(items, clip_path="url(#t)"),
             group([path(taper, fill="none", stroke=OUTLINE, stroke_width="1.5")],
                   clip_path="url(#c)")]
    return document(w, h, items, defs)


def wave1():
    return _wave(31, 0.0)


def wave2():
    return _wave(47, 60.0)


def sailboat():
    w, h = 64.0, 64.0
    sw = 2.4
    items = [
        path("M31,6 L31,46", stroke=OUTLINE, stroke_width="2.6", stroke_linecap="round",
             fill="none"),
        path("M33,8 Q52,30 54,44 L33,44 Z", fill="#ffffff", stroke=OUTLINE, stroke_width=f(sw),
             stroke_linejoin="round"),
        path("M35,22 Q46,32 50,40 L35,40 Z", fill="#ff6b5b", opacity="0.9"),
        path("M29,12 Q14,32 12,44 L29,44 Z", fill="#fff6e0", stroke=OUTLINE,
             stroke_width=f(sw), stroke_linejoin="round"),
        path("M6,47 L58,47 Q54,58 44,58 L18,58 Q10,58 6,47 Z", fill="#e9553f",
             stroke=OUTLINE, stroke_width=f(sw), stroke_linejoin="round"),
        path("M9,50 L55,50", stroke="#ffffff", stroke_width="2", fill="none", opacity="0.85"),
        path("M31,4 L40,7 L31,10 Z", fill="#ffd23b", stroke=OUTLINE, stroke_width="1.6",
             stroke_linejoin="round"),
    ]
    return document(w, h, items)


def moon_glow():
    """A soft halo of moonlight behind the moon."""
    size = 520.0
    defs = [radial_gradient("g", [(0, "#fff8d8", 0.5), (0.3, "#d9dcff", 0.22),
                                  (0.65, "#a9b4ff", 0.07), (1, "#a9b4ff", 0)])]
    return document(size, size, [circle(size / 2, size / 2, size / 2, fill="url(#g)")], defs)


PROP_IMAGES = {"MoonGlow": moon_glow, "Cloud1": cloud1, "Cloud2": cloud2, "Star": star, "Satellite": satellite,
               "Sand": sand, "Wave1": wave1, "Wave2": wave2, "Sailboat": sailboat}
