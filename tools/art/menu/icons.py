"""Round icons: a plate and a symbol on the same 128 x 128 canvas, both near white so the game
can multiply them by the plate and symbol colours, plus ready-coloured single-image fallbacks.
"""
import math

from svgkit import Svg, OUTLINE, f, poly_d, rounded, stroke, multiply

SIZE = 128
C = SIZE / 2
OUT_W = 4.5          # outline of a symbol
PLATE_OUT_W = 5.5    # outline of the plate

# The game's icon colours, used only to pre-colour the fallback images.
ICON_PLATE = (0.8, 0.1, 0.1)
ICON_NORMAL = (1.0, 0.698, 0.2)

NAMES = ["Back", "Fire", "Music", "Options", "Pause", "Play", "Quit", "Restart"]


# ---------------------------------------------------------------- plate

def plate(svg, tint=None):
    """The round plate: dark rim, a raised ring lit from the upper left and a sunken face."""
    m = lambda c: multiply(c, tint)
    ring = svg.linear([(0, m("#ffffff")), (0.55, m("#ececec")), (1, m("#b9b9c0"))],
                      0.15, 0.1, 0.85, 0.95)
    face = svg.linear([(0, m("#dcdce0")), (0.5, m("#f3f3f3")), (1, m("#fbfbfb"))],
                      0.2, 0.1, 0.8, 0.95)
    hi = m("#ffffff")
    return "\n".join([
        '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(C), f(C), f(61.5), m(OUTLINE)),
        '<circle cx="%s" cy="%s" r="56" fill="%s"/>' % (f(C), f(C), ring),
        '<circle cx="%s" cy="%s" r="47.5" fill="%s"/>' % (f(C), f(C), m("#c4c4ca")),
        '<circle cx="%s" cy="%s" r="46" fill="%s"/>' % (f(C), f(C), face),
        # highlight along the upper-left of the ring
        stroke(_arc(C, C, 51.8, 200, 255), hi, 3.2, ' opacity="0.9"'),
        stroke(_arc(C, C, 51.8, 266, 276), hi, 3.2, ' opacity="0.9"'),
    ])


def _arc(cx, cy, r, a0, a1):
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if abs(a1 - a0) > 180 else 0
    sweep = 1 if a1 > a0 else 0
    return "M%s,%s A%s,%s 0 %d %d %s,%s" % (f(x0), f(y0), f(r), f(r), large, sweep, f(x1), f(y1))


def _pt(cx, cy, r, a):
    return (cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))


def _ellipse_poly(cx, cy, rx, ry, rot, n=40):
    ca, sa = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    out = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x, y = rx * math.cos(t), ry * math.sin(t)
        out.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return out


# ---------------------------------------------------------------- symbols
# Each symbol is a list of parts: ("shape", path, corner radius) or ("line", path, width),
# plus optional ("inner", path, colour) details drawn after the fills without outline.

def sym_play():
    return [("shape", poly_d([(51, 40), (51, 88), (88, 64)]), 7)]


def sym_pause():
    return [("line", "M49,44 L49,84", 16), ("line", "M79,44 L79,84", 16)]


def sym_back():
    return [("shape", poly_d([(37, 64), (61, 39), (61, 54), (89, 54), (89, 74), (61, 74),
                              (61, 89)]), 5)]


def sym_restart():
    cx, cy, r = 64, 66, 24
    a0, a1 = -5, 238
    # the head follows the circle: its base across the ring, its tip further along the ring
    head = [_pt(cx, cy, r + 15, a1), _pt(cx, cy, r + 3, a1 + 40), _pt(cx, cy, r - 15, a1)]
    return [("line", _arc(cx, cy, r, a0, a1 + 2), 13), ("shape", poly_d(head), 3.5)]


def sym_quit():
    cx, cy, r = 64, 68, 25
    return [("line", _arc(cx, cy, r, -30, 210), 12), ("line", "M64,33 L64,61", 12)]


def sym_options():
    cx, cy = 64, 64
    teeth, r_root, r_tip = 8, 22, 31
    p = []
    for i in range(teeth):
        a = i * 360.0 / teeth - 90
        p += [_pt(cx, cy, r_root, a - 15), _pt(cx, cy, r_tip, a - 8),
              _pt(cx, cy, r_tip, a + 8), _pt(cx, cy, r_root, a + 15)]
    hole = _ellipse_poly(cx, cy, 15.5, 15.5, 0, 36)
    return [("shape", poly_d(p) + " " + poly_d(hole[::-1]), 3)]


def sym_music():
    h1 = _ellipse_poly(49, 86, 11.5, 8.5, -22)
    h2 = _ellipse_poly(83, 78, 11.5, 8.5, -22)
    beam = poly_d([(56.5, 38), (91, 29), (91, 43), (56.5, 52)])
    return [("line", "M57,84 L57,44", 7.5), ("line", "M91,76 L91,36", 7.5),
            ("shape", beam, 2.5), ("shape", poly_d(h1), 1), ("shape", poly_d(h2), 1)]


def sym_fire():
    outer = ("M64,101 C45,101 34,88 35,72 C36,58 46,50 49,36 C55,43 57,49 58,55 "
             "C62,42 70,33 71,20 C84,33 95,51 93,71 C91,89 80,101 64,101 Z")
    inner = ("M64,95 C55,95 50,88 51,80 C52,72 58,68 60,60 C67,67 76,73 76,82 "
             "C76,90 71,95 64,95 Z")
    return [("shape", outer, 1.5), ("inner", inner, "#cfcfd6")]


SYMBOLS = {"Back": sym_back, "Fire": sym_fire, "Music": sym_music, "Options": sym_options,
           "Pause": sym_pause, "Play": sym_play, "Quit": sym_quit, "Restart": sym_restart}


def symbol(svg, name, tint=None):
    """Draws a symbol: one outline pass under all parts, then the fills, then inner details."""
    m = lambda c: multiply(c, tint)
    grad = svg.linear([(0, m("#ffffff")), (0.5, m("#f3f3f3")), (1, m("#c6c6ce"))],
                      40, 30, 92, 100, user=True)
    outlines, fills, inner = [], [], []
    for part in SYMBOLS[name]():
        kind, d, v = part
        if kind == "shape":
            o, i = rounded(d, grad, v, OUT_W, m(OUTLINE), ' fill-rule="evenodd"')
        elif kind == "line":
            o, i = stroke(d, m(OUTLINE), v + 2 * OUT_W), stroke(d, grad, v)
        else:
            inner.append('<path d="%s" fill="%s"/>' % (d, m(v)))
            continue
        outlines.append(o)
        fills.append(i)
    return "\n".join(outlines + fills + inner)


def write_all(out_dir):
    """Writes menu/icon/<Name>Button, menu/icon/<Name>Overlay and the fallbacks menu/<Name>."""
    written = []
    for name in NAMES:
        svg = Svg(SIZE, SIZE, prefix="p")
        svg.add(plate(svg))
        path = "%s/icon/%sButton.svg" % (out_dir, name)
        svg.write(path)
        written.append(path)

        svg = Svg(SIZE, SIZE, prefix="s")
        svg.add(symbol(svg, name))
        path = "%s/icon/%sOverlay.svg" % (out_dir, name)
        svg.write(path)
        written.append(path)

        svg = Svg(SIZE, SIZE, prefix="f")
        svg.add(plate(svg, ICON_PLATE), symbol(svg, name, ICON_NORMAL))
        path = "%s/%s.svg" % (out_dir, name)
        svg.write(path)
        written.append(path)
    return written
