"""Far skylines for the backdrop rasters: hazy city silhouettes that tile every 2600 px.

A layer is drawn in world pixels (y down) inside a strip `TILE` wide; every shape is emitted at
-TILE, 0 and +TILE, so the strip's left and right edges continue into each other and the game
can lay copies side by side.
"""
import math
import random

from svgkit import f, mix, path, rect, circle, ellipse, group

TILE = 2600.0


class Palette:
    def __init__(self, fill, outline, shade, window, lit=None, lit_share=0.0, tree=None,
                 glow=None, tints=()):
        self.fill = fill
        self.tints = tints      # a few near colours of the fill, for variety between blocks
        self.outline = outline
        self.shade = shade
        self.window = window
        self.lit = lit
        self.lit_share = lit_share
        self.tree = tree
        self.glow = glow


def _body(x, top, w, base):
    return "M%s,%s L%s,%s L%s,%s L%s,%s Z" % (f(x), f(base), f(x), f(top), f(x + w), f(top),
                                              f(x + w), f(base))


def _roof(kind, x, top, w, rng):
    """Extra silhouette on top of a block: returns (path data, highest y)."""
    cx = x + w / 2.0
    if kind == "gable":
        h = w * rng.uniform(0.28, 0.42)
        return "M%s,%s L%s,%s L%s,%s Z" % (f(x - 4), f(top), f(cx), f(top - h), f(x + w + 4),
                                           f(top)), top - h
    if kind == "dome":
        r = w * 0.34
        d = "M%s,%s A%s,%s 0 0 1 %s,%s Z" % (f(cx - r), f(top), f(r), f(r), f(cx + r), f(top))
        d += " M%s,%s L%s,%s L%s,%s Z" % (f(cx - 2.5), f(top - r + 2), f(cx), f(top - r - 26),
                                          f(cx + 2.5), f(top - r + 2))
        return d, top - r - 26
    if kind == "spire":
        h = w * rng.uniform(0.9, 1.4)
        return "M%s,%s L%s,%s L%s,%s Z" % (f(x + w * 0.18), f(top), f(cx), f(top - h),
                                           f(x + w * 0.82), f(top)), top - h
    if kind == "antenna":
        h = rng.uniform(40, 70)
        ax = x + w * rng.choice([0.3, 0.7])
        return "M%s,%s L%s,%s L%s,%s L%s,%s Z" % (f(ax - 2), f(top), f(ax - 2), f(top - h),
                                                   f(ax + 2), f(top - h), f(ax + 2), f(top)), \
            top - h
    if kind == "step":
        sw = w * rng.uniform(0.45, 0.65)
        sh = rng.uniform(26, 60)
        sx = x + (w - sw) * rng.uniform(0.2, 0.8)
        return "M%s,%s L%s,%s L%s,%s L%s,%s Z" % (f(sx), f(top + 2), f(sx), f(top - sh),
                                                   f(sx + sw), f(top - sh), f(sx + sw),
                                                   f(top + 2)), top - sh
    if kind == "round":
        r = w / 2.0
        return "M%s,%s A%s,%s 0 0 1 %s,%s Z" % (f(x), f(top + 1), f(r), f(r * 0.6), f(x + w),
                                                f(top + 1)), top - r * 0.6
    return "", top


def _windows(x, top, w, base, pal, rng, size):
    """Window rows of one block; by night a share of them is lit."""
    out = []
    ww, wh = size
    cols = max(1, int((w - 10) // (ww * 2.0)))
    gap_x = (w - cols * ww) / (cols + 1.0)
    y = top + 14
    while y + wh < base - 6:
        for c in range(cols):
            wx = x + gap_x + c * (ww + gap_x)
            if pal.lit and rng.random() < pal.lit_share:
                out.append(rect(wx, y, ww, wh, 1.5, fill=pal.lit,
                                opacity=f(rng.uniform(0.65, 1.0))))
            elif rng.random() < 0.8:
                out.append(rect(wx, y, ww, wh, 1.5, fill=pal.window))
        y += wh * 2.1
    return out


def skyline(rng, pal, base, top_range, width_range, kinds, outline_w=4.0, window_size=(7, 9),
            gap_range=(-14, 6), landmark=None):
    """One row of blocks from x = 0 to TILE, standing on `base`; returns the svg items of one
    tile (not yet repeated)."""
    items = []
    x = rng.uniform(-20, 0)
    first = True
    while x < TILE:
        w = rng.uniform(*width_range)
        if x + w > TILE and not first:
            w = max(40.0, TILE - x + 6)
        top = rng.uniform(*top_range)
        kind = rng.choice(kinds)
        d = _body(x, top, w, base + 20)
        extra, _ = _roof(kind, x, top, w, rng)
        shape = d + (" " + extra if extra else "")
        fill = rng.choice((pal.fill,) + tuple(pal.tints)) if pal.tints else pal.fill
        blk = [path(shape, fill=fill)]
        # the one soft shade: the side away from the light
        sw = w * 0.26
        blk.append(rect(x + w - sw, top, sw, base + 20 - top, fill=pal.shade, opacity="0.55"))
        blk.extend(_windows(x, top, w - sw * 0.6, base, pal, rng, window_size))
        blk.append(path(shape, fill="none", stroke=pal.outline, stroke_width=f(outline_w),
                        stroke_linejoin="round"))
        items.append(group(blk))
        x += w + rng.uniform(*gap_range)
        first = False
    if landmark:
        items.append(landmark)
    return items


def tv_tower(cx, base, height, pal, outline_w=4.0):
    """A slim tower with a round pod: the far city's landmark."""
    pod_y = base - height * 0.72
    items = [
        path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (f(cx - 16), f(base + 20), f(cx - 6), f(pod_y),
                                                f(cx + 6), f(pod_y), f(cx + 16), f(base + 20)),
             fill=pal.fill, stroke=pal.outline, stroke_width=f(outline_w), stroke_linejoin="round"),
        path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (f(cx - 3), f(pod_y), f(cx - 2),
                                                f(base - height), f(cx + 2), f(base - height),
                                                f(cx + 3), f(pod_y)),
             fill=pal.fill, stroke=pal.outline, stroke_width=f(outline_w * 0.7)),
        ellipse(cx, pod_y, 30, 22, fill=pal.fill, stroke=pal.outline, stroke_width=f(outline_w)),
        ellipse(cx + 9, pod_y + 5, 17, 12, fill=pal.shade, opacity="0.5"),
        rect(cx - 24, pod_y - 4, 48, 6, 3, fill=pal.lit or pal.window,
             opacity="0.9" if pal.lit else "1"),
    ]
    return group(items)


def ferris_wheel(cx, base, r, pal, outline_w=4.0, lit=None):
    """A big wheel peeking over the roofs, with its gondolas (lit by night)."""
    cy = base - r - 40
    items = [path("M%s,%s L%s,%s L%s,%s" % (f(cx - r * 0.55), f(base + 20), f(cx), f(cy),
                                            f(cx + r * 0.55), f(base + 20)),
                  fill="none", stroke=pal.outline, stroke_width=f(outline_w * 2.2),
                  stroke_linejoin="round"),
             circle(cx, cy, r, fill="none", stroke=pal.outline, stroke_width=f(outline_w * 1.8)),
             circle(cx, cy, r * 0.86, fill="none", stroke=pal.fill, stroke_width=f(outline_w))]
    spokes = []
    for k in range(12):
        a = math.radians(k * 30)
        spokes.append("M%s,%s L%s,%s" % (f(cx), f(cy), f(cx + r * math.cos(a)),
                                         f(cy + r * math.sin(a))))
    items.append(path(" ".join(spokes), fill="none", stroke=pal.outline,
                      stroke_width=f(outline_w * 0.6)))
    for k in range(12):
        a = math.radians(k * 30 + 15)
        gx, gy = cx + r * math.cos(a), cy + r * math.sin(a)
        items.append(rect(gx - 9, gy - 2, 18, 16, 5, fill=lit or pal.fill, stroke=pal.outline,
                          stroke_width=f(outline_w * 0.8)))
    items.append(circle(cx, cy, 9, fill=pal.fill, stroke=pal.outline,
                        stroke_width=f(outline_w)))
    return group(items)


def trees(rng, base, colour, outline, count, y_jitter=10, r_range=(16, 30), outline_w=3.5):
    """A hedge of round tree crowns along the foot of a layer, each a clump of three."""
    out = []
    dark = mix(colour, "#1d1740", 0.2)
    for _ in range(count):
        x = rng.uniform(0, TILE)
        r = rng.uniform(*r_range)
        y = base - r * 0.4 + rng.uniform(-y_jitter, y_jitter)
        lobes = [(x - r * 0.55, y + r * 0.2, r * 0.7), (x + r * 0.55, y + r * 0.25, r * 0.65),
                 (x, y - r * 0.25, r * 0.8)]
        shapes = [circle(cx, cy, cr) for cx, cy, cr in lobes]
        out.append(group([
            group(shapes, fill=outline, stroke=outline, stroke_width=f(outline_w * 2)),
            group(shapes, fill=colour),
            circle(x + r * 0.35, y + r * 0.3, r * 0.5, fill=dark, opacity="0.5"),
        ]))
    return out


def tiled(items):
    """The tile's items repeated one tile to the left and right (for seamless edges)."""
    body = "".join(items)
    return [group([body], transform="translate(%s,0)" % f(dx)) for dx in (-TILE, 0.0, TILE)]


def hills(rng, base, tops, colour, outline, outline_w=4.0, bumps=9, shade=None):
    """A rolling line of hills across the tile (periodic), filled down to below `base`."""
    pts = []
    n = bumps * 8
    phase = [rng.uniform(0, 2 * math.pi) for _ in range(3)]
    for i in range(n + 1):
        x = TILE * i / n
        t = 2 * math.pi * i / n
        y = (tops[0] + tops[1]) / 2.0 + (tops[1] - tops[0]) / 2.0 * (
            0.55 * math.sin(bumps * t + phase[0]) + 0.3 * math.sin(2 * bumps * t / 3 + phase[1])
            + 0.15 * math.sin(5 * t + phase[2]))
        pts.append((x, y))
    d = "M%s,%s " % (f(-10), f(base + 40)) + " ".join("L%s,%s" % (f(x), f(y)) for x, y in pts)
    d += " L%s,%s Z" % (f(TILE + 10), f(base + 40))
    items = [path(d, fill=colour)]
    if shade:
        items.append(path(d, fill=shade, opacity="0.35", transform="translate(18,14)"))
    items.append(path(d, fill="none", stroke=outline, stroke_width=f(outline_w),
                      stroke_linejoin="round"))
    return items
