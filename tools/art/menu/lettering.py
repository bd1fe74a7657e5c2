"""The two title words, lettered from round-capped strokes: each letter is a set of centre
lines drawn as a dark extrusion, a dark outline, a shaded face and a light face, with a shine.

Letter coordinates: y up is negative, the visible baseline at 0, capitals 100 high.
"""
import math

from svgkit import Svg, OUTLINE, f, light, shade

W = 22.0          # stroke width of a letter's face
O = 5.5           # outline on each side of the face
DEPTH = (5.0, 7.5)  # the extrusion, down and to the right (light comes from the upper left)

B, T, X = -11.0, -89.0, -60.0   # centre lines of baseline, capital top and x-height


def _ell(cx, cy, rx, ry):
    return ("M%s,%s A%s,%s 0 1 1 %s,%s A%s,%s 0 1 1 %s,%s Z"
            % (f(cx - rx), f(cy), f(rx), f(ry), f(cx + rx), f(cy), f(rx), f(ry), f(cx - rx),
               f(cy)))


# Each glyph: width of its centre lines, strokes as (path, width), dots as (x, y, r), and
# short shine strokes along the upper left of its face.
GLYPHS = {
    "W": dict(width=60, strokes=[("M0,%s L13,%s L30,-64 L47,%s L60,%s" % (T, B, B, T), W)],
              shine=["M-2.5,-84 L3.5,-62", "M55.5,-84 L53.5,-76"]),
    "i": dict(width=0, strokes=[("M0,%s L0,%s" % (X, B), W)], dots=[(0, -93, 12.5)],
              shine=["M-3,-59 L-3,-44"]),
    "m": dict(width=76, strokes=[("M0,%s L0,%s" % (X, B), W),
                                 ("M0,-41 A19,19 0 0 1 38,-41 L38,%s" % B, W),
                                 ("M38,-41 A19,19 0 0 1 76,-41 L76,%s" % B, W)],
              shine=["M-3,-58 L-3,-44", "M10,-62 C14,-63.5 19,-63.5 23,-62"]),
    "e": dict(width=58, strokes=[("M1,-36 L57,-36", 12),
                                 ("M58,-35 A29,25 0 1 0 34.0,-10.9", W)],
              shine=["M6,-50 C10,-57 16,-61 24,-62"]),
    "l": dict(width=16, strokes=[("M0,%s L0,-28 Q0,%s 16,%s" % (T, B, B), W)],
              shine=["M-3,-88 L-3,-62"]),
    "P": dict(width=45, strokes=[("M0,%s L0,%s" % (B, T), W),
                                 ("M0,%s L20,%s A25,25 0 0 1 20,-39 L0,-39" % (T, T), W)],
              shine=["M-3,-84 L-3,-58", "M8,-92 L20,-92"]),
    "o": dict(width=58, strokes=[(_ell(29, -35.5, 29, 25), W)],
              shine=["M5,-50 C9,-57 16,-61 25,-62"]),
    "t": dict(width=26, strokes=[("M10,-82 L10,-28 Q10,%s 26,%s" % (B, B), W),
                                 ("M0,%s L28,%s" % (X, X), W)],
              shine=["M7,-80 L7,-66", "M2,-63 L14,-63"]),
    "z": dict(width=44, strokes=[("M0,%s L44,%s L0,%s L44,%s" % (X, X, B, B), W)],
              shine=["M2,-63 L30,-63"]),
    "!": dict(width=0, strokes=[("M0,%s L0,-50" % T, 24)], dots=[(0, -12.5, 12.5)],
              shine=["M-3.5,-88 L-3.5,-62"]),
}

# How high each glyph reaches (its visible top, before the outline).
TOPS = {"W": -100, "P": -100, "l": -100, "!": -100, "t": -93, "i": -105.5}
GAP = 5.0   # between the faces of neighbouring letters; their outlines merge into one

WORDS = {
    # letters with their colour, tilt (degrees) and lift
    "IntroWimmel": [("W", "#ff4a3d", -7, 0), ("i", "#ff9f1c", 6, -7), ("m", "#ffd23f", -3, 2),
                    ("m", "#4cd964", 4, -5), ("e", "#3fa9ff", -5, 1), ("l", "#b06cff", 7, -6)],
    "IntroPottz": [("P", "#3fa9ff", -6, 2), ("o", "#4cd964", 5, -5), ("t", "#ffd23f", -4, 1),
                   ("t", "#ff9f1c", 5, -6), ("z", "#ff4a3d", -4, 2), ("!", "#ff4fa0", 10, -8)],
}

# Share of the image width that the lettering fills. The intro lands the words 750 and
# 1020 px wide, left and right of the middle; with these margins both stay inside a 4:3 view.
FILL = {"IntroWimmel": 0.84, "IntroPottz": 0.89}


def _layout(word):
    """Positions of the letters: (glyph, colour, tilt, lift, x of the centre-line origin)."""
    x, out = 0.0, []
    for ch, col, tilt, lift in WORDS[word]:
        g = dict(GLYPHS[ch], name=ch)
        out.append((g, col, tilt, lift, x))
        x += g["width"] + W + 2 * O + GAP - 2 * O
    return out, x - GAP - W


def _letter_layers(svg, g, col, tilt, lift, x):
    cx = x + g["width"] / 2
    tr = 'transform="translate(%s,%s) rotate(%s %s -50)"' % (f(x), f(lift), f(tilt),
                                                             f(g["width"] / 2))

    def strokes(width_extra, colour, dx=0.0, dy=0.0, scale=1.0, extra=""):
        parts = []
        for d, w in g["strokes"]:
            parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                         'stroke-linecap="round" stroke-linejoin="round"%s/>'
                         % (d, colour, f(w * scale + width_extra), extra))
        for px, py, r in g.get("dots", []):
            parts.append('<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>'
                         % (f(px), f(py), f(r * scale + width_extra / 2), colour, extra))
        return '<g transform="translate(%s,%s)">%s</g>' % (f(dx), f(dy), "".join(parts))

    face = svg.linear([(0, light(col, 0.45)), (0.55, col), (1, shade(col, 0.08))],
                      0, -100, 0, 0, user=True)
    ext = "".join(strokes(2 * O, OUTLINE, DEPTH[0] * k / 4, DEPTH[1] * k / 4)
                  for k in range(1, 5))
    # the light face sits inside the shaded one, shifted to the upper left, so the shade
    # shows as a rim on the lower right
    inset = 0.09 * W
    body = (strokes(2 * O, OUTLINE)
            + strokes(0, shade(col, 0.3))
            + strokes(-2 * inset * 1.42, face, -inset, -inset)
            + "".join('<path d="%s" fill="none" stroke="#ffffff" stroke-width="%s" '
                      'stroke-linecap="round" opacity="0.85"/>' % (d, f(0.2 * W))
                      for d in g["shine"]))
    return '<g %s>%s</g>' % (tr, ext), '<g %s>%s</g>' % (tr, body), cx


def _bounds(letters):
    """Bounding box of the drawn word: every letter's box turned by its tilt, plus outline
    and extrusion."""
    xs, ys = [], []
    for g, _, tilt, lift, x in letters:
        top = TOPS.get(g["name"], -71) - O
        x0, x1, y0, y1 = x - W / 2 - O, x + g["width"] + W / 2 + O, top, O
        ox, oy = x + g["width"] / 2, -50.0
        a = math.radians(tilt)
        for px, py in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
            dx, dy = px - ox, py - oy
            xs.append(ox + dx * math.cos(a) - dy * math.sin(a))
            ys.append(oy + dx * math.sin(a) + dy * math.cos(a) + lift)
    return min(xs), max(xs) + DEPTH[0], min(ys), max(ys) + DEPTH[1]


def title_word(word):
    letters, _ = _layout(word)
    x0, x1, y0, y1 = _bounds(letters)
    content_w = x1 - x0
    img_w = content_w / FILL[word]
    pad_y = 6.0
    img_h = y1 - y0 + 2 * pad_y
    scale = 2.0   # nominal pixels per letter unit
    svg = Svg(img_w * scale, img_h * scale,
              view=(x0 - (img_w - content_w) / 2, y0 - pad_y, img_w, img_h),
              prefix=word[5:7].lower())
    exts, bodies = [], []
    for g, col, tilt, lift, x in letters:
        e, b, _ = _letter_layers(svg, g, col, tilt, lift, x)
        exts.append(e)
        bodies.append(b)
    svg.add(*exts)
    svg.add(*bodies)
    return svg


def write_all(out_dir):
    written = []
    for word in WORDS:
        path = "%s/%s.svg" % (out_dir, word)
        title_word(word).write(path)
        written.append(path)
    return written
