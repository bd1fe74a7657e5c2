#!/usr/bin/env python3
"""Draws the game's application icon and renders it for the desktop's icon theme.

The icon is a rounded tile of day sky: the game's own cat (assets/images/player/Cat.svg, drawn
in) peeks over the parapet of a roof and has just thrown a red yarn ball, which flies off with
speed lines behind it. Small sizes (32 px and less) get a plainer drawing of their own: the cat's head larger,
no far skyline and no clouds, a bolder ball, so the two things that tell the game apart (an
orange cat and a red ball) still read at 16 px.

Writes packaging/icons/wimmelpottz.svg (the scalable icon), wimmelpottz-small.svg and the PNG
renders packaging/icons/<N>/wimmelpottz.png (rsvg-convert). Usage: make_icon.py [--out DIR]
"""
import argparse
import math
import os
import re
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
CAT_SVG = os.path.join(ROOT, "assets", "images", "player", "Cat.svg")

SIZE = 512                  # the drawing's own units (one per pixel of the 512 px render)
INK = "#2a1f33"             # the game's outline colour
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
SMALL_UP_TO = 32            # renders at or below this size use the small drawing

# Tile and sky.
TILE = (20, 20, 472, 472)   # x, y, width, height
TILE_RADIUS = 104
SKY_TOP, SKY_BOTTOM = "#3b8fdc", "#8fd0f6"

# The roof the cat stands behind.
ROOF_COLOUR, ROOF_SHADE, ROOF_LIGHT = "#4cbfae", "#35998c", "#7fe0d0"
PARAPET_COLOUR = "#f3ead6"

# The yarn ball.
BALL_RED, BALL_DARK, BALL_LIGHT = "#e63a3f", "#a8222e", "#ff8a80"


def f(v):
    """A number as short SVG text."""
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("", "-0") else s


def cat_figure(x, y, scale):
    """The game's cat as a nested drawing with its top-left corner at (x, y)."""
    with open(CAT_SVG, encoding="utf-8") as fh:
        text = fh.read()
    head = re.match(r"\s*(<\?xml[^>]*>\s*)?<svg\b([^>]*)>", text)
    if not head:
        sys.exit("make_icon: cannot read the cat's drawing " + CAT_SVG)
    attrs = head.group(2)
    view = re.search(r'viewBox="([^"]+)"', attrs).group(1)
    vx, vy, vw, vh = (float(v) for v in view.split())
    body = text[head.end():text.rindex("</svg>")]
    # The cat's ids are its own ("Cat_open_..."), so they cannot meet the icon's ("icon_...").
    return ('<svg x="%s" y="%s" width="%s" height="%s" viewBox="%s" overflow="visible">%s</svg>'
            % (f(x), f(y), f(vw * scale), f(vh * scale), view, body))


def tile_path():
    x, y, w, h = TILE
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s"' % (x, y, w, h, TILE_RADIUS)


def defs():
    x, y, w, h = TILE
    return (
        "<defs>"
        '<clipPath id="icon_tile">%s/></clipPath>' % tile_path()
        + '<linearGradient id="icon_sky" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
        % (SKY_TOP, SKY_BOTTOM)
        + '<radialGradient id="icon_glow" cx="%s" cy="%s" r="%s" gradientUnits="userSpaceOnUse">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0.75"/>'
        '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>'
        % (f(x + w * 0.18), f(y + h * 0.14), f(w * 0.55))
        + '<radialGradient id="icon_ball" cx="0.36" cy="0.32" r="0.75">'
        '<stop offset="0" stop-color="%s"/><stop offset="0.55" stop-color="%s"/>'
        '<stop offset="1" stop-color="%s"/></radialGradient>' % (BALL_LIGHT, BALL_RED, BALL_DARK)
        + '<linearGradient id="icon_roof" x1="0" y1="0" x2="1" y2="0">'
        '<stop offset="0" stop-color="%s"/><stop offset="0.7" stop-color="%s"/>'
        '<stop offset="1" stop-color="%s"/></linearGradient>' % (ROOF_LIGHT, ROOF_COLOUR, ROOF_SHADE)
        + "</defs>")


def cloud(cx, cy, s):
    """A small flat cloud of three puffs on a flat base."""
    puffs = [(-0.9, 0.1, 0.55), (-0.15, -0.35, 0.8), (0.75, 0.05, 0.6)]
    shapes = "".join('<circle cx="%s" cy="%s" r="%s"/>' % (f(cx + dx * s), f(cy + dy * s), f(r * s))
                     for dx, dy, r in puffs)
    base = '<rect x="%s" y="%s" width="%s" height="%s" rx="%s"/>' % (
        f(cx - 1.4 * s), f(cy), f(2.75 * s), f(0.62 * s), f(0.31 * s))
    return ('<g fill="#ffffff" stroke="%s" stroke-width="%s" stroke-linejoin="round">%s%s</g>'
            '<g fill="#ffffff">%s%s</g>' % (INK, f(s * 0.16), shapes, base, shapes, base))


def far_skyline():
    """Pale towers behind the roof, as in the game's day backdrop."""
    towers = [(20, 300, 70), (84, 262, 56), (134, 318, 60), (350, 286, 64), (408, 248, 50),
              (452, 306, 60)]
    out = ['<g fill="#c4d6f2">']
    for x, top, w in towers:
        out.append('<rect x="%d" y="%d" width="%d" height="%d"/>' % (x, top, w, SIZE - top))
        for wy in range(top + 18, 440, 34):
            for wx in range(x + 10, x + w - 14, 20):
                out.append('<rect x="%d" y="%d" width="9" height="14" fill="#e4ecfa"/>' % (wx, wy))
    out.append('<polygon points="106,262 112,220 118,262"/>')  # a spire
    out.append("</g>")
    return "".join(out)


def roof(top):
    """The building the cat stands on: its parapet at `top`, two arched windows below it."""
    x, _, w, _ = TILE
    out = ['<rect x="%d" y="%s" width="%d" height="%d" fill="url(#icon_roof)" stroke="%s" '
           'stroke-width="10"/>' % (x - 10, f(top + 22), w + 20, SIZE, INK)]
    out.append('<rect x="%d" y="%s" width="%d" height="30" rx="10" fill="%s" stroke="%s" '
               'stroke-width="10"/>' % (x - 10, f(top), w + 20, PARAPET_COLOUR, INK))
    for wx in (120, 300):
        wy = top + 50
        out.append('<path d="M%d,%s v-26 a38,38 0 0 1 76,0 v26 z" fill="#d9f1ff" stroke="%s" '
                   'stroke-width="9"/>' % (wx, f(wy + 60), INK))
        out.append('<path d="M%d,%s v-20 a24,24 0 0 1 24,-24" fill="none" stroke="#ffffff" '
                   'stroke-width="8" stroke-linecap="round"/>' % (wx + 14, f(wy + 50)))
    return "".join(out)


def yarn_ball(cx, cy, r, strands=True):
    """The red yarn ball: shaded disk, wound strands, a highlight, the loose end, the outline."""
    out = ['<circle cx="%s" cy="%s" r="%s" fill="url(#icon_ball)"/>' % (f(cx), f(cy), f(r))]
    if strands:
        out.append('<clipPath id="icon_ball_clip"><circle cx="%s" cy="%s" r="%s"/></clipPath>'
                   % (f(cx), f(cy), f(r)))
        out.append('<g fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                   'clip-path="url(#icon_ball_clip)">' % (BALL_DARK, f(r * 0.09)))
        # Wound strands: half rings across the ball, one layer leaning left, one leaning right.
        for angle, sweep, depths in ((-28, 0, (0.2, 0.42, 0.64, 0.86)), (58, 1, (0.18, 0.4, 0.62, 0.84))):
            for k in depths:
                out.append('<path d="M%s,%s A%s,%s 0 0 %d %s,%s" transform="rotate(%d %s %s)"/>'
                           % (f(cx - r), f(cy), f(r), f(r * k), sweep, f(cx + r), f(cy), angle,
                              f(cx), f(cy)))
        out.append("</g>")
    out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" transform="rotate(-35 %s %s)" '
               'fill="#ffffff" opacity="0.8"/>' % (f(cx - r * 0.36), f(cy - r * 0.4), f(r * 0.24),
                                                    f(r * 0.13), f(cx - r * 0.36), f(cy - r * 0.4)))
    out.append('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="%s"/>'
               % (f(cx), f(cy), f(r), INK, f(max(8.0, r * 0.14))))
    return "".join(out)


def streaks(cx, cy, r, heading, width):
    """Speed lines behind the flying ball: three strokes along its flight, on the side it came
    from. `heading` is the flight's direction in degrees (0 to the right, 90 down)."""
    a = math.radians(heading)
    dx, dy = math.cos(a), math.sin(a)
    nx, ny = -dy, dx
    out = ['<g fill="none" stroke-linecap="round">']
    for offset, near, length in ((-0.55, 1.2, 0.6), (0.0, 1.3, 1.0), (0.55, 1.2, 0.6)):
        x0 = cx - dx * r * near + nx * r * offset
        y0 = cy - dy * r * near + ny * r * offset
        x1, y1 = x0 - dx * r * length, y0 - dy * r * length
        d = "M%s,%s L%s,%s" % (f(x0), f(y0), f(x1), f(y1))
        out.append('<path d="%s" stroke="%s" stroke-width="%s"/>' % (d, INK, f(width + 8)))
        out.append('<path d="%s" stroke="#ffffff" stroke-width="%s"/>' % (d, f(width)))
    out.append("</g>")
    return "".join(out)


def drawing(small):
    """The whole icon as SVG text; `small` is the plainer drawing for tiny sizes."""
    x, y, w, h = TILE
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
             % (SIZE, SIZE, SIZE, SIZE), defs()]
    parts.append('<g clip-path="url(#icon_tile)">')
    parts.append('<rect x="0" y="0" width="%d" height="%d" fill="url(#icon_sky)"/>' % (SIZE, SIZE))
    parts.append('<rect x="0" y="0" width="%d" height="%d" fill="url(#icon_glow)"/>' % (SIZE, SIZE))
    if small:
        parts.append(cat_figure(-3, 62, 2.2))
        parts.append(roof(400))
        parts.append(yarn_ball(404, 112, 72, strands=False))
    else:
        parts.append(cloud(420, 236, 30))
        parts.append(far_skyline())
        parts.append(cat_figure(6, 70, 1.9))
        parts.append(roof(372))
        parts.append(streaks(398, 124, 56, -58, 12))
        parts.append(yarn_ball(398, 124, 56))
    parts.append("</g>")
    parts.append('%s fill="none" stroke="%s" stroke-width="%d"/>' % (tile_path(), INK, 22 if small else 14))
    parts.append("</svg>\n")
    return "".join(parts)


def render(svg_path, png_path, size):
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    subprocess.run(["rsvg-convert", "--width=%d" % size, "--height=%d" % size,
                    "--output=" + png_path, svg_path], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "packaging", "icons"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    files = {}
    for name, small in (("wimmelpottz.svg", False), ("wimmelpottz-small.svg", True)):
        path = os.path.join(args.out, name)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(drawing(small))
        files[small] = path
    for size in SIZES:
        render(files[size <= SMALL_UP_TO], os.path.join(args.out, str(size), "wimmelpottz.png"), size)
    print("icon: %s and %d renders" % (args.out, len(SIZES)))


if __name__ == "__main__":
    main()
