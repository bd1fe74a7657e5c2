"""Shared building blocks of the skyline art: palette, solids with shade and highlight,
windows, doors, awnings, ledges, roofs and small rooftop props.

Light comes from the upper left: every solid gets one soft shade band on its right side and
one highlight strip along its left edge; all silhouettes share one dark outline colour.
"""
import random

from svgdraw import Doc, hls, from_hls, mix, poly_d, rrect_d

OUTLINE = "#2b2140"
OUT = 5.0      # outline of a building's silhouette (about 3 % of its width)
IN = 3.5       # outline of parts inside the silhouette
FINE = 2.5     # outline of small details

NIGHT_SKY = "#3b3f92"


class Pal:
    """Day or night colouring of one building family."""

    def __init__(self, night):
        self.night = night

    def c(self, day):
        """The colour of a surface: as given by day, dimmed and cooled at night."""
        if not self.night:
            return day
        h, l, s = hls(day)
        dark = from_hls(h, l * 0.7, s * 0.68)
        return mix(dark, NIGHT_SKY, 0.4)

    def shade(self, col):
        return mix(col, "#0f0c2a" if self.night else "#3b2d63", 0.34 if self.night else 0.27)

    def hl(self, col):
        return mix(col, "#b9c6ff" if self.night else "#ffffff", 0.22 if self.night else 0.36)

    @property
    def glass(self):
        return "#2c3769" if self.night else "#8fd6f2"

    @property
    def glass_shade(self):
        return "#222b57" if self.night else "#6bbde6"

    @property
    def glint(self):
        return "#4a5a9a" if self.night else "#e9f9ff"

    LIT = "#ffcb55"
    LIT_HL = "#fff0a6"
    LIT_SHADE = "#f0a53c"


def lit_pattern(seed, count, share=0.66):
    """Which windows of a building glow at night: the same for every regeneration."""
    rnd = random.Random(seed)
    return [rnd.random() < share for _ in range(count)]


class Art:
    """A building's image plus its collision shapes, both in image pixels (y down)."""

    def __init__(self, name, width, height, night=False):
        self.doc = Doc(name, width, height)
        self.pal = Pal(night)
        self.box_px = None
        self.polys_px = []

    @property
    def w(self):
        return self.doc.width

    @property
    def h(self):
        return self.doc.height

    def shape_rect(self, x0, y0, x1, y1):
        """A rectangle of the collision: the first one becomes the "box"."""
        if self.box_px is None:
            self.box_px = (x0, y0, x1, y1)
        else:
            self.shape_poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])

    def shape_poly(self, points):
        self.polys_px.append(list(points))


# --- solids ----------------------------------------------------------------------------------

def solid(art, d, col, box, shade=0.26, hl=0.07, sw=OUT, top=0.0, shade_col=None):
    """Fills a path with col, adds the right-hand shade band, the left highlight strip and
    an optional shaded band along the top (under an overhang), then outlines it."""
    doc, pal = art.doc, art.pal
    x0, y0, x1, y1 = box
    w = x1 - x0
    doc.path(d, fill=col)
    if shade or hl or top:
        clip = doc.clip(d)
        doc.open(clip_path=clip)
        sc = shade_col or pal.shade(col)
        if shade:
            doc.el("rect", x=x1 - w * shade, y=y0 - 2, width=w * shade + 4, height=y1 - y0 + 4,
                   fill=sc)
        if top:
            doc.el("rect", x=x0 - 2, y=y0 - 2, width=w + 4, height=top + 2, fill=sc)
        if hl:
            doc.el("rect", x=x0 + sw * 0.5 + 2, y=y0 + top + 4, width=max(3.0, w * hl),
                   height=max(0.0, y1 - y0 - top - 8), fill=pal.hl(col), rx=3)
        doc.close()
    doc.path(d, fill="none", stroke=OUTLINE, stroke_width=sw, stroke_linejoin="round")


def block(art, x, y, w, h, col, r=6, shade=0.26, hl=0.07, sw=OUT, top=0.0, **corners):
    d = rrect_d(x, y, w, h, r, **corners)
    solid(art, d, col, (x, y, x + w, y + h), shade, hl, sw, top)
    return d


def poly(art, points, col, shade=0.26, hl=0.0, sw=OUT):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    solid(art, poly_d(points), col, (min(xs), min(ys), max(xs), max(ys)), shade, hl, sw)


def ledge(art, x, y, w, h, col, r=None, sw=IN):
    """A cornice, sill or floor band: a rounded slab, lit on top and shaded below."""
    doc, pal = art.doc, art.pal
    r = h / 2.0 if r is None else r
    d = rrect_d(x, y, w, h, r)
    doc.path(d, fill=col)
    clip = doc.clip(d)
    doc.open(clip_path=clip)
    doc.el("rect", x=x - 1, y=y + h * 0.58, width=w + 2, height=h, fill=pal.shade(col))
    doc.el("rect", x=x + r * 0.6 + 2, y=y + h * 0.16, width=max(0, w * 0.45), height=max(1.5, h * 0.18),
           fill=pal.hl(col), rx=1)
    doc.close()
    doc.path(d, fill="none", stroke=OUTLINE, stroke_width=sw, stroke_linejoin="round")


def outline_path(art, d, sw=IN, col=OUTLINE):
    art.doc.path(d, fill="none", stroke=col, stroke_width=sw, stroke_linecap="round",
                 stroke_linejoin="round")


# --- windows and doors -------------------------------------------------------------------------

def _glass(art, d, box, lit, curtain=None):
    """The pane of a window: sky reflection by day, a warm glow or a dark pane at night."""
    doc, pal = art.doc, art.pal
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    if pal.night and lit:
        doc.path(d, fill=pal.LIT)
        clip = doc.clip(d)
        doc.open(clip_path=clip)
        doc.el("rect", x=x0 + w * 0.62, y=y0 - 1, width=w, height=h + 2, fill=pal.LIT_SHADE)
        doc.el("rect", x=x0 + w * 0.12, y=y0 + h * 0.12, width=w * 0.34, height=h * 0.5,
               fill=pal.LIT_HL, rx=min(w, h) * 0.12)
        if curtain:
            cc = mix(curtain, pal.LIT, 0.15)
            doc.path(poly_d([(x0 - 1, y0 - 1), (x0 + w * 0.36, y0 - 1), (x0 + w * 0.1, y1 + 1),
                             (x0 - 1, y1 + 1)]), fill=cc)
            doc.path(poly_d([(x1 + 1, y0 - 1), (x1 - w * 0.36, y0 - 1), (x1 - w * 0.1, y1 + 1),
                             (x1 + 1, y1 + 1)]), fill=mix(cc, "#5a2a40", 0.25))
        doc.close()
        return
    doc.path(d, fill=pal.glass)
    clip = doc.clip(d)
    doc.open(clip_path=clip)
    doc.el("rect", x=x0 - 1, y=y0 - 1, width=w + 2, height=h * 0.22 + 1, fill=pal.glass_shade)
    k = min(w, h)
    doc.path(poly_d([(x0 + w * 0.18, y1 + 2), (x0 + w * 0.18 + k * 0.28, y1 + 2),
                     (x0 + w * 0.72 + k * 0.28, y0 - 2), (x0 + w * 0.72, y0 - 2)]),
             fill=pal.glint, opacity=0.75)
    doc.close()


def window(art, x, y, w, h, frame, kind="rect", lit=False, bars="cross", sill=True,
           curtain=None, frame_w=4.0, r=4.0):
    """A framed window: kind "rect", "arch" (round top) or "round" (porthole)."""
    doc = art.doc
    if kind == "round":
        cx, cy, rr = x + w / 2.0, y + h / 2.0, min(w, h) / 2.0
        doc.el("circle", cx=cx, cy=cy, r=rr, fill=frame, stroke=OUTLINE, stroke_width=IN)
        ri = rr - frame_w
        d = ("M%g %g a%g %g 0 1 0 %g 0 a%g %g 0 1 0 %g 0 Z"
             % (cx - ri, cy, ri, ri, 2 * ri, ri, ri, -2 * ri))
        _glass(art, d, (cx - ri, cy - ri, cx + ri, cy + ri), lit, curtain)
        doc.path(d, fill="none", stroke=OUTLINE, stroke_width=FINE)
        if bars:
            doc.el("rect", x=cx - 1.6, y=cy - ri, width=3.2, height=2 * ri, fill=frame)
            doc.el("rect", x=cx - ri, y=cy - 1.6, width=2 * ri, height=3.2, fill=frame)
        return
    if kind == "arch":
        fd = rrect_d(x, y, w, h, r, tl=w / 2.0, tr=w / 2.0)
    else:
        fd = rrect_d(x, y, w, h, r)
    doc.path(fd, fill=frame, stroke=OUTLINE, stroke_width=IN, stroke_linejoin="round")
    ix, iy, iw, ih = x + frame_w, y + frame_w, w - 2 * frame_w, h - 2 * frame_w
    if kind == "arch":
        gd = rrect_d(ix, iy, iw, ih, 2, tl=iw / 2.0, tr=iw / 2.0)
    else:
        gd = rrect_d(ix, iy, iw, ih, 2)
    _glass(art, gd, (ix, iy, ix + iw, iy + ih), lit, curtain)
    doc.path(gd, fill="none", stroke=OUTLINE, stroke_width=FINE, stroke_linejoin="round")
    if bars in ("cross", "v"):
        doc.el("rect", x=x + w / 2.0 - 1.6, y=iy, width=3.2, height=ih, fill=frame)
    if bars in ("cross", "h"):
        yb = iy + ih * (0.5 if kind == "rect" else 0.58)
        doc.el("rect", x=ix, y=yb - 1.6, width=iw, height=3.2, fill=frame)
    if sill:
        ledge(art, x - 4, y + h - 2, w + 8, 7, frame, r=3, sw=FINE + 0.5)


def window_grid(art, x0, y0, cols, rows, w, h, gx, gy, frame, lit=None, seed=None, **kw):
    """A regular grid of windows; lit is a list of booleans (row-major) or None."""
    if lit is None:
        lit = lit_pattern(seed or art.doc.name, cols * rows)
    for j in range(rows):
        for i in range(cols):
            k = j * cols + i
            window(art, x0 + i * (w + gx), y0 + j * (h + gy), w, h, frame,
                   lit=lit[k % len(lit)], **kw)


def door(art, x, y, w, h, col, kind="arch", knob=True, pane=True, lit=True):
    """A door standing on y + h; panelled, with a small pane and a knob."""
    doc, pal = art.doc, art.pal
    if kind == "arch":
        d = rrect_d(x, y, w, h, 3, tl=w / 2.0, tr=w / 2.0, bl=0, br=0)
    else:
        d = rrect_d(x, y, w, h, 5, bl=0, br=0)
    solid(art, d, col, (x, y, x + w, y + h), shade=0.3, hl=0.12, sw=IN)
    if pane:
        pw = w * 0.5
        py = y + (w * 0.32 if kind == "arch" else h * 0.12)
        gd = rrect_d(x + (w - pw) / 2.0, py, pw, h * 0.26, 3,
                     tl=pw / 2.0 if kind == "arch" else 3, tr=pw / 2.0 if kind == "arch" else 3)
        _glass(art, gd, (x + (w - pw) / 2.0, py, x + (w + pw) / 2.0, py + h * 0.26), lit)
        doc.path(gd, fill="none", stroke=OUTLINE, stroke_width=FINE)
    doc.el("rect", x=x + w * 0.2, y=y + h * 0.6, width=w * 0.6, height=h * 0.26, rx=3,
           fill="none", stroke=pal.shade(col), stroke_width=2.5)
    if knob:
        doc.el("circle", cx=x + w * 0.78, cy=y + h * 0.55, r=max(2.5, w * 0.06),
               fill="#ffd45c" if not pal.night else "#d9a94a", stroke=OUTLINE,
               stroke_width=1.8)


def awning(art, x, y, w, h, c1, c2, stripes=6, scallops=None):
    """A striped shop awning, slanting out from the wall, with a scalloped hem."""
    doc, pal = art.doc, art.pal
    c1, c2 = pal.c(c1), pal.c(c2)
    n = scallops or stripes
    sw = w / float(n)
    hem = min(sw * 0.5, h * 0.35)
    top_in = w * 0.04
    # outline shape: slanted top, straight sides, scalloped bottom
    d = ["M%g %g" % (x + top_in, y), "L%g %g" % (x + w - top_in, y), "L%g %g" % (x + w, y + h)]
    for i in range(n):
        xa = x + w - i * sw
        d.append("Q%g %g %g %g" % (xa - sw / 2.0, y + h + hem * 2, xa - sw, y + h))
    d.append("Z")
    d = " ".join(d)
    doc.path(d, fill=c1)
    clip = doc.clip(d)
    doc.open(clip_path=clip)
    for i in range(stripes):
        if i % 2:
            xs = x + i * w / float(stripes)
            doc.path(poly_d([(xs + top_in * (1 - 2 * i / float(stripes)), y - 2),
                             (xs + w / float(stripes) + top_in * (1 - 2 * (i + 1) / float(stripes)), y - 2),
                             (xs + w / float(stripes), y + h + hem * 2 + 2),
                             (xs, y + h + hem * 2 + 2)]), fill=c2)
    doc.el("rect", x=x - 2, y=y + h * 0.62, width=w + 4, height=h, fill="#000000", opacity=0.16)
    doc.el("rect", x=x - 2, y=y - 2, width=w + 4, height=h * 0.18 + 2, fill="#ffffff", opacity=0.22)
    doc.close()
    doc.path(d, fill="none", stroke=OUTLINE, stroke_width=IN, stroke_linejoin="round")


def flowerbox(art, x, y, w, seed=0):
    """A little box of flowers on a window sill."""
    doc, pal = art.doc, art.pal
    rnd = random.Random(seed)
    leaf = pal.c("#48b04a")
    for i in range(int(w // 9)):
        cx = x + 5 + i * 9 + rnd.uniform(-1, 1)
        doc.el("circle", cx=cx, cy=y - 3, r=5.5, fill=leaf, stroke=OUTLINE, stroke_width=FINE)
    for i in range(int(w // 13)):
        cx = x + 7 + i * 13 + rnd.uniform(-2, 2)
        col = pal.c(rnd.choice(["#ff5d8f", "#ffd23f", "#ff7b39", "#f2f2ff"]))
        doc.el("circle", cx=cx, cy=y - 6 + rnd.uniform(-2, 1), r=3.6, fill=col, stroke=OUTLINE,
               stroke_width=1.6)
    block(art, x, y, w, 9, pal.c("#b0643a"), r=3, shade=0.3, hl=0, sw=FINE + 0.5)


def railing(art, x, y, w, h, col, posts=None, sw=FINE):
    """A light railing: top bar and thin posts, no collision."""
    doc = art.doc
    n = posts or max(2, int(w // 14))
    for i in range(n + 1):
        px = x + i * w / float(n)
        doc.el("rect", x=px - 1.8, y=y, width=3.6, height=h, fill=col, stroke=OUTLINE,
               stroke_width=1.4)
    ledge(art, x - 3, y - 3, w + 6, 7, col, r=3, sw=sw)


def stripe_bricks(art, x0, y0, x1, y1, col, seed=1, count=14):
    """A few loose brick marks for texture (never a full pattern)."""
    doc = art.doc
    rnd = random.Random(seed)
    for _ in range(count):
        bx = rnd.uniform(x0, x1 - 18)
        by = rnd.uniform(y0, y1 - 8)
        doc.el("rect", x=bx, y=by, width=16, height=7, rx=2.5, fill=col)
