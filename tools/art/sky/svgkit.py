"""Small SVG writing kit shared by the sky generator and its preview.

Everything is plain text: shapes are strings, a drawing is a list of strings, and `document`
wraps them into a file. Colours are "#rrggbb" texts; `mix` and `shade` derive the one shade and
the one highlight that every sky object carries.
"""
import math
import os
import subprocess

# The one outline colour of the whole game family (about 3 % of an object's size wide).
OUTLINE = "#2a2340"


def hex_to_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_to_hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in rgb)


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    ra, rb = hex_to_rgb(a), hex_to_rgb(b)
    return rgb_to_hex([ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def shade(c, t=0.22):
    """The soft shade of a fill: a step towards a cool dark."""
    return mix(c, "#1d1740", t)


def light(c, t=0.45):
    """The highlight of a fill: a step towards white."""
    return mix(c, "#ffffff", t)


def f(v):
    """Compact number text."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = f(v)
        out.append('%s="%s"' % (k, v))
    return " ".join(out)


def path(d, **kw):
    return "<path d=\"%s\" %s/>" % (d, attrs(**kw))


def circle(cx, cy, r, **kw):
    return "<circle cx=\"%s\" cy=\"%s\" r=\"%s\" %s/>" % (f(cx), f(cy), f(r), attrs(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return "<ellipse cx=\"%s\" cy=\"%s\" rx=\"%s\" ry=\"%s\" %s/>" % (
        f(cx), f(cy), f(rx), f(ry), attrs(**kw))


def rect(x, y, w, h, rx=0, **kw):
    return "<rect x=\"%s\" y=\"%s\" width=\"%s\" height=\"%s\" rx=\"%s\" %s/>" % (
        f(x), f(y), f(w), f(h), f(rx), attrs(**kw))


def group(items, **kw):
    return "<g %s>%s</g>" % (attrs(**kw), "".join(items))


def linear_gradient(gid, stops, x1=0, y1=0, x2=0, y2=1, units=None):
    """stops: list of (offset 0..1, colour[, opacity])."""
    s = []
    for st in stops:
        op = st[2] if len(st) > 2 else 1.0
        s.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(st[0]), st[1], f(op)))
    u = ' gradientUnits="%s"' % units if units else ""
    return '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>' % (
        gid, f(x1), f(y1), f(x2), f(y2), u, "".join(s))


def radial_gradient(gid, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None):
    s = []
    for st in stops:
        op = st[2] if len(st) > 2 else 1.0
        s.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(st[0]), st[1], f(op)))
    fx = cx if fx is None else fx
    fy = cy if fy is None else fy
    u = ' gradientUnits="%s"' % units if units else ""
    return ('<radialGradient id="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s"%s>%s</radialGradient>'
            % (gid, f(cx), f(cy), f(r), f(fx), f(fy), u, "".join(s)))


def document(width, height, body, defs=(), view_box=None):
    vb = view_box or (0, 0, width, height)
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%s" height="%s" viewBox="%s">\n<defs>%s</defs>\n%s\n</svg>\n'
            % (f(width), f(height), " ".join(f(v) for v in vb), "".join(defs), "\n".join(body)))


def write(path_, text):
    os.makedirs(os.path.dirname(path_), exist_ok=True)
    with open(path_, "w", encoding="utf-8") as fh:
        fh.write(text)


def render(svg_path, png_path, width):
    """Rasterise an SVG file to a PNG of the given pixel width."""
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    subprocess.run(["rsvg-convert", "-w", str(int(width)), "-o", png_path, svg_path], check=True)


def blob_path(points, closed=True):
    """A smooth closed curve through the points (Catmull-Rom turned into cubic Beziers)."""
    n = len(points)
    d = ["M%s,%s" % (f(points[0][0]), f(points[0][1]))]
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = points[(i - 1) % n] if closed or i > 0 else points[i]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else p2
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0, p1[1] + (p2[1] - p0[1]) / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0, p2[1] - (p3[1] - p1[1]) / 6.0)
        d.append("C%s,%s %s,%s %s,%s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]),
                                          f(p2[0]), f(p2[1])))
    if closed:
        d.append("Z")
    return " ".join(d)


def star_points(cx, cy, r_out, r_in, n, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_polygon(points, radius):
    """A closed path through the corners, each corner rounded with the given radius."""
    n = len(points)
    d = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1 = math.hypot(*v1) or 1.0
        l2 = math.hypot(*v2) or 1.0
        r = min(radius, l1 / 2.0, l2 / 2.0)
        a = (p1[0] + v1[0] / l1 * r, p1[1] + v1[1] / l1 * r)
        b = (p1[0] + v2[0] / l2 * r, p1[1] + v2[1] / l2 * r)
        d.append(("M" if i == 0 else "L") + "%s,%s" % (f(a[0]), f(a[1])))
        d.append("Q%s,%s %s,%s" % (f(p1[0]), f(p1[1]), f(b[0]), f(b[1])))
    d.append("Z")
    return " ".join(d)
