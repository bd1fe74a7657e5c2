"""Geometry for the animal art: closed and open outlines built from points, as SVG path data.

Every shape is a list of path segments in absolute figure coordinates (nominal pixels, x right,
y down). Shapes can be transformed, sampled (for bounding boxes) and written as path data.
"""
import math

KAPPA = 0.5522847498  # cubic Bezier handle length for a quarter circle


class Shape:
    """A path: a start point and a list of segments ("L", p) or ("C", c1, c2, p)."""

    def __init__(self, start, segs, closed=True):
        self.start = start
        self.segs = segs
        self.closed = closed

    # ---- transforms -------------------------------------------------------------------
    def map(self, fn):
        segs = []
        for s in self.segs:
            segs.append((s[0],) + tuple(fn(p) for p in s[1:]))
        return Shape(fn(self.start), segs, self.closed)

    def moved(self, dx, dy):
        return self.map(lambda p: (p[0] + dx, p[1] + dy))

    def scaled(self, sx, sy=None, about=(0.0, 0.0)):
        sy = sx if sy is None else sy
        ax, ay = about
        return self.map(lambda p: (ax + (p[0] - ax) * sx, ay + (p[1] - ay) * sy))

    def rotated(self, deg, about=(0.0, 0.0)):
        a = math.radians(deg)
        c, s = math.cos(a), math.sin(a)
        ax, ay = about

        def rot(p):
            x, y = p[0] - ax, p[1] - ay
            return (ax + x * c - y * s, ay + x * s + y * c)
        return self.map(rot)

    def mirrored_x(self, x0=0.0):
        return self.map(lambda p: (2 * x0 - p[0], p[1]))

    # ---- sampling ---------------------------------------------------------------------
    def samples(self, n=12):
        pts = [self.start]
        cur = self.start
        for s in self.segs:
            if s[0] == "L":
                pts.append(s[1])
            else:
                c1, c2, p = s[1], s[2], s[3]
                for i in range(1, n + 1):
                    t = i / n
                    u = 1 - t
                    pts.append((u ** 3 * cur[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0]
                                + t ** 3 * p[0],
                                u ** 3 * cur[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1]
                                + t ** 3 * p[1]))
            cur = s[-1]
        return pts

    def bbox(self):
        pts = self.samples()
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        return (min(xs), min(ys), max(xs), max(ys))

    def d(self):
        out = ["M%s,%s" % (f(self.start[0]), f(self.start[1]))]
        for s in self.segs:
            if s[0] == "L":
                out.append("L%s,%s" % (f(s[1][0]), f(s[1][1])))
            else:
                out.append("C%s,%s %s,%s %s,%s" % (f(s[1][0]), f(s[1][1]), f(s[2][0]),
                                                   f(s[2][1]), f(s[3][0]), f(s[3][1])))
        if self.closed:
            out.append("Z")
        return " ".join(out)


def f(v):
    """Number formatting for SVG: two decimals at most, no trailing zeros."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def bbox_union(boxes):
    boxes = [b for b in boxes if b]
    if not boxes:
        return None
    return (min(b[0] for b in boxes), min(b[1] for b in boxes),
            max(b[2] for b in boxes), max(b[3] for b in boxes))


def grow(b, m):
    return (b[0] - m, b[1] - m, b[2] + m, b[3] + m)


# ---- constructors --------------------------------------------------------------------------

def ellipse(cx, cy, rx, ry=None, rot=0.0):
    ry = rx if ry is None else ry
    k = KAPPA
    start = (cx + rx, cy)
    segs = [("C", (cx + rx, cy + k * ry), (cx + k * rx, cy + ry), (cx, cy + ry)),
            ("C", (cx - k * rx, cy + ry), (cx - rx, cy + k * ry), (cx - rx, cy)),
            ("C", (cx - rx, cy - k * ry), (cx - k * rx, cy - ry), (cx, cy - ry)),
            ("C", (cx + k * rx, cy - ry), (cx + rx, cy - k * ry), (cx + rx, cy))]
    sh = Shape(start, segs)
    return sh.rotated(rot, (cx, cy)) if rot else sh


def blob(points, tension=1.0, closed=True):
    """A smooth curve through the points (Catmull-Rom turned into cubic Beziers).

    A point may carry a third value 0 to mark a sharp corner (the curve meets it with straight
    handles, so ear tips and spikes stay pointed)."""
    pts = [(p[0], p[1]) for p in points]
    sharp = [len(p) > 2 and p[2] == 0 for p in points]
    n = len(pts)
    segs = []
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else p2
        t = tension / 6.0
        c1 = (p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t)
        c2 = (p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t)
        if sharp[i]:
            c1 = (p1[0] + (p2[0] - p1[0]) * 0.3, p1[1] + (p2[1] - p1[1]) * 0.3)
        if sharp[(i + 1) % n]:
            c2 = (p2[0] + (p1[0] - p2[0]) * 0.3, p2[1] + (p1[1] - p2[1]) * 0.3)
        segs.append(("C", c1, c2, p2))
    return Shape(pts[0], segs, closed)


def poly(points, closed=True):
    pts = [(p[0], p[1]) for p in points]
    return Shape(pts[0], [("L", p) for p in pts[1:]], closed)


def curve(points, tension=1.0):
    """An open smooth line through the points (for strokes)."""
    return blob(points, tension, closed=False)


def _catmull(pts, steps):
    """Dense samples along a Catmull-Rom centre line through pts."""
    out = []
    n = len(pts)
    for i in range(n - 1):
        p0 = pts[max(i - 1, 0)]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[min(i + 2, n - 1)]
        for k in range(steps):
            t = k / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t
                                    + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3)
                             for j in range(2)))
    out.append(pts[-1])
    return out


def tube(points, w0, w1=None, steps=10, cap0=True, cap1=True):
    """A closed outline around a smooth centre line whose width runs from w0 to w1,
    with round ends: limbs, tails, trunks, necks."""
    w1 = w0 if w1 is None else w1
    c = _catmull([(p[0], p[1]) for p in points], steps)
    n = len(c)
    # cumulative length for the width profile
    acc = [0.0]
    for i in range(1, n):
        acc.append(acc[-1] + math.hypot(c[i][0] - c[i - 1][0], c[i][1] - c[i - 1][1]))
    total = acc[-1] or 1.0
    left, right = [], []
    for i in range(n):
        a = c[max(i - 1, 0)]
        b = c[min(i + 1, n - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / ln, dx / ln
        hw = 0.5 * (w0 + (w1 - w0) * acc[i] / total)
        left.append((c[i][0] + nx * hw, c[i][1] + ny * hw))
        right.append((c[i][0] - nx * hw, c[i][1] - ny * hw))
    pts = list(left)
    # end cap: half circle from left[-1] to right[-1] around c[-1]
    if cap1:
        pts += _cap(c[-1], left[-1], right[-1])
    pts += list(reversed(right))
    if cap0:
        pts += _cap(c[0], right[0], left[0])
    return poly(pts)


def _cap(centre, a, b, k=8):
    ang0 = math.atan2(a[1] - centre[1], a[0] - centre[0])
    r = math.hypot(a[0] - centre[0], a[1] - centre[1])
    out = []
    for i in range(1, k):
        ang = ang0 - math.pi * i / k
        out.append((centre[0] + r * math.cos(ang), centre[1] + r * math.sin(ang)))
    return out


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
