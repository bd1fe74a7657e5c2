"""The sun and the moon: their bodies and the face parts that the game swaps and pops.

Each part is its own SVG whose width/height attributes are its nominal size in pixels, the
size at which the game draws it (rays 256, disk 162, eyes 76, mouth 78, O-mouth 34; the moon's
body 154 with face parts at 0.15 of their widths in moon units).
"""
import math

from svgkit import (OUTLINE, document, path, circle, ellipse, rect, group, radial_gradient,
                    linear_gradient, mix, shade, light, f, star_points)

SUN_YELLOW = "#ffd43b"
SUN_ORANGE = "#ffa62b"
CHEEK = "#ff8a7a"
MOUTH_RED = "#b8324a"
TONGUE = "#ff7f8e"


def _eye(cx, cy, rx, ry, sw, look=(1.5, 1.0), pupil=0.62):
    """One big friendly eye: white, a round dark pupil and its highlight at the upper left."""
    pr = min(rx, ry) * pupil
    px, py = cx + look[0], cy + look[1]
    return [
        ellipse(cx, cy, rx, ry, fill="#ffffff", stroke=OUTLINE, stroke_width=f(sw)),
        ellipse(cx + rx * 0.18, cy + ry * 0.22, rx * 0.72, ry * 0.66, fill="#dfe6f2",
                opacity="0.8"),
        circle(px, py, pr, fill=OUTLINE),
        circle(px - pr * 0.38, py - pr * 0.4, pr * 0.36, fill="#ffffff"),
        circle(px + pr * 0.35, py + pr * 0.35, pr * 0.14, fill="#ffffff", opacity="0.8"),
        ellipse(cx, cy, rx, ry, fill="none", stroke=OUTLINE, stroke_width=f(sw)),
    ]


# ------------------------------------------------------------------ sun

def sun_rays():
    size = 256.0
    c = size / 2.0
    sw = 5.0
    items = []
    n = 12
    for i in range(n):
        a = math.radians(i * 360.0 / n - 90)
        long_ray = i % 2 == 0
        r_out = 122.0 if long_ray else 104.0
        half = math.radians(11.5 if long_ray else 10.0)
        r_in = 64.0
        tip = (c + r_out * math.cos(a), c + r_out * math.sin(a))
        l = (c + r_in * math.cos(a - half), c + r_in * math.sin(a - half))
        r = (c + r_in * math.cos(a + half), c + r_in * math.sin(a + half))
        # a rounded flame-like petal
        cl = (c + (r_in + r_out) * 0.55 * math.cos(a - half * 0.95),
              c + (r_in + r_out) * 0.55 * math.sin(a - half * 0.95))
        cr = (c + (r_in + r_out) * 0.55 * math.cos(a + half * 0.95),
              c + (r_in + r_out) * 0.55 * math.sin(a + half * 0.95))
        d = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (f(l[0]), f(l[1]), f(cl[0]), f(cl[1]),
                                                   f(tip[0]), f(tip[1]), f(cr[0]), f(cr[1]),
                                                   f(r[0]), f(r[1]))
        fill = SUN_ORANGE if long_ray else "#ffbf3a"
        items.append(path(d, fill=fill, stroke=OUTLINE, stroke_width=f(sw),
                          stroke_linejoin="round"))
        # highlight stripe along each ray (the rays turn, so each is lit along its middle)
        m1 = (c + (r_in + 8) * math.cos(a - half * 0.3), c + (r_in + 8) * math.sin(a - half * 0.3))
        m2 = (c + (r_out - 20) * math.cos(a - half * 0.12),
              c + (r_out - 20) * math.sin(a - half * 0.12))
        items.append(path("M%s,%s L%s,%s" % (f(m1[0]), f(m1[1]), f(m2[0]), f(m2[1])),
                          stroke=light(fill, 0.5), stroke_width="5", stroke_linecap="round",
                          opacity="0.8", fill="none"))
    # the inner ring hides the roots of the rays under the disk
    items.append(circle(c, c, 70, fill="#ffb52e", stroke=OUTLINE, stroke_width=f(sw)))
    return document(size, size, items)


def sun_disk():
    size = 162.0
    c = size / 2.0
    sw = 5.0
    r = c - sw / 2.0 - 0.5
    defs = [radial_gradient("glow", [(0, "#fff3a0"), (0.7, SUN_YELLOW), (1, "#ffc634")],
                            cx=0.4, cy=0.38, r=0.7)]
    items = [
        circle(c, c, r, fill="url(#glow)"),
        # one soft shade on the lower right
        path("M%s,%s A%s,%s 0 0 1 %s,%s A%s,%s 0 0 0 %s,%s Z" % (
            f(c + r * 0.94), f(c - r * 0.34), f(r), f(r), f(c - r * 0.34), f(c + r * 0.94),
            f(r * 1.05), f(r * 1.05), f(c + r * 0.94), f(c - r * 0.34)), fill="#f7a928",
            opacity="0.55"),
        # one highlight on the upper left
        ellipse(c - r * 0.42, c - r * 0.5, r * 0.3, r * 0.17, fill="#fffbe0", opacity="0.9",
                transform="rotate(-35 %s %s)" % (f(c - r * 0.42), f(c - r * 0.5))),
        circle(c - r * 0.7, c - r * 0.14, r * 0.06, fill="#fffbe0", opacity="0.9"),
        # rosy cheeks
        ellipse(c - r * 0.56, c + r * 0.2, r * 0.15, r * 0.09, fill=CHEEK, opacity="0.6"),
        ellipse(c + r * 0.56, c + r * 0.2, r * 0.15, r * 0.09, fill=CHEEK, opacity="0.6"),
        circle(c, c, r, fill="none", stroke=OUTLINE, stroke_width=f(sw)),
    ]
    return document(size, size, items, defs)


def sun_eyes():
    w, h = 76.0, 44.0
    sw = 3.2
    items = _eye(18, 22, 15.5, 19.5, sw, look=(2.0, 1.5)) + _eye(58, 22, 15.5, 19.5, sw,
                                                               look=(2.0, 1.5))
    return document(w, h, items)


def sun_sunglasses():
    w, h = 76.0, 34.0
    sw = 3.2
    lens = "#2b2f5c"
    items = [
        # frame bar across the brow
        path("M3,9 Q38,3 73,9", fill="none", stroke=OUTLINE, stroke_width="4.5",
             stroke_linecap="round"),
    ]
    for cx in (19.0, 57.0):
        d = ("M%s,8 L%s,8 Q%s,8 %s,14 Q%s,30 %s,30 Q%s,30 %s,14 Q%s,8 %s,8 Z"
             % (f(cx - 15), f(cx + 15), f(cx + 17), f(cx + 16), f(cx + 13), f(cx),
                f(cx - 13), f(cx - 16), f(cx - 17), f(cx - 15)))
        items.append(path(d, fill=lens, stroke=OUTLINE, stroke_width=f(sw),
                          stroke_linejoin="round"))
        # cool reflection: a bright diagonal streak and a small dot
        items.append(path("M%s,11 L%s,11 L%s,22 L%s,22 Z" % (f(cx - 9), f(cx - 3), f(cx - 9),
                                                                f(cx - 14)),
                          fill="#9fb8ff", opacity="0.85"))
        items.append(circle(cx + 8, 13.5, 2.2, fill="#ffffff", opacity="0.9"))
        items.append(path(d, fill="none", stroke=OUTLINE, stroke_width=f(sw),
                          stroke_linejoin="round"))
    items.append(path("M34,12 Q38,9 42,12", fill="none", stroke=OUTLINE, stroke_width="3.2",
                      stroke_linecap="round"))
    return document(w, h, items)


def sun_mouth():
    w, h = 78.0, 40.0
    sw = 3.4
    outer = "M6,8 Q39,14 72,8 Q70,36 39,36 Q8,36 6,8 Z"
    items = [
        path(outer, fill=MOUTH_RED),
        ellipse(39, 31, 16, 7, fill=TONGUE),
        path("M11,10.5 Q39,15.5 67,10.5 L66,15 Q39,19 12,15 Z", fill="#ffffff"),
        path(outer, fill="none", stroke=OUTLINE, stroke_width=f(sw), stroke_linejoin="round"),
        # little smile creases
        path("M2.5,6 Q5,9 6.5,11", fill="none", stroke=OUTLINE, stroke_width="2.6",
             stroke_linecap="round"),
        path("M75.5,6 Q73,9 71.5,11", fill="none", stroke=OUTLINE, stroke_width="2.6",
             stroke_linecap="round"),
    ]
    return document(w, h, items)


def sun_mouth_o():
    w, h = 34.0, 40.0
    sw = 3.2
    items = [
        ellipse(17, 20, 14, 17.5, fill=MOUTH_RED, stroke=OUTLINE, stroke_width=f(sw)),
        ellipse(17, 27, 8, 5.5, fill=TONGUE),
        ellipse(12, 12.5, 3.5, 2.2, fill="#ffffff", opacity="0.55",
                transform="rotate(-30 12 12.5)"),
        ellipse(17, 20, 14, 17.5, fill="none", stroke=OUTLINE, stroke_width=f(sw)),
    ]
    return document(w, h, items)


# ------------------------------------------------------------------ moon

MOON = "#f5ecc0"


def moon_body():
    size = 154.0
    c = size / 2.0
    sw = 4.6
    r = c - sw / 2.0 - 0.5
    defs = [radial_gradient("m", [(0, "#fffbe6"), (0.65, MOON), (1, "#e9dca2")],
                            cx=0.38, cy=0.36, r=0.72)]
    items = [
        circle(c, c, r, fill="url(#m)"),
        path("M%s,%s A%s,%s 0 0 1 %s,%s A%s,%s 0 0 0 %s,%s Z" % (
            f(c + r * 0.96), f(c - r * 0.28), f(r), f(r), f(c - r * 0.28), f(c + r * 0.96),
            f(r * 1.08), f(r * 1.08), f(c + r * 0.96), f(c - r * 0.28)), fill="#d9c98e",
            opacity="0.6"),
    ]
    # craters, kept clear of the eyes and the mouth
    for cx, cy, cr in [(0.52, -0.5, 0.13), (0.7, 0.1, 0.09), (-0.66, -0.12, 0.1),
                       (-0.5, 0.58, 0.08), (0.18, 0.78, 0.07), (-0.12, -0.78, 0.07),
                       (0.44, 0.56, 0.06)]:
        x, y, rr = c + cx * r, c + cy * r, cr * r
        items.append(circle(x, y, rr, fill="#e0d29a"))
        items.append(path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(x - rr * 0.8), f(y - rr * 0.3),
                                                         f(rr), f(rr), f(x + rr * 0.5),
                                                         f(y - rr * 0.8)),
                          fill="none", stroke="#c9b97d", stroke_width="1.8",
                          stroke_linecap="round"))
    items += [
        ellipse(c - r * 0.42, c - r * 0.55, r * 0.26, r * 0.13, fill="#ffffff", opacity="0.8",
                transform="rotate(-35 %s %s)" % (f(c - r * 0.42), f(c - r * 0.55))),
        ellipse(c - r * 0.55, c + r * 0.32, r * 0.15, r * 0.09, fill="#ff9c9c", opacity="0.45"),
        ellipse(c + r * 0.55, c + r * 0.32, r * 0.15, r * 0.09, fill="#ff9c9c", opacity="0.45"),
        circle(c, c, r, fill="none", stroke=OUTLINE, stroke_width=f(sw)),
    ]
    return document(size, size, items, defs)


def moon_eyes_sleep():
    w, h = 73.0, 22.0
    items = []
    for cx in (17.0, 56.0):
        items.append(path("M%s,7 Q%s,19 %s,7" % (f(cx - 13), f(cx), f(cx + 13)), fill="none",
                          stroke=OUTLINE, stroke_width="3.6", stroke_linecap="round"))
        # lashes
        for dx, dy in ((-9, 3), (0, 5.5), (9, 3)):
            items.append(path("M%s,%s l%s,%s" % (f(cx + dx * 0.95), f(10 + dy * 0.75),
                                                 f(dx * 0.25), f(4)),
                              fill="none", stroke=OUTLINE, stroke_width="2.4",
                              stroke_linecap="round"))
    return document(w, h, items)


def moon_eyes_open():
    w, h = 73.0, 40.0
    sw = 3.0
    items = _eye(17, 20, 14, 17.5, sw, look=(0.0, -2.0), pupil=0.52) + \
        _eye(56, 20, 14, 17.5, sw, look=(0.0, -2.0), pupil=0.52)
    return document(w, h, items)


def moon_mouth_sleep():
    w, h = 46.0, 16.0
    items = [path("M5,5 Q23,15 41,5", fill="none", stroke=OUTLINE, stroke_width="3.4",
                  stroke_linecap="round"),
             path("M3,3.5 Q4.5,5.5 6.5,6.5", fill="none", stroke=OUTLINE, stroke_width="2.2",
                  stroke_linecap="round"),
             path("M43,3.5 Q41.5,5.5 39.5,6.5", fill="none", stroke=OUTLINE, stroke_width="2.2",
                  stroke_linecap="round")]
    return document(w, h, items)


def moon_mouth_open():
    w, h = 32.0, 30.0
    sw = 3.0
    items = [
        path("M4,9 Q16,3 28,9 Q30,26 16,27 Q2,26 4,9 Z", fill=MOUTH_RED),
        ellipse(16, 22, 8, 4.5, fill=TONGUE),
        path("M4,9 Q16,3 28,9 Q30,26 16,27 Q2,26 4,9 Z", fill="none", stroke=OUTLINE,
             stroke_width=f(sw), stroke_linejoin="round"),
    ]
    return document(w, h, items)


SUN_IMAGES = {"Rays": sun_rays, "Disk": sun_disk, "Eyes": sun_eyes,
              "Sunglasses": sun_sunglasses, "Mouth": sun_mouth, "MouthO": sun_mouth_o}
MOON_IMAGES = {"Body": moon_body, "MouthOpen": moon_mouth_open, "MouthSleep": moon_mouth_sleep,
               "EyesOpen": moon_eyes_open, "EyesSleep": moon_eyes_sleep}
