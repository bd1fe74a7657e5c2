"""The backdrop rasters: sky gradients, far scenery and the intro's rooftop.

Each entry of `BACKGROUNDS` is drawn in world pixels (2600 wide, y down) as an SVG source under
tools/art/sky/src/ and rendered to assets/images/background/ at `RASTER_W` pixels wide; the
game draws every background raster 2600 px wide, so one raster pixel covers two world pixels.
`centre_y` is where the image's centre sits, in data units (y up).
"""
import math
import random

import farcity
from farcity import Palette, TILE
from svgkit import (OUTLINE, document, linear_gradient, radial_gradient, path, rect, circle,
                    ellipse, group, mix, shade, light, f)

RASTER_W = 1300
# horizontal stretch of the sky gradients: 2600 px x 1.7 covers a 32:9 view (4267 px)
SKY_STRETCH = 1.7


class Background:
    def __init__(self, name, height, centre_y, body, defs=()):
        self.name = name
        self.height = float(height)      # world px
        self.centre_y = float(centre_y)  # data units
        self.body = body
        self.defs = defs

    def svg(self):
        return document(TILE, self.height, self.body, self.defs)


def _vertical(gid, top_y, bottom_y, stops):
    """A gradient given by (world y, colour) stops between two world heights of an image."""
    span = bottom_y - top_y
    return linear_gradient(gid, [((y - top_y) / span, c) for y, c in stops])


# ---------------------------------------------------------------- day

DAY_STOPS = [(-600, "#3f9de2"), (-430, "#4ea9e8"), (-120, "#7cc4f0"), (150, "#b4e2f6"),
             (360, "#d3f0f6"), (600, "#e6f7f1")]
CLEAR_TOP = DAY_STOPS[0][1]


def day_sky():
    defs = [_vertical("g", -600, 600, DAY_STOPS),
            radial_gradient("sun", [(0, "#fff6cf", 0.55), (0.5, "#fff2c0", 0.18),
                                    (1, "#fff2c0", 0)], cx=0.5, cy=0.5, r=0.5)]
    body = [rect(0, 0, TILE, 1200, fill="url(#g)"),
            # a soft glow where the sun stands (pre-squashed: the sky is stretched 1.7x wide)
            ellipse(1300 + 3.25 / SKY_STRETCH, 600 - 434, 330 / SKY_STRETCH, 330, fill="url(#sun)")]
    body += _wisps(600)
    return Background("DaySky", 1200, 0.0, body, defs)


def _wisps(horizon_offset, colour="#ffffff"):
    """Thin, faint streaks of high cloud in the middle of the sky, for depth."""
    rng = random.Random(21)
    out = []
    for _ in range(9):
        x = rng.uniform(100, TILE - 300)
        y = horizon_offset + rng.uniform(-330, 80)
        w = rng.uniform(160, 360) / SKY_STRETCH
        for k in range(3):
            out.append(ellipse(x + k * w * 0.35, y + k * rng.uniform(-6, 6), w * (1 - k * 0.25),
                               rng.uniform(5, 9), fill=colour, opacity=f(0.22 - k * 0.05)))
    return out


def background_intro():
    """The intro's sky: the day gradient, carried on flat above the view for tall windows.
    Its top centre pixel is the renderer's clear colour, so the top rows are all CLEAR_TOP."""
    stops = [(-1200, CLEAR_TOP)] + DAY_STOPS
    defs = [_vertical("g", -1200, 600, stops),
            radial_gradient("sun", [(0, "#fff6cf", 0.55), (0.5, "#fff2c0", 0.18),
                                    (1, "#fff2c0", 0)])]
    body = [rect(0, 0, TILE, 1800, fill="url(#g)"),
            ellipse(1300 + 3.25 / SKY_STRETCH, 1200 - 434, 330 / SKY_STRETCH, 330,
                    fill="url(#sun)")]
    body += _wisps(1200)
    return Background("BackgroundIntro", 1800, 3.0, body, defs)


DAY_FAR = Palette(fill="#b3c6e0", outline="#93a8c9", shade="#9db1d1", window="#c9d8ec",
                  tints=("#b9c2e2", "#adc8de", "#bcc8e0"))
DAY_NEAR = Palette(fill="#93aed3", outline="#6f89b4", shade="#7f99c2", window="#adc4e3",
                   tree="#7fb0a8", tints=("#9aa8d6", "#8cb2cf", "#a0b0d2"))


def day_city_far():
    rng = random.Random(11)
    h = 720.0   # covers data y +1.2 .. -6.0
    base = h - 30
    items = farcity.skyline(rng, DAY_FAR, base, (base - 470, base - 250), (70, 150),
                            ["flat", "flat", "step", "antenna", "dome", "gable", "round", "spire"],
                            outline_w=3.5, window_size=(6, 8))
    items.append(farcity.tv_tower(1830, base, 640, DAY_FAR, 3.5))
    return Background("DayCityFar", h, 1.2 - h / 200.0, farcity.tiled(items))


def day_city_near():
    rng = random.Random(23)
    h = 480.0   # covers data y -1.2 .. -6.0
    base = h - 20
    items = [farcity.ferris_wheel(620, base, 150, DAY_NEAR, 4.0, lit="#f3b6b0")]
    items += farcity.skyline(rng, DAY_NEAR, base, (base - 280, base - 120), (80, 170),
                             ["flat", "flat", "step", "gable", "antenna", "round"],
                             outline_w=4.0, window_size=(8, 10), gap_range=(-10, 30))
    items += farcity.trees(rng, base - 30, DAY_NEAR.tree, "#5f8f8c", 34, r_range=(18, 34))
    return Background("DayCityNear", h, -1.2 - h / 200.0, farcity.tiled(items))


# ---------------------------------------------------------------- night

NIGHT_STOPS = [(-600, "#0f1438"), (-250, "#1b2255"), (120, "#2f3272"), (380, "#4a3f7f"),
               (600, "#5e4a84")]


def night_sky():
    rng = random.Random(5)
    defs = [_vertical("g", -600, 600, NIGHT_STOPS),
            linear_gradient("band", [(0, "#8f8fe0", 0), (0.5, "#9a9be8", 0.16),
                                     (1, "#8f8fe0", 0)], x1=0, y1=0, x2=0, y2=1)]
    body = [rect(0, 0, TILE, 1200, fill="url(#g)"),
            # a faint band of far stars across the upper sky
            rect(0, 40, TILE, 360, fill="url(#band)")]
    # tiny fixed stars; squashed horizontally because the raster is stretched 1.7x wide
    for _ in range(260):
        y = rng.triangular(10, 780, 40)
        r = rng.choice([1.6, 1.8, 2.2, 2.6, 3.2])
        op = max(0.25, 0.95 - y / 900.0) * rng.uniform(0.5, 1.0)
        body.append(ellipse(rng.uniform(0, TILE), y, r / SKY_STRETCH, r,
                            fill=rng.choice(["#ffffff", "#fff4c8", "#d8e0ff"]), opacity=f(op)))
    return Background("NightSky", 1200, 0.0, body, defs)


NIGHT_FAR = Palette(fill="#343a78", outline="#282d63", shade="#2a2f68", window="#3d4485",
                    lit="#f6d58b", lit_share=0.14, tints=("#3a3778", "#313d76", "#37397a"))
NIGHT_NEAR = Palette(fill="#262a5e", outline="#1a1d48", shade="#1e2152", window="#2e336c",
                     lit="#ffd27a", lit_share=0.22, tree="#233f5a",
                     tints=("#2b285e", "#232e5c", "#282b62"))


def _glow(h):
    """The warm haze of city lights along the horizon."""
    return [rect(0, h - 360, TILE, 360, fill="url(#glow)")], [
        linear_gradient("glow", [(0, "#a86fa0", 0), (1, "#c98a9c", 0.35)])]


def night_city_far():
    rng = random.Random(11)
    h = 720.0
    base = h - 30
    glow, defs = _glow(h)
    items = farcity.skyline(rng, NIGHT_FAR, base, (base - 470, base - 250), (70, 150),
                            ["flat", "flat", "step", "antenna", "dome", "gable", "round", "spire"],
                            outline_w=3.5, window_size=(6, 8))
    items.append(farcity.tv_tower(1830, base, 640, NIGHT_FAR, 3.5))
    # red warning lights on the tallest tips
    items.append(circle(1830, base - 640, 5, fill="#ff6b6b"))
    return Background("NightCityFar", h, 1.2 - h / 200.0, glow + farcity.tiled(items), defs)


def night_city_near():
    rng = random.Random(23)
    h = 480.0
    base = h - 20
    items = [farcity.ferris_wheel(620, base, 150, NIGHT_NEAR, 4.0, lit="#ffcf6e")]
    items += farcity.skyline(rng, NIGHT_NEAR, base, (base - 280, base - 120), (80, 170),
                             ["flat", "flat", "step", "gable", "antenna", "round"],
                             outline_w=4.0, window_size=(8, 10), gap_range=(-10, 30))
    items += farcity.trees(rng, base - 30, NIGHT_NEAR.tree, "#18304a", 34, r_range=(18, 34))
    return Background("NightCityNear", h, -1.2 - h / 200.0, farcity.tiled(items))


# ---------------------------------------------------------------- island

ISLAND_STOPS = [(-600, "#1fa6e6"), (-300, "#4fc0ee"), (0, "#8fd9f0"), (80, "#c3ebef"),
                (110, "#ffe9c8"), (600, "#ffe9c8")]
HORIZON_Y = 100.0   # world px: data y -1.0


def island_sky():
    defs = [_vertical("g", -600, 600, ISLAND_STOPS),
            radial_gradient("sun", [(0, "#fffbe0", 0.7), (0.5, "#fff5c8", 0.22),
                                    (1, "#fff5c8", 0)])]
    body = [rect(0, 0, TILE, 1200, fill="url(#g)"),
            ellipse(1300 + 3.25 / SKY_STRETCH, 600 - 434, 360 / SKY_STRETCH, 360,
                    fill="url(#sun)")]
    return Background("IslandSky", 1200, 0.0, body, defs)


def island_sea():
    """The open sea from the horizon down to the beach (and to the bottom, for the menu)."""
    rng = random.Random(3)
    top = HORIZON_Y - 8
    h = 600.0 - top + 16           # world px
    defs = [linear_gradient("sea", [(0, "#2a8fc8"), (0.12, "#2ea3cf"), (0.45, "#38bfd0"),
                                    (1, "#5fd8cc")])]
    body = [rect(0, 0, TILE, h, fill="url(#sea)"),
            rect(0, 0, TILE, 5, fill="#e9fbff", opacity="0.7")]
    # glittering highlight dashes, thinner and denser towards the horizon
    items = []
    for _ in range(230):
        y = rng.triangular(10, h - 10, 10)
        depth = y / h
        w = 10 + 46 * depth * rng.uniform(0.6, 1.2)
        x = rng.uniform(0, TILE)
        items.append(rect(x, y, w, 2 + 3 * depth, 2, fill="#ffffff",
                          opacity=f(0.22 + 0.3 * depth)))
    # the sun's reflection under the sun
    for i in range(14):
        y = 10 + i * 22 + rng.uniform(-4, 4)
        w = 90 - i * 3 + rng.uniform(-14, 14)
        items.append(rect(1300 - w / 2 + rng.uniform(-12, 12), y, w, 4 + i * 0.3, 2,
                          fill="#fffbe0", opacity=f(0.65 - i * 0.03)))
    body += farcity.tiled(items)
    return Background("IslandSea", h, -(top + h / 2.0) / 100.0, body, defs)


def island_far():
    """Distant islands along the horizon: hazy green hills, a volcano and palm silhouettes."""
    rng = random.Random(8)
    h = 300.0
    base = h - 40       # the horizon inside this image
    fill, line, sh = "#6fb8a4", "#5a9c95", "#5ea697"
    items = []
    islands = [(180, 360, 70), (760, 260, 48), (1180, 560, 150), (1900, 300, 62),
               (2320, 220, 40)]
    for cx, w, hh in islands:
        pts = []
        n = 24
        for i in range(n + 1):
            t = i / float(n)
            x = cx - w / 2 + w * t
            bump = math.sin(math.pi * t) ** 0.8
            wob = 0.08 * math.sin(t * 17 + cx) * bump
            pts.append((x, base - hh * (bump + wob)))
        d = "M%s,%s " % (f(cx - w / 2 - 10), f(base + 4)) + " ".join(
            "L%s,%s" % (f(x), f(y)) for x, y in pts) + " L%s,%s Z" % (f(cx + w / 2 + 10),
                                                                     f(base + 4))
        items.append(path(d, fill=fill))
        # shade on the side away from the light: the hill moved right, cut to the hill
        cid = "hill%d" % cx
        items.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
        items.append(group([path(d, fill=sh, transform="translate(%s,%s)" % (
            f(w * 0.2), f(hh * 0.25)))], clip_path="url(#%s)" % cid, opacity="0.75"))
        items.append(path(d, fill="none", stroke=line, stroke_width="3.5",
                          stroke_linejoin="round"))
        # palms on the skyline of the island
        for k in range(max(1, int(w / 90))):
            px = cx - w * 0.3 + k * w * 0.6 / max(1, int(w / 90) - 1 or 1) + rng.uniform(-10, 10)
            t = (px - (cx - w / 2)) / w
            if not 0.1 < t < 0.9:
                continue
            py = base - hh * math.sin(math.pi * t) ** 0.8 + 4
            items.append(_far_palm(px, py, rng.uniform(26, 38), line))
        # a pale line of surf at the foot
        items.append(rect(cx - w / 2 - 6, base - 1, w + 12, 4, 2, fill="#effcff",
                          opacity="0.85"))
    return Background("IslandFar", h, -(HORIZON_Y - base + h / 2.0) / 100.0,
                      farcity.tiled(items))


def _far_palm(x, y, hgt, col):
    top = (x + hgt * 0.25, y - hgt)
    trunk = "M%s,%s Q%s,%s %s,%s" % (f(x), f(y), f(x + 2), f(y - hgt * 0.6), f(top[0]),
                                     f(top[1]))
    leaves = []
    for a in (-160, -125, -60, -20, 20):
        r = math.radians(a)
        ex, ey = top[0] + math.cos(r) * hgt * 0.55, top[1] + math.sin(r) * hgt * 0.45 + 6
        mx, my = top[0] + math.cos(r) * hgt * 0.3, top[1] - hgt * 0.12
        leaves.append("M%s,%s Q%s,%s %s,%s" % (f(top[0]), f(top[1]), f(mx), f(my), f(ex), f(ey)))
    return group([path(trunk, fill="none", stroke=col, stroke_width="4", stroke_linecap="round"),
                  path(" ".join(leaves), fill="none", stroke=col, stroke_width="5",
                       stroke_linecap="round")])


BACKGROUND_MAKERS = [day_sky, background_intro, day_city_far, day_city_near, night_sky,
                     night_city_far, night_city_near, island_sky, island_sea, island_far]
