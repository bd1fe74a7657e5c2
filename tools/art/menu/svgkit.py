"""Small SVG toolkit shared by the menu art generators: documents, colours, gradients and the
house look (one dark outline colour, soft shade from the lower right, light from the upper left).
"""
import math
import os

# One outline colour for the whole game, so every image sits in the same family.
OUTLINE = "#2b1d2e"
# Near-white body, its soft shade and its highlight for images that are tinted by multiplying.
LIGHT = "#f4f4f4"
LIGHT_SHADE = "#c9c9cf"
LIGHT_HI = "#ffffff"


def f(v):
    """Formats a number compactly for SVG attributes."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    """Formats a list of (x, y) points as an SVG points/path list."""
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


def poly_d(points, closed=True):
    """Path data of a polyline or polygon."""
    d = "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in points)
    return d + (" Z" if closed else "")


# ---------------------------------------------------------------- colours

def hex_to_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def rgb_to_hex(rgb):
    return "#" + "".join("%02x" % max(0, min(255, int(round(v * 255)))) for v in rgb)


def mix(a, b, t):
    """Blends colour a towards colour b by t (0 gives a, 1 gives b)."""
    ra, rb = hex_to_rgb(a), hex_to_rgb(b)
    return rgb_to_hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def shade(c, t=0.25):
    """The colour darkened by t towards black (warm, not grey)."""
    return mix(c, "#1a0f1f", t)


def light(c, t=0.35):
    """The colour lightened by t towards white."""
    return mix(c, "#ffffff", t)


def multiply(c, tint):
    """The colour multiplied channel by channel by tint, an (r, g, b) triple of 0..1."""
    if tint is None:
        return c
    return rgb_to_hex(tuple(x * t for x, t in zip(hex_to_rgb(c), tint)))


# ---------------------------------------------------------------- documents

class Svg:
    """One SVG document with its own id space for gradients and clip paths."""

    def __init__(self, width, height, view=None, prefix="g"):
        self.width, self.height = width, height
        self.view = view or (0, 0, width, height)
        self.defs, self.body = [], []
        self._prefix, self._n = prefix, 0

    def new_id(self, kind):
        self._n += 1
        return "%s%s%d" % (self._prefix, kind, self._n)

    def add(self, *parts):
        self.body.extend(parts)

    def linear(self, stops, x1=0, y1=0, x2=1, y2=1, user=False):
        """Defines a linear gradient; stops are (offset, colour[, opacity]). Returns url(...)."""
        gid = self.new_id("l")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s'
                         '</linearGradient>' % (gid, f(x1), f(y1), f(x2), f(y2), units,
                                                _stops(stops)))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        """Defines a radial gradient. Returns url(...)."""
        gid = self.new_id("r")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        fxy = ""
        if fx is not None:
            fxy = ' fx="%s" fy="%s"' % (f(fx), f(fy))
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s'
                         '</radialGradient>' % (gid, f(cx), f(cy), f(r), fxy, units,
                                                _stops(stops)))
        return "url(#%s)" % gid

    def clip(self, inner):
        """Defines a clip path from shapes (fill geometry only). Returns url(...)."""
        cid = self.new_id("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, inner))
        return "url(#%s)" % cid

    def text(self):
        x, y, w, h = self.view
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" '
                'viewBox="%s %s %s %s">\n<defs>%s</defs>\n%s\n</svg>\n'
                % (f(self.width), f(self.height), f(x), f(y), f(w), f(h),
                   "\n".join(self.defs), "\n".join(self.body)))

    def write(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(self.text())


def _stops(stops):
    out = []
    for s in stops:
        op = ' stop-opacity="%s"' % f(s[2]) if len(s) > 2 else ""
        out.append('<stop offset="%s" stop-color="%s"%s/>' % (f(s[0]), s[1], op))
    return "".join(out)


# ---------------------------------------------------------------- shapes

def body_shading(svg, base, shade_t=0.22, hi_t=0.45):
    """A soft radial fill lit from the upper left: highlight, base, shade."""
    return svg.radial([(0, light(base, hi_t)), (0.45, base), (1, shade(base, shade_t))],
                      cx=0.38, cy=0.32, r=0.78, fx=0.3, fy=0.25)


def light_shading(svg):
    """The near-white version of body_shading for images that are tinted later."""
    return svg.radial([(0, LIGHT_HI), (0.5, LIGHT), (1, LIGHT_SHADE)],
                      cx=0.38, cy=0.32, r=0.8, fx=0.3, fy=0.25)


def rounded(d, fill, radius, outline_w, outline=OUTLINE, extra=""):
    """A shape with rounded corners and a dark outline, drawn by stroking its own path.

    Returns (outline layer, fill layer) so several parts can share one outline pass."""
    o = ('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
         'stroke-linecap="round"%s/>' % (d, outline, outline, f(2 * (radius + outline_w)), extra))
    i = ('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
         'stroke-linecap="round"%s/>' % (d, fill, fill, f(2 * radius), extra))
    return o, i


def stroke(d, colour, width, extra=""):
    """A round-capped stroke along a centre line."""
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
            'stroke-linejoin="round"%s/>' % (d, colour, f(width), extra))


def circle(cx, cy, r, fill, extra=""):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (f(cx), f(cy), f(r), fill, extra)


def ellipse(cx, cy, rx, ry, fill, extra=""):
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>'
            % (f(cx), f(cy), f(rx), f(ry), fill, extra))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    """Corner points of an n-pointed star, the first point at angle rot (degrees)."""
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def smooth_closed(points, tension=0.5):
    """A closed Catmull-Rom spline through points, as cubic path data."""
    n = len(points)
    d = "M%s,%s" % (f(points[0][0]), f(points[0][1]))
    for i in range(n):
        p0, p1 = points[(i - 1) % n], points[i]
        p2, p3 = points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d += " C%s,%s %s,%s %s,%s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]),
                                       f(p2[0]), f(p2[1]))
    return d + " Z"
