"""The house style of the animals: how a shape is painted.

One place for the look of the whole family: the dark outline, the soft shade on the side away
from the light (light comes from the upper left), the one highlight, and the thinner detail
lines. Change a number here and every animal follows after a regeneration.
"""
from geom import bbox_union, f, grow

INK = "#2a1f33"            # outline colour, the same darkness everywhere
OUTLINE = 6.5              # outline width in nominal px (about 2.5 % of a 256 px figure)
DETAIL = 4.2               # inner lines: mouths, closed eyes, whiskers
SHADE_COLOUR = "#3b1f5c"   # a cool violet, laid over the fill at SHADE_ALPHA
SHADE_ALPHA = 0.2
SHADE_SHIFT = 0.11         # how far the lit copy of a shape is shifted up-left (of its size)
HIGHLIGHT_ALPHA = 0.42


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def rgb_hex(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v * 255))) for v in c)


def mix(a, b, t):
    ca, cb = hex_rgb(a), hex_rgb(b)
    return rgb_hex(tuple(x + (y - x) * t for x, y in zip(ca, cb)))


class Ctx:
    """Per-file state while writing SVG: unique ids for clip paths."""

    def __init__(self, prefix="a"):
        self.n = 0
        self.prefix = prefix

    def uid(self):
        self.n += 1
        return "%s%d" % (self.prefix, self.n)


class Item:
    def bbox(self):
        raise NotImplementedError

    def mapped(self, fn):
        """A copy with every outline moved through fn; line widths stay as they are."""
        import copy
        it = copy.copy(self)
        it.shape = self.shape.map(fn)
        if hasattr(self, "details"):
            it.details = [d.mapped(fn) for d in self.details]
        return it

    def svg(self, ctx):
        raise NotImplementedError


class Fill(Item):
    """A filled shape in the house style.

    details: items painted inside the shape (clipped to it) before the shade, such as stripes,
    spots and belly patches. shade / highlight: the soft shade crescent and the highlight.
    hl: (u, v, rx, ry) of the highlight as fractions of the shape's box."""

    def __init__(self, shape, colour, details=(), shade=True, highlight=True, outline=True,
                 width=OUTLINE, hl=(0.3, 0.24, 0.17, 0.1), shift=SHADE_SHIFT):
        self.shape = shape
        self.colour = colour
        self.details = list(details)
        self.shade = shade
        self.highlight = highlight
        self.outline = outline
        self.width = width
        self.hl = hl
        self.shift = shift

    def bbox(self):
        b = self.shape.bbox()
        return grow(b, self.width / 2 if self.outline else 0)

    def svg(self, ctx):
        d = self.shape.d()
        out = ['<path d="%s" fill="%s"/>' % (d, self.colour)]
        inner = []
        for it in self.details:
            inner.append(it.svg(ctx))
        x0, y0, x1, y1 = self.shape.bbox()
        w, h = x1 - x0, y1 - y0
        if self.shade:
            s = self.shift * (w + h) / 2
            s = max(2.5, min(s, 13.0))
            lit = self.shape.moved(-s, -s * 1.1).d()
            rect = "M%s,%s H%s V%s H%s Z" % (f(x0 - 20), f(y0 - 20), f(x1 + 20), f(y1 + 20),
                                              f(x0 - 20))
            inner.append('<path d="%s %s" fill="%s" fill-opacity="%s" fill-rule="evenodd"/>'
                         % (rect, lit, SHADE_COLOUR, SHADE_ALPHA))
        if self.highlight:
            u, v, rx, ry = self.hl
            cx, cy = x0 + u * w, y0 + v * h
            inner.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" transform="rotate(-28 %s %s)"'
                         ' fill="#ffffff" fill-opacity="%s"/>'
                         % (f(cx), f(cy), f(rx * w), f(ry * h), f(cx), f(cy), HIGHLIGHT_ALPHA))
        if inner:
            cid = ctx.uid()
            out.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
            out.append('<g clip-path="url(#%s)">%s</g>' % (cid, "".join(inner)))
        if self.outline:
            out.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                       'stroke-linejoin="round"/>' % (d, INK, f(self.width)))
        return "".join(out)


class Flat(Item):
    """A plain filled shape, optionally outlined: pupils, nostrils, spots inside a clip."""

    def __init__(self, shape, colour, outline=False, width=OUTLINE, opacity=1.0):
        self.shape = shape
        self.colour = colour
        self.outline = outline
        self.width = width
        self.opacity = opacity

    def bbox(self):
        return grow(self.shape.bbox(), self.width / 2 if self.outline else 0)

    def svg(self, ctx):
        op = '' if self.opacity >= 1 else ' fill-opacity="%s"' % f(self.opacity)
        st = ''
        if self.outline:
            st = ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (INK, f(self.width))
        return '<path d="%s" fill="%s"%s%s/>' % (self.shape.d(), self.colour, op, st)


class Line(Item):
    """A stroked line with round ends: mouths, whiskers, closed eyes, dead eyes."""

    def __init__(self, shape, colour=INK, width=DETAIL, opacity=1.0):
        self.shape = shape
        self.colour = colour
        self.width = width
        self.opacity = opacity

    def bbox(self):
        return grow(self.shape.bbox(), self.width / 2)

    def svg(self, ctx):
        op = '' if self.opacity >= 1 else ' stroke-opacity="%s"' % f(self.opacity)
        return ('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                'stroke-linejoin="round"%s/>' % (self.shape.d(), self.colour, f(self.width), op))


def items_bbox(items):
    return bbox_union([it.bbox() for it in items])


def items_svg(items, ctx):
    return "".join(it.svg(ctx) for it in items)
