"""Small SVG writer and colour helpers for the building generator.

Everything is plain text: a Doc collects definitions and body elements and writes one
standalone SVG whose width/height are the nominal size in pixels.
"""
import colorsys


def _num(v):
    """Short, stable number text (two decimals at most)."""
    if isinstance(v, str):
        return v
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, _num(v)))
    return " ".join(out)


def pts(points):
    return " ".join("%s,%s" % (_num(x), _num(y)) for x, y in points)


def poly_d(points, close=True):
    d = "M" + " L".join("%s %s" % (_num(x), _num(y)) for x, y in points)
    return d + (" Z" if close else "")


def rrect_d(x, y, w, h, r=0.0, tl=None, tr=None, br=None, bl=None):
    """Path of a rectangle with (optionally different) rounded corners."""
    tl = r if tl is None else tl
    tr = r if tr is None else tr
    br = r if br is None else br
    bl = r if bl is None else bl
    x1, y1 = x + w, y + h
    d = ["M%s %s" % (_num(x + tl), _num(y)), "L%s %s" % (_num(x1 - tr), _num(y))]
    if tr:
        d.append("Q%s %s %s %s" % (_num(x1), _num(y), _num(x1), _num(y + tr)))
    d.append("L%s %s" % (_num(x1), _num(y1 - br)))
    if br:
        d.append("Q%s %s %s %s" % (_num(x1), _num(y1), _num(x1 - br), _num(y1)))
    d.append("L%s %s" % (_num(x + bl), _num(y1)))
    if bl:
        d.append("Q%s %s %s %s" % (_num(x), _num(y1), _num(x), _num(y1 - bl)))
    d.append("L%s %s" % (_num(x), _num(y + tl)))
    if tl:
        d.append("Q%s %s %s %s" % (_num(x), _num(y), _num(x + tl), _num(y)))
    return " ".join(d) + " Z"


class Doc:
    """One SVG image under construction."""

    def __init__(self, name, width, height):
        self.name = name
        self.width = width
        self.height = height
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, kind="c"):
        self._ids += 1
        return "%s-%s%d" % (self.name, kind, self._ids)

    def add(self, text):
        self.body.append(text)

    def el(self, tag, **kw):
        self.body.append("<%s %s/>" % (tag, attrs(**kw)))

    def path(self, d, **kw):
        self.el("path", d=d, **kw)

    def open(self, **kw):
        self.body.append("<g %s>" % attrs(**kw))

    def close(self):
        self.body.append("</g>")

    def clip(self, d):
        """Defines a clip path from a path and returns its reference."""
        cid = self.uid("clip")
        self.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
        return "url(#%s)" % cid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = self.uid("grad")
        s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>'
                    % (_num(o), c, _num(a)) for o, c, a in stops)
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>'
                         % (gid, _num(cx), _num(cy), _num(r), s))
        return "url(#%s)" % gid

    def text(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" '
                'viewBox="0 0 %s %s">' % (_num(self.width), _num(self.height),
                                          _num(self.width), _num(self.height)))
        parts = ['<?xml version="1.0" encoding="UTF-8"?>', head]
        if self.defs:
            parts.append("<defs>" + "".join(self.defs) + "</defs>")
        parts.extend(self.body)
        parts.append("</svg>")
        return "\n".join(parts) + "\n"


# --- colours -------------------------------------------------------------------------------

def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def rgb_hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v * 255)))) for v in rgb)


def mix(a, b, t):
    """Blend colour a toward b by t (0..1)."""
    ra, rb = hex_rgb(a), hex_rgb(b)
    return rgb_hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def hls(c):
    return colorsys.rgb_to_hls(*hex_rgb(c))


def from_hls(h, l, s):
    return rgb_hex(colorsys.hls_to_rgb(h % 1.0, max(0, min(1, l)), max(0, min(1, s))))
