"""The buildings of the tropical island: a palm, huts on stilts, a lighthouse on its rock,
a beach bar, a lifeguard tower, a sea stack, a tiki totem and the big thatched hall.

Island buildings stand in the sea: their posts, legs and rocks reach past the lower edge of
the view, so nothing floats whatever height the level builder picks.
"""
import math
import random

from parts import (FINE, IN, OUT, OUTLINE, block, door, ledge, lit_pattern, outline_path, poly,
                   railing, solid, window)
from svgdraw import mix, poly_d, rrect_d

STRAW = "#f5c24f"
BAMBOO = "#e3ad5e"
WOOD = "#a7683b"
DARK_WOOD = "#7c4a2c"
LEAF = "#4fbf4a"
ROCK = "#9d90b2"
SAND = "#f6dc9a"
RED = "#ff5b4f"
WHITE = "#fff8ec"
TEAL = "#37c3c6"


# --- helpers ---------------------------------------------------------------------------------

def _bez(p0, p1, p2, t):
    a = (1 - t) * (1 - t)
    b = 2 * t * (1 - t)
    c = t * t
    return (a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1])


def _bez_dir(p0, p1, p2, t):
    dx = 2 * (1 - t) * (p1[0] - p0[0]) + 2 * t * (p2[0] - p1[0])
    dy = 2 * (1 - t) * (p1[1] - p0[1]) + 2 * t * (p2[1] - p1[1])
    n = math.hypot(dx, dy) or 1.0
    return dx / n, dy / n


def hull(points):
    """Convex hull (monotone chain), counter-clockwise in image coordinates."""
    pts = sorted(set((round(x, 2), round(y, 2)) for x, y in points))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def simplify_hull(h, most=8):
    """Drops the corners that cost the least area until at most `most` are left."""
    h = list(h)
    while len(h) > most:
        best, cost = 0, None
        for i in range(len(h)):
            a, b, c = h[i - 1], h[i], h[(i + 1) % len(h)]
            area = abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]))
            if cost is None or area < cost:
                best, cost = i, area
        h.pop(best)
    return h


def thatch(art, top, bottom, col, fringe=12, lines=7, sw=OUT):
    """A thatched roof seen from the front: a trapezoid with a flat ridge and a ragged,
    rounded straw fringe. top = (x0, x1, y), bottom = (x0, x1, y)."""
    pal = art.pal
    col = pal.c(col)
    (tx0, tx1, ty), (bx0, bx1, by) = top, bottom
    n = max(4, int((bx1 - bx0) // 22))
    step = (bx1 - bx0) / float(n)
    d = ["M%g %g" % (tx0, ty), "L%g %g" % (tx1, ty), "L%g %g" % (bx1, by)]
    for i in range(n):
        xa = bx1 - i * step
        d.append("Q%g %g %g %g" % (xa - step / 2.0, by + fringe * (1.6 if i % 2 else 2.0), xa - step, by))
    d.append("Z")
    d = " ".join(d)
    solid(art, d, col, (bx0, ty, bx1, by + fringe), shade=0.26, hl=0.0, sw=sw)
    for i in range(lines):
        t = (i + 0.5) / lines
        xa = tx0 + (tx1 - tx0) * t
        xb = bx0 + (bx1 - bx0) * t
        outline_path(art, "M%g %g Q%g %g %g %g" % (xa, ty + 10, (xa + xb) / 2.0 + 4, (ty + by) / 2.0,
                                                   xb, by + fringe * 0.6),
                     sw=2.4, col=pal.shade(col))
    ledge(art, tx0 - 4, ty - 7, tx1 - tx0 + 8, 14, mix(col, "#c98a32", 0.45), r=7, sw=IN)


def post(art, x, y0, y1, w, col, bands=True):
    """A round wooden post or bamboo leg going down past the image's lower edge."""
    pal = art.pal
    col = pal.c(col)
    block(art, x - w / 2.0, y0, w, y1 - y0, col, r=w / 2.0, shade=0.34, hl=0.16, sw=IN, bl=0, br=0)
    if bands:
        for yy in range(int(y0 + 40), int(y1), 70):
            art.doc.el("rect", x=x - w / 2.0 - 1, y=yy, width=w + 2, height=5, rx=2,
                       fill=pal.shade(col), stroke=OUTLINE, stroke_width=1.2)


def brace(art, a, b, w, col):
    """A diagonal cross brace between two points."""
    pal = art.pal
    col = pal.c(col)
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = math.hypot(dx, dy)
    nx, ny = -dy / n * w / 2.0, dx / n * w / 2.0
    pts = [(a[0] + nx, a[1] + ny), (b[0] + nx, b[1] + ny), (b[0] - nx, b[1] - ny), (a[0] - nx, a[1] - ny)]
    art.doc.path(poly_d(pts), fill=col, stroke=OUTLINE, stroke_width=FINE, stroke_linejoin="round")


def braces(art, xa, xb, top, bottom, bay=200, w=8, col=WOOD):
    """X braces between two posts, one bay after another down to the lower edge."""
    y = top
    while y + 60 < bottom:
        y2 = min(bottom + 20, y + bay)
        brace(art, (xa, y), (xb, y2), w, col)
        brace(art, (xb, y), (xa, y2), w, col)
        y = y2 + 30


def leg_shape(art, x, y0, y1, w):
    art.shape_poly([(x - w / 2.0, y0), (x + w / 2.0, y0), (x + w / 2.0, y1), (x - w / 2.0, y1)])


def bamboo_wall(art, x0, y0, x1, y1, col):
    """A wall of upright bamboo canes."""
    pal = art.pal
    col = pal.c(col)
    d = rrect_d(x0, y0, x1 - x0, y1 - y0, 4)
    solid(art, d, col, (x0, y0, x1, y1), shade=0.26, hl=0.0, sw=IN)
    clip = art.doc.clip(d)
    art.doc.open(clip_path=clip)
    k = 0
    x = x0 + 13
    while x < x1 - 4:
        art.doc.el("rect", x=x - 1.3, y=y0, width=2.6, height=y1 - y0, fill=pal.shade(col))
        for yy in range(int(y0 + 18 + (k % 2) * 16), int(y1), 34):
            art.doc.el("rect", x=x - 13, y=yy, width=13, height=2.4, fill=pal.shade(col))
        x += 13
        k += 1
    art.doc.close()


# --- the palm --------------------------------------------------------------------------------

def _frond(art, p0, p1, p2, width, col, n=16):
    """One palm frond: a tapered curved leaf with leaflet teeth, shaded on its lower half."""
    pal = art.pal
    upper, lower, centre = [], [], []
    for i in range(n + 1):
        t = i / float(n)
        c = _bez(p0, p1, p2, t)
        dx, dy = _bez_dir(p0, p1, p2, t)
        nx, ny = -dy, dx
        if ny > 0:
            nx, ny = -nx, -ny
        prof = width * math.sin(math.pi * min(1.0, 0.12 + t * 0.95)) ** 0.75
        prof = max(prof, 2.5 if i < n else 0.0)
        tooth = 1.0 if (i % 2 == 0 or t < 0.15) else 0.62
        upper.append((c[0] + nx * prof * tooth, c[1] + ny * prof * tooth))
        lower.append((c[0] - nx * prof * tooth, c[1] - ny * prof * tooth))
        centre.append(c)
    outline = upper + lower[::-1]
    d = poly_d(outline)
    art.doc.path(d, fill=col)
    art.doc.path(poly_d(centre + lower[::-1]), fill=pal.shade(col))
    outline_path(art, "M" + " L".join("%g %g" % c for c in centre[1:-1]), sw=2.4, col=pal.hl(col))
    art.doc.path(d, fill="none", stroke=OUTLINE, stroke_width=IN, stroke_linejoin="round")
    return outline


def palm(art):
    """The coconut palm, drawn around the image centre; its crown sits where the coconuts
    hang (about 1.2 units above the centre, a little right of the centre line)."""
    pal, w, h = art.pal, art.w, art.h
    hub = (w / 2.0 + 10, h / 2.0 - 130.0)
    # trunk: curved, tapering, with growth rings
    p0, p1, p2 = (w / 2.0 - 12, h + 6), (w / 2.0 - 50, h * 0.6), hub
    left, right, mid = [], [], []
    for i in range(21):
        t = i / 20.0
        c = _bez(p0, p1, p2, t)
        dx, dy = _bez_dir(p0, p1, p2, t)
        nx, ny = -dy, dx
        rw = 23 - 10 * t
        left.append((c[0] - nx * rw, c[1] - ny * rw))
        right.append((c[0] + nx * rw, c[1] + ny * rw))
        mid.append(c)
    if right[10][0] < left[10][0]:
        left, right = right, left
    trunk = pal.c("#b9824a")
    d = poly_d(left + right[::-1])
    art.doc.path(d, fill=trunk)
    art.doc.path(poly_d([(m[0] + (r[0] - m[0]) * 0.15, m[1]) for m, r in zip(mid, right)] + right[::-1]),
                 fill=pal.shade(trunk))
    for i in range(2, 20, 2):
        a, b, m = left[i], right[i], mid[i]
        outline_path(art, "M%g %g Q%g %g %g %g" % (a[0], a[1], m[0], m[1] + 9, b[0], b[1]), sw=2.6,
                     col=mix(trunk, OUTLINE, 0.45))
    outline_path(art, "M" + " L".join("%g %g" % p for p in left[1:14]), sw=3, col=pal.hl(trunk))
    art.doc.path(d, fill="none", stroke=OUTLINE, stroke_width=IN, stroke_linejoin="round")
    # trunk collision in three straight pieces along the curve
    def clamp(p):
        return (min(max(p[0], 0.0), w), min(max(p[1], 0.0), h))
    for a, b in ((0, 7), (7, 14), (14, 20)):
        art.shape_poly([clamp(left[a]), clamp(right[a]), clamp(right[b]), clamp(left[b])])
    # fronds: the back ones darker, then the hub, then the front ones
    back = pal.c("#379a45")
    front = pal.c(LEAF)
    hx, hy = hub
    back_fronds = [
        ((hx - 60, hy + 30), (hx - 112, hy + 128), 19),
        ((hx + 62, hy + 26), (hx + 108, hy + 130), 19),
        ((hx - 100, hy - 50), (hx - 156, hy + 30), 21),
        ((hx + 96, hy - 54), (hx + 140, hy + 22), 21),
        ((hx + 10, hy - 108), (hx + 56, hy - 70), 19),
    ]
    front_fronds = [
        ((hx - 54, hy - 104), (hx - 126, hy - 58), 21),
        ((hx + 58, hy - 106), (hx + 128, hy - 56), 21),
        ((hx - 96, hy - 8), (hx - 158, hy + 84), 20),
        ((hx + 92, hy - 12), (hx + 150, hy + 88), 20),
        ((hx - 18, hy - 110), (hx - 62, hy - 74), 20),
    ]
    def lift(fronds, k=1.3):
        # fronds reaching upwards rise higher: the crown fills the image above the hub
        out = []
        for (cx, cy), (tx, ty), fw in fronds:
            out.append(((cx, hy + (cy - hy) * (k if cy < hy else 1.0)),
                        (tx, hy + (ty - hy) * (k if ty < hy else 1.0)), fw))
        return out
    back_fronds, front_fronds = lift(back_fronds), lift(front_fronds)
    crown_pts = []
    for ctrl, tip, fw in back_fronds:
        pts = _frond(art, hub, ctrl, tip, fw, back)
        crown_pts += [p for p in pts if p[1] <= hy + 6]
    hubc = pal.c("#7d6a34")
    art.doc.el("ellipse", cx=hx, cy=hy + 2, rx=17, ry=12, fill=hubc, stroke=OUTLINE, stroke_width=IN)
    for ctrl, tip, fw in front_fronds:
        pts = _frond(art, hub, ctrl, tip, fw, front)
        crown_pts += [p for p in pts if p[1] <= hy + 6]
    for p in crown_pts:
        assert 3 <= p[0] <= w - 3 and 3 <= p[1] <= h - 3, p
    art.shape_poly(simplify_hull(hull(crown_pts), 8))


# --- huts and houses ---------------------------------------------------------------------------

def hut(art):
    """A bamboo hut on stilts with a thatched roof, a porthole window and a ladder."""
    pal, w, h = art.pal, art.w, art.h
    deck = 262
    for x in (28, w / 2.0, w - 28):
        post(art, x, deck, h + 12, 16, DARK_WOOD)
    braces(art, 28, w / 2.0, deck + 40, h, bay=230)
    braces(art, w / 2.0, w - 28, deck + 40, h, bay=230)
    bamboo_wall(art, 24, 96, w - 24, deck, BAMBOO)
    lit = lit_pattern(art.doc.name, 3)
    window(art, 38, 140, 44, 44, pal.c(WOOD), kind="round", lit=lit[0], bars="cross")
    # doorway with a striped curtain
    block(art, 100, 132, 50, deck - 130, pal.c("#5a3a6e"), r=4, shade=0.0, hl=0.0, sw=IN,
          tl=25, tr=25, bl=0, br=0)
    for i, col in enumerate(("#ff5b4f", "#ffd23f", "#37c3c6", "#ff5b4f", "#ffd23f")):
        art.doc.el("rect", x=104 + i * 8.4, y=150 - (8 if i in (1, 2, 3) else 0), width=7, height=deck - 156,
                   rx=3, fill=pal.c(col), stroke=OUTLINE, stroke_width=1.2)
    ledge(art, 6, deck - 4, w - 12, 18, pal.c(WOOD), r=6, sw=OUT)
    # ladder below the door
    for x in (108, 142):
        art.doc.el("rect", x=x - 3, y=deck + 10, width=6, height=h - deck, fill=pal.c(BAMBOO),
                   stroke=OUTLINE, stroke_width=1.6)
    for y in range(deck + 34, h, 30):
        art.doc.el("rect", x=106, y=y, width=38, height=5, rx=2.5, fill=pal.c(BAMBOO), stroke=OUTLINE,
                   stroke_width=1.4)
    thatch(art, (46, w - 46, 12), (2, w - 2, 106), STRAW)
    # a flower on the roof ridge edge
    art.doc.el("circle", cx=w - 50, cy=7, r=6, fill=pal.c("#ff6f91"), stroke=OUTLINE, stroke_width=1.6)
    art.doc.el("circle", cx=w - 50, cy=7, r=2.2, fill=pal.c("#ffd23f"))
    art.shape_rect(24, 96, w - 24, deck)
    art.shape_poly([(42, 5), (w - 42, 5), (w - 2, 106), (2, 106)])
    art.shape_rect(6, deck - 4, w - 6, deck + 14)
    for x in (28, w / 2.0, w - 28):
        leg_shape(art, x, deck + 14, h, 16)


def lighthouse(art):
    """A red and white lighthouse on a rock, with a gallery and a glowing lantern under a
    flat cap."""
    pal, w, h = art.pal, art.w, art.h
    cx = w / 2.0
    # rock base
    rock = pal.c(ROCK)
    rd = ("M6 %g Q4 690 22 664 Q40 636 84 640 Q130 634 150 662 Q168 690 166 %g Z" % (h + 10, h + 10))
    solid(art, rd, rock, (4, 634, 168, h), shade=0.3, hl=0.06)
    for bx, by, bw in ((30, 700, 30), (104, 690, 40), (60, 760, 36)):
        outline_path(art, "M%g %g Q%g %g %g %g" % (bx, by, bx + bw / 2.0, by - 10, bx + bw, by), sw=2.6,
                     col=pal.shade(rock))
    # tapering tower with stripes
    top, base = 96, 650
    pts = [(40, top), (w - 40, top), (w - 18, base), (18, base)]
    td = poly_d(pts)
    white = pal.c(WHITE)
    red = pal.c(RED)
    art.doc.path(td, fill=white)
    clip = art.doc.clip(td)
    art.doc.open(clip_path=clip)
    for i, y in enumerate(range(top + 50, base, 110)):
        art.doc.el("rect", x=0, y=y, width=w, height=55, fill=red)
    art.doc.el("rect", x=cx + 22, y=top - 2, width=80, height=base - top + 4, fill="#000000", opacity=0.16)
    art.doc.el("rect", x=34, y=top + 4, width=9, height=base - top - 8, fill="#ffffff", opacity=0.3)
    art.doc.close()
    art.doc.path(td, fill="none", stroke=OUTLINE, stroke_width=OUT, stroke_linejoin="round")
    lit = lit_pattern(art.doc.name, 4)
    for i, y in enumerate((190, 330, 470)):
        window(art, cx - 12, y, 24, 38, white, kind="arch", lit=lit[i], bars=None, sill=False)
    door(art, cx - 20, base - 62, 40, 64, pal.c("#3f8fd8"), kind="arch")
    block(art, cx - 30, base - 6, 60, 14, pal.c("#c9bfd9"), r=5, shade=0.3, hl=0, sw=IN)
    # gallery and lantern
    block(art, 30, 74, w - 60, 28, red, r=4, shade=0.26, hl=0.05, sw=IN)
    railing(art, 22, 56, w - 44, 18, pal.c("#3d3a5c"), posts=8)
    ledge(art, 16, 68, w - 32, 14, pal.c("#3d3a5c"), r=6, sw=OUT)
    lantern = "#ffe06b" if not pal.night else "#fff1a0"
    block(art, 52, 18, w - 104, 40, pal.c("#3d3a5c"), r=4, shade=0.0, hl=0.0, sw=IN)
    art.doc.el("rect", x=58, y=22, width=w - 116, height=32, rx=3, fill=lantern)
    art.doc.el("circle", cx=cx, cy=38, r=10, fill="#ffffff", opacity=0.9)
    for x in (cx - 14, cx + 14):
        art.doc.el("rect", x=x - 1.5, y=22, width=3, height=32, fill=pal.c("#3d3a5c"))
    block(art, 40, 4, w - 80, 18, red, r=9, shade=0.26, hl=0.08, sw=OUT)
    art.shape_rect(18, top, w - 18, h)
    art.shape_poly([(40, 4), (w - 40, 4), (w - 40, 22), (40, 22)])
    art.shape_poly([(52, 22), (w - 52, 22), (w - 52, 58), (52, 58)])
    art.shape_poly([(16, 68), (w - 16, 68), (w - 16, 82), (16, 82)])
    art.shape_poly([(30, 82), (w - 30, 82), (w - 18, top), (18, top)])
    art.shape_poly([(22, 52), (w - 22, 52), (w - 22, 68), (22, 68)])
    art.shape_poly([(40, top), (w - 40, top), (w - 18, base), (18, base)])
    art.shape_poly([(6, h), (22, 664), (84, 638), (150, 662), (166, h)])


def beach_bar(art):
    """A beach bar on a wooden deck: flat roof with a straw fringe, bottles on the shelf, a
    counter with stools and tiki torches at the roof corners."""
    pal, w, h = art.pal, art.w, art.h
    deck = 252
    for x in (18, w / 2.0, w - 18):
        post(art, x, deck, h + 12, 16, DARK_WOOD)
    braces(art, 18, w - 18, deck + 40, h, bay=260)
    # back wall with shelves
    block(art, 20, 60, w - 40, deck - 60, pal.c("#ffe2a8"), r=2, shade=0.2, hl=0.0, sw=IN)
    ledge(art, 26, 126, w - 52, 8, pal.c(WOOD), r=3, sw=FINE)
    rnd = random.Random(7)
    x = 32
    while x < w - 40:
        col = rnd.choice(["#37c3c6", "#ff5b4f", "#ffd23f", "#7bd64a", "#a77de6"])
        bh = rnd.randint(18, 30)
        block(art, x, 126 - bh, 10, bh, pal.c(col), r=4, shade=0.3, hl=0.2, sw=1.6, tl=5, tr=5)
        x += 14
    # a round glowing lamp under the roof
    art.doc.el("circle", cx=w / 2.0, cy=100, r=11, fill="#ffd55c" if not pal.night else "#fff1a0",
               stroke=OUTLINE, stroke_width=FINE)
    # posts holding the roof
    for x in (14, w - 14):
        post(art, x, 40, deck, 14, BAMBOO, bands=False)
    # counter
    block(art, 12, 172, w - 24, deck - 172, pal.c(BAMBOO), r=3, shade=0.26, hl=0.0, sw=IN)
    for i in range(1, 7):
        x = 12 + i * (w - 24) / 7.0
        art.doc.el("rect", x=x - 1.3, y=178, width=2.6, height=deck - 180, fill=pal.shade(pal.c(BAMBOO)))
    ledge(art, 6, 164, w - 12, 14, pal.c(WOOD), r=6)
    # a cocktail on the counter
    art.doc.path("M60 140 L80 140 L70 156 Z", fill=pal.c("#ff8fb1"), stroke=OUTLINE, stroke_width=1.6)
    art.doc.el("rect", x=69, y=156, width=2.4, height=9, fill=OUTLINE)
    art.doc.el("circle", cx=80, cy=140, r=4, fill=pal.c("#ffd23f"), stroke=OUTLINE, stroke_width=1.2)
    ledge(art, 4, deck - 4, w - 8, 18, pal.c(WOOD), r=6, sw=OUT)
    # roof slab with a straw fringe
    thatch(art, (8, w - 8, 34), (4, w - 4, 62), STRAW, fringe=14, lines=9)
    block(art, 6, 24, w - 12, 16, pal.c("#2fa6a8"), r=8, shade=0.22, hl=0.1, sw=OUT)
    # tiki torches at the roof corners
    for x in (16, w - 16):
        art.doc.el("rect", x=x - 3, y=10, width=6, height=16, fill=pal.c(DARK_WOOD), stroke=OUTLINE,
                   stroke_width=1.4)
        art.doc.path("M%g 12 Q%g 6 %g 2 Q%g 7 %g 12 Z" % (x - 6, x - 5, x, x + 6, x + 6),
                     fill="#ff8a2a", stroke=OUTLINE, stroke_width=1.4)
        art.doc.path("M%g 11 Q%g 8 %g 5 Q%g 8 %g 11 Z" % (x - 3, x - 2, x, x + 3, x + 3), fill="#ffe06b")
    art.shape_rect(12, 40, w - 12, deck)
    art.shape_rect(4, 24, w - 4, 40)
    art.shape_rect(4, deck - 4, w - 4, deck + 14)
    for x in (18, w / 2.0, w - 18):
        leg_shape(art, x, deck + 14, h, 16)
    art.shape_poly([(12, 2), (20, 2), (20, 24), (12, 24)])
    art.shape_poly([(w - 20, 2), (w - 12, 2), (w - 12, 24), (w - 20, 24)])


def lifeguard(art):
    """A lifeguard tower: a red cabin with a flat roof on tall splayed legs, a flag at the
    side and a ladder."""
    pal, w, h = art.pal, art.w, art.h
    plat = 188
    # legs splay outwards
    legs = [((34, plat), (14, h + 10)), ((w - 34, plat), (w - 14, h + 10))]
    wood = pal.c("#c98b55")
    for (ax, ay), (bx, by) in legs:
        pts = [(ax - 10, ay), (ax + 10, ay), (bx + 10, by), (bx - 10, by)]
        solid(art, poly_d(pts), wood, (min(ax, bx) - 8, ay, max(ax, bx) + 8, by), shade=0.35, hl=0.0, sw=IN)
    def leg_x(y, left):
        (ax, ay), (bx, by) = legs[0] if left else legs[1]
        return ax + (bx - ax) * (y - ay) / float(by - ay)
    y = plat + 60
    while y + 120 < h:
        y2 = y + 240
        brace(art, (leg_x(y, True), y), (leg_x(y2, False), y2), 9, "#b07542")
        brace(art, (leg_x(y, False), y), (leg_x(y2, True), y2), 9, "#b07542")
        if y2 < h - 10:
            ledge(art, leg_x(y2, True) - 6, y2, leg_x(y2, False) - leg_x(y2, True) + 12, 12,
                  pal.c("#b07542"), r=5)
        y = y2
    # ramp/ladder
    for x in (70, 100):
        art.doc.el("rect", x=x - 3, y=plat + 10, width=6, height=h - plat, fill=pal.c(WOOD), stroke=OUTLINE,
                   stroke_width=1.5)
    for y in range(plat + 30, h, 28):
        art.doc.el("rect", x=66, y=y, width=38, height=5, rx=2.5, fill=pal.c(WOOD), stroke=OUTLINE,
                   stroke_width=1.3)
    # cabin
    cab = pal.c(RED)
    block(art, 18, 40, w - 36, plat - 40, cab, r=6, shade=0.26, hl=0.06)
    # white cross sign
    cx = w / 2.0
    block(art, cx - 30, 112, 60, 60, pal.c(WHITE), r=10, shade=0.0, hl=0.0, sw=IN)
    art.doc.path("M%g 122 h12 v14 h14 v12 h-14 v14 h-12 v-14 h-14 v-12 h14 Z" % (cx - 6),
                 fill=cab, stroke=OUTLINE, stroke_width=1.8, stroke_linejoin="round")
    lit = lit_pattern(art.doc.name, 2)
    window(art, 28, 54, 50, 44, pal.c(WHITE), lit=lit[0], bars="v", sill=False)
    window(art, w - 78, 54, 50, 44, pal.c(WHITE), lit=lit[1], bars="v", sill=False)
    railing(art, 8, plat - 20, w - 16, 20, pal.c(WHITE), posts=10)
    ledge(art, 4, plat - 4, w - 8, 16, pal.c(TEAL), r=6, sw=OUT)
    # flag at the right corner
    art.doc.el("rect", x=w - 20, y=2, width=4, height=24, fill=pal.c("#8b8fb0"), stroke=OUTLINE,
               stroke_width=1.4)
    solid(art, "M%g 4 Q%g 2 %g 8 Q%g 14 %g 10 L%g 20 Q%g 22 %g 18 Z"
          % (w - 16, w - 10, w - 4, w - 2, w - 2, w - 2, w - 8, w - 16), pal.c("#ffd23f"),
          (w - 16, 2, w - 2, 22), shade=0.3, hl=0.0, sw=FINE)
    # flat roof with stripes
    rd = rrect_d(6, 24, w - 12, 20, 8)
    art.doc.path(rd, fill=pal.c(WHITE))
    clip = art.doc.clip(rd)
    art.doc.open(clip_path=clip)
    for i in range(0, w, 28):
        art.doc.el("rect", x=i, y=20, width=14, height=30, fill=pal.c(TEAL))
    art.doc.el("rect", x=0, y=36, width=w, height=10, fill="#000000", opacity=0.18)
    art.doc.close()
    art.doc.path(rd, fill="none", stroke=OUTLINE, stroke_width=OUT, stroke_linejoin="round")
    art.shape_rect(18, 40, w - 18, plat)
    art.shape_rect(6, 24, w - 6, 44)
    art.shape_rect(4, plat - 4, w - 4, plat + 12)
    for (ax, ay), (bx, by) in legs:
        art.shape_poly([(ax - 10, plat + 12), (ax + 10, plat + 12), (bx + 10, h), (bx - 10, h)])
    art.shape_rect(w - 20, 2, w - 16, 24)


def rock(art):
    """A sea stack: a layered rock pillar with a grassy flat top, a bush and flowers."""
    pal, w, h = art.pal, art.w, art.h
    rock_col = pal.c("#a894b8")
    k = (h - 30) / 550.0

    def Y(y):
        return 30 + (y - 30) * k
    d = ("M24 30 L156 30 Q170 56 164 %g Q158 %g 150 %g Q170 %g 168 %g Q166 %g 160 %g "
         "Q178 %g 174 %g L176 %g L4 %g Q0 %g 8 %g Q16 %g 20 %g Q2 %g 10 %g Q18 %g 28 %g "
         "Q10 %g 14 %g Q16 50 24 30 Z"
         % (Y(90), Y(130), Y(170), Y(214), Y(260), Y(306), Y(350), Y(400), Y(450), h + 10, h + 10,
            Y(470), Y(430), Y(380), Y(330), Y(280), Y(230), Y(184), Y(140), Y(110), Y(80)))
    solid(art, d, rock_col, (4, 30, 176, h), shade=0.3, hl=0.07)
    # strata, pebbles and a crab
    for y, x0, x1 in ((120, 30, 140), (210, 20, 156), (300, 26, 150), (400, 16, 164), (500, 12, 170)):
        outline_path(art, "M%g %g Q%g %g %g %g" % (x0, Y(y), (x0 + x1) / 2.0, Y(y) + 12, x1, Y(y) - 4),
                     sw=2.6, col=pal.shade(rock_col))
    for bx, by in ((50, 160), (120, 260), (60, 350), (110, 450), (40, 520)):
        art.doc.el("ellipse", cx=bx, cy=Y(by), rx=12, ry=6, fill=pal.hl(rock_col))
    # grassy top
    grass = pal.c("#69c64a")
    gd = "M14 40 Q20 22 40 20 L140 20 Q160 22 166 40 Q150 54 136 46 Q120 60 104 48 Q88 60 72 48 " \
         "Q56 60 42 48 Q26 56 14 40 Z"
    solid(art, gd, grass, (14, 20, 166, 56), shade=0.22, hl=0.0, sw=IN)
    # a bush and flowers at the left edge
    art.doc.el("circle", cx=26, cy=14, r=12, fill=pal.c("#3fa63f"), stroke=OUTLINE, stroke_width=FINE)
    art.doc.el("circle", cx=40, cy=10, r=9, fill=pal.c("#4fbf4a"), stroke=OUTLINE, stroke_width=FINE)
    for fx, col in ((24, "#ff6f91"), (38, "#ffd23f"), (150, "#ff6f91")):
        art.doc.el("circle", cx=fx, cy=8 if fx < 100 else 15, r=4, fill=pal.c(col), stroke=OUTLINE,
                   stroke_width=1.4)
    cy = Y(330)
    art.doc.el("ellipse", cx=132, cy=cy, rx=13, ry=9, fill=pal.c("#ff5b4f"), stroke=OUTLINE,
               stroke_width=FINE)
    for ex in (127, 137):
        art.doc.el("circle", cx=ex, cy=cy - 11, r=3.4, fill=WHITE, stroke=OUTLINE, stroke_width=1.3)
        art.doc.el("circle", cx=ex + 0.6, cy=cy - 10.6, r=1.4, fill=OUTLINE)
    art.shape_poly([(14, 40), (24, 22), (156, 22), (166, 40), (164, Y(90)), (150, Y(170)), (28, Y(170)),
                    (14, Y(80))])
    art.shape_poly([(28, Y(140)), (150, Y(170)), (168, Y(260)), (160, Y(350)), (20, Y(350)), (10, Y(230))])
    art.shape_poly([(20, Y(330)), (160, Y(350)), (174, Y(450)), (176, h), (4, h), (8, Y(430))])
    art.shape_poly([(14, 2), (44, 2), (50, 20), (14, 24)])


def _tiki_face(art, x0, y0, x1, y1, col, mood=0):
    """One carved head of the totem: brows, big round eyes, nose and a wide mouth."""
    pal = art.pal
    w = x1 - x0
    cx = (x0 + x1) / 2.0
    block(art, x0, y0, w, y1 - y0, col, r=14, shade=0.26, hl=0.07, sw=IN)
    sh = pal.shade(col)
    ledge(art, x0 + 10, y0 + 26, w - 20, 12, mix(col, "#ffffff", 0.15), r=6, sw=FINE)
    for ex in (cx - w * 0.2, cx + w * 0.2):
        art.doc.el("circle", cx=ex, cy=y0 + 56, r=15, fill=WHITE, stroke=OUTLINE, stroke_width=IN)
        art.doc.el("circle", cx=ex + 2, cy=y0 + 58, r=7, fill=OUTLINE)
        art.doc.el("circle", cx=ex - 1, cy=y0 + 55, r=2.4, fill="#ffffff")
    art.doc.path("M%g %g Q%g %g %g %g Z" % (cx - 9, y0 + 86, cx, y0 + 64, cx + 9, y0 + 86),
                 fill=sh, stroke=OUTLINE, stroke_width=FINE)
    my = y0 + 100
    if mood == 0:
        d = "M%g %g Q%g %g %g %g Z" % (cx - 30, my, cx, my + 34, cx + 30, my)
    elif mood == 1:
        d = rrect_d(cx - 28, my - 4, 56, 24, 10)
    else:
        d = "M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (cx - 26, my + 6, cx, my - 8, cx + 26, my + 6,
                                                    cx, my + 28, cx - 26, my + 6)
    art.doc.path(d, fill="#5a2438", stroke=OUTLINE, stroke_width=IN, stroke_linejoin="round")
    for tx in (cx - 12, cx, cx + 12):
        art.doc.el("rect", x=tx - 4, y=my - 2, width=8, height=8, rx=2, fill=WHITE)


def tiki(art):
    """A totem of three carved tiki heads with a flat top and leaf plumes at the sides."""
    pal, w, h = art.pal, art.w, art.h
    # leaf plumes at the top corners
    for side in (-1, 1):
        bx = 20 if side < 0 else w - 20
        for k, (dx, top) in enumerate(((-10, 2), (6, 10))):
            tipx = bx + side * dx * 0.4 + dx
            art.doc.path("M%g 40 Q%g %g %g %g Q%g %g %g 40 Z" % (bx - 8, bx - 14 + dx, 20, tipx, top,
                                                                  bx + 14 + dx, 20, bx + 8),
                         fill=pal.c(LEAF if k else "#3a9f45"), stroke=OUTLINE, stroke_width=FINE,
                         stroke_linejoin="round")
    styles = [(18, "#c78548", 0), (12, TEAL, 1), (16, "#e8664a", 2), (14, "#a77de6", 0)]
    heads = []
    y = 34
    while y + 190 <= h - 30:
        inset, col, mood = styles[len(heads) % len(styles)]
        heads.append((inset, y, w - inset, y + 186, col, mood))
        y += 186
    last = heads[-1][3]
    block(art, 24, last - 10, w - 48, h - last + 24, pal.c(DARK_WOOD), r=6, shade=0.3, hl=0.08, sw=IN,
          bl=0, br=0)
    for x0, y0, x1, y1, col, mood in reversed(heads):
        _tiki_face(art, x0, y0, x1, y1, pal.c(col), mood)
    # flat carved cap
    block(art, 10, 22, w - 20, 22, pal.c("#ffcf4a"), r=10, shade=0.26, hl=0.1, sw=OUT)
    for x in range(24, w - 20, 18):
        art.doc.path("M%g 27 l6 10 l6 -10" % x, fill="none", stroke=OUTLINE, stroke_width=2,
                     stroke_linejoin="round")
    art.shape_rect(12, 44, w - 12, last)
    art.shape_rect(10, 22, w - 10, 44)
    art.shape_poly([(24, last), (w - 24, last), (w - 24, h), (24, h)])
    art.shape_poly([(4, 4), (30, 4), (30, 22), (4, 22)])
    art.shape_poly([(w - 30, 4), (w - 4, 4), (w - 4, 22), (w - 30, 22)])


def hall(art):
    """The big thatched hall of the island: a wide straw roof with a carved mask, bamboo
    walls, a veranda with tiki torches, all on stilts in the sea."""
    pal, w, h = art.pal, art.w, art.h
    deck = 430
    for x in (30, 100, w - 100, w - 30):
        post(art, x, deck, h + 12, 18, DARK_WOOD)
    braces(art, 30, 100, deck + 40, h, bay=250)
    braces(art, w - 100, w - 30, deck + 40, h, bay=250)
    bamboo_wall(art, 30, 180, w - 30, deck, BAMBOO)
    lit = lit_pattern(art.doc.name, 6, 0.8)
    for i, x in enumerate((46, w - 46 - 56)):
        window(art, x, 240, 56, 64, pal.c(WOOD), lit=lit[i], bars="cross", sill=False)
        # shutters
        for sx in (x - 16, x + 56 + 2):
            block(art, sx, 238, 14, 68, pal.c(TEAL), r=3, shade=0.3, hl=0.0, sw=FINE + 0.5)
    block(art, w / 2.0 - 40, 250, 80, deck - 248, pal.c("#5a3a6e"), r=4, shade=0.0, hl=0.0, sw=IN,
          tl=40, tr=40, bl=0, br=0)
    art.doc.el("circle", cx=w / 2.0, cy=300, r=10, fill="#ffd55c" if not pal.night else "#fff1a0",
               stroke=OUTLINE, stroke_width=FINE)
    railing(art, 14, deck - 28, w / 2.0 - 56, 28, pal.c(BAMBOO), posts=6)
    railing(art, w / 2.0 + 42, deck - 28, w / 2.0 - 56, 28, pal.c(BAMBOO), posts=6)
    ledge(art, 6, deck - 4, w - 12, 20, pal.c(WOOD), r=7, sw=OUT)
    # tiki torches on the veranda
    for x in (16, w - 16):
        art.doc.el("rect", x=x - 3.5, y=deck - 92, width=7, height=90, fill=pal.c(DARK_WOOD),
                   stroke=OUTLINE, stroke_width=1.5)
        art.doc.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z"
                     % (x - 8, deck - 90, x - 7, deck - 102, x, deck - 112, x + 8, deck - 100, x + 8, deck - 90),
                     fill="#ff8a2a", stroke=OUTLINE, stroke_width=1.5)
    # two-tier roof
    thatch(art, (100, w - 100, 14), (40, w - 40, 96), STRAW, fringe=12, lines=8)
    thatch(art, (56, w - 56, 96), (2, w - 2, 180), "#f0b64a", fringe=14, lines=12)
    # carved mask on the upper roof
    cx = w / 2.0
    block(art, cx - 26, 30, 52, 58, pal.c("#c78548"), r=14, shade=0.26, hl=0.08, sw=IN)
    for ex in (cx - 11, cx + 11):
        art.doc.el("circle", cx=ex, cy=50, r=8, fill=WHITE, stroke=OUTLINE, stroke_width=FINE)
        art.doc.el("circle", cx=ex + 1, cy=51, r=3.6, fill=OUTLINE)
    art.doc.path("M%g 68 Q%g 84 %g 68 Z" % (cx - 14, cx, cx + 14), fill="#5a2438", stroke=OUTLINE,
                 stroke_width=FINE)
    art.shape_rect(30, 180, w - 30, deck)
    art.shape_poly([(96, 7), (w - 96, 7), (w - 40, 96), (40, 96)])
    art.shape_poly([(56, 96), (w - 56, 96), (w - 2, 180), (2, 180)])
    art.shape_rect(6, deck - 4, w - 6, deck + 16)
    for x in (30, 100, w - 100, w - 30):
        leg_shape(art, x, deck + 16, h, 18)
